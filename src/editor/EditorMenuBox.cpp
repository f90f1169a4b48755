#include "editor/EditorMenuBox.h"

#include "Font.h"
#include "GLManager.h"
#include "Image.h"
#include "Scene2D.h"
#include "Sprite.h"
#include "SpriteManager.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Sprites need the sprite manager (a window); without it boxes have no
// pictures.
Sprite* loadSprite(const std::string& file) {
    if (GLManager::spriteManager == nullptr) return nullptr;
    return GLManager::spriteManager->createSprite(file, 1);
}

void releaseSprite(Sprite* s) {
    if (s != nullptr && GLManager::spriteManager != nullptr)
        GLManager::spriteManager->deleteSprite(s);
}

}  // namespace

EditorMenuBox::EditorMenuBox(const std::string& parTitle, const EditorMenuBox* parent)
    : title(parTitle) {
    if (parent != nullptr) {
        x = parent->x + 50;
        y = parent->y + 50;
    }
}

EditorMenuBox::~EditorMenuBox() {
    releaseSprite(image);
    for (auto& icon : itemIcons) releaseSprite(icon.second);
}

void EditorMenuBox::addItem(const std::string& label) { items.push_back(label); }

void EditorMenuBox::addItemWithIcon(const std::string& label, const std::string& imageFile) {
    Sprite* icon = loadSprite(imageFile);
    if (icon != nullptr) {
        const Int2 natural(icon->images[0]->width, icon->images[0]->height);
        icon->scale = Vector2f(30.f / static_cast<float>(std::max(natural.x(), 1)),
                               30.f / static_cast<float>(std::max(natural.y(), 1)));
        itemIcons[static_cast<int>(items.size())] = icon;
    }
    items.push_back(label);
}

void EditorMenuBox::setImage(const std::string& imageFile) {
    releaseSprite(image);
    image = loadSprite(imageFile);
}

void EditorMenuBox::setTextRows(std::vector<std::pair<std::string, std::string>> rows) {
    textRows = std::move(rows);
}

int EditorMenuBox::rowHeight(const Font& font) {
    return static_cast<int>(std::ceil(static_cast<float>(font.lineHeight()) * ROW_SCALE));
}

int EditorMenuBox::secondColumn(const Font& font) const {
    int widest = 0;
    for (const auto& row : textRows)
        widest = std::max(widest, font.textWidth(-1, row.first, ROW_SCALE));
    return ROWS_LEFT + widest + COLUMN_GAP;
}

int EditorMenuBox::rowsRightEdge(const Font& font) const {
    const int second = secondColumn(font);
    int right = 0;
    for (const auto& row : textRows)
        right = std::max(right, second + font.textWidth(-1, row.second, ROW_SCALE));
    return right;
}

int EditorMenuBox::hitTest(const MouseEvent& e) {
    if (e.state == MOUSE_RELEASED) {
        highlightedItem = -1;
        dragging = false;
        return NOT_HIT;
    }
    if (e.state == MOUSE_DRAGGED) {
        if (!dragging) return NOT_HIT;
        x = e.x - grabOffsetX;
        y = e.y - grabOffsetY;
        return DRAGGING;
    }
    if (e.state != MOUSE_PRESSED || (e.button != 0 && e.button != 2)) return NOT_HIT;
    const bool insideX = x < e.x && e.x < x + width;
    if (insideX && y < e.y && e.y < y + TITLE_HEIGHT) {
        grabOffsetX = e.x - x;
        grabOffsetY = e.y - y;
        dragging = true;
    }
    if (x + width - CROSS_SIZE < e.x && e.x < x + width && y < e.y && e.y < y + CROSS_SIZE)
        return CLOSE;
    if (insideX && y + TITLE_HEIGHT < e.y && e.y < y + height()) {
        highlightedItem = (e.y - y - TITLE_HEIGHT) / ITEM_HEIGHT;
        return highlightedItem;
    }
    return NOT_HIT;
}

int EditorMenuBox::widthFor(const Font& font) const {
    // The title, then room for the cross; each item from its left margin,
    // with its icon after it, inside its highlight (which shifts right when
    // hovered) and the box's margin.
    int widest = TEXT_LEFT + font.textWidth(-1, title, 1.f) + TEXT_LEFT + CROSS_SIZE;
    for (size_t i = 0; i < items.size(); ++i) {
        const int icon = itemIcons.count(static_cast<int>(i)) ? ICON_GAP + ICON_SIZE : 0;
        widest = std::max(widest, ITEM_TEXT_LEFT + font.textWidth(-1, items[i], 1.f) + icon +
                                      ITEM_TEXT_LEFT + HIGHLIGHT_SHIFT);
    }
    // A box with a picture is as wide as the picture's panel.
    if (image != nullptr)
        widest = std::max(widest, image->images[0]->width - 2 * PICTURE_INSET);
    return widest;
}

void EditorMenuBox::draw(Font& font) {
    width = widthFor(font);
    Scene2D& scene = *GLManager::scene2D;
    const int n = static_cast<int>(items.size());

    glDisable(GL_TEXTURE_2D);
    glColor4ub(0, 0, 0, 128);
    scene.drawRect(Int2(x, y), Int2(x + width, y + height()), true);
    for (int i = 0; i < n; ++i) {
        const int s = i == highlightedItem ? HIGHLIGHT_SHIFT : 0;
        scene.drawRect(Int2(x + 10 + s, y + 30 + 50 * i), Int2(x + width - 10 + s, y + 70 + 50 * i),
                       true);
    }
    glColor4ub(255, 255, 255, 255);
    glBegin(GL_LINES);
    glVertex2i(x + width - CROSS_SIZE, y);
    glVertex2i(x + width, y + CROSS_SIZE);
    glVertex2i(x + width, y);
    glVertex2i(x + width - CROSS_SIZE, y + CROSS_SIZE);
    glEnd();

    glEnable(GL_TEXTURE_2D);
    font.drawText(1.f, 1.f, title, x + TEXT_LEFT, y - 1);
    for (int i = 0; i < n; ++i)
        font.drawText(1.f, 1.f, items[size_t(i)], x + ITEM_TEXT_LEFT, y + 35 + 50 * i);
    for (auto& icon : itemIcons) {
        const int i = icon.first;
        icon.second->position = Int2(
            x + ITEM_TEXT_LEFT + font.textWidth(-1, items[size_t(i)], 1.f) + ICON_GAP, y + 35 + 50 * i);
        icon.second->draw();
    }
    if (image != nullptr) {
        // The picture's panel starts right under the title bar, as wide.
        image->position = Int2(x - PICTURE_INSET, y + height());
        image->draw();
    }
    const int second = secondColumn(font);
    const int line = rowHeight(font);
    int rowY = y + height() + ROWS_TOP;
    for (const auto& row : textRows) {
        glColor4ub(255, 214, 120, 255);
        font.drawText(ROW_SCALE, ROW_SCALE, row.first, x + ROWS_LEFT, rowY);
        glColor4ub(255, 255, 255, 255);
        font.drawText(ROW_SCALE, ROW_SCALE, row.second, x + second, rowY);
        rowY += line;
    }
}
