/*
 * Builds a menu box from labels, icons, a picture and text rows, fits it into the window, turns
 * mouse events into item indices or close and drag results, and draws it with the GL 2D scene.
 * fitInto sets the shown item count, the first item, the picture scale, the width cap and the
 * position; draw recomputes the width from the texts but keeps it under that cap; hitTest reads
 * the width and first item the last fit or draw left. Pictures and icons come from the
 * process-wide sprite manager and stay null when it is absent.
 */
#include "editor/EditorMenuBox.h"

#include "Font.h"
#include "GLManager.h"
#include "Image.h"
#include "Scene2D.h"
#include "Sprite.h"
#include "SpriteManager.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Sprites need the sprite manager (a window); without it boxes have no
// pictures.
Sprite* loadSprite(const std::string& file) {
    // Without a sprite manager no sprite is made, so callers get nullptr and simply show no
    // picture or icon.
    if (GLManager::spriteManager == nullptr) return nullptr;
    return GLManager::spriteManager->createSprite(file, 1);
}

// Does nothing for a null sprite or when the sprite manager is gone.
void releaseSprite(Sprite* s) {
    if (s != nullptr && GLManager::spriteManager != nullptr)
        GLManager::spriteManager->deleteSprite(s);
}

}  // namespace

// Without a parent the member defaults (100, 50) stay; with one, the box opens 50 right and 50
// below it so both title bars can be seen.
EditorMenuBox::EditorMenuBox(const std::string& parTitle, const EditorMenuBox* parent)
    : title(parTitle) {
    if (parent != nullptr) {
        x = parent->x + 50;
        y = parent->y + 50;
    }
}

// Copying is deleted, so each sprite held here is handed back exactly once.
EditorMenuBox::~EditorMenuBox() {
    releaseSprite(image);
    for (auto& icon : itemIcons) releaseSprite(icon.second);
}

void EditorMenuBox::addItem(const std::string& label) { items.push_back(label); }

// The icon is keyed by the index the label is about to get, so it must be stored before the
// push_back; a failed load still adds the label, without an icon.
void EditorMenuBox::addItemWithIcon(const std::string& label, const std::string& imageFile) {
    Sprite* icon = loadSprite(imageFile);
    if (icon != nullptr) {
        const Int2 natural(icon->images[0]->width, icon->images[0]->height);
        // Scales the image to 30 x 30 whatever its size, e.g. 60 x 120 gives 0.5 x 0.25; the max
        // with 1 keeps a zero-sized image from dividing by zero.
        icon->scale = Vector2f(30.f / static_cast<float>(std::max(natural.x(), 1)),
                               30.f / static_cast<float>(std::max(natural.y(), 1)));
        itemIcons[static_cast<int>(items.size())] = icon;
    }
    items.push_back(label);
}

void EditorMenuBox::setImage(const std::string& imageFile) {
    // The old picture is handed back first; a file that fails to load leaves the box without a
    // picture.
    releaseSprite(image);
    image = loadSprite(imageFile);
}

void EditorMenuBox::setTextRows(std::vector<std::pair<std::string, std::string>> rows) {
    textRows = std::move(rows);
}

int EditorMenuBox::rowHeight(const Font& font) {
    // Rounded up, e.g. a line height of 30 gives 16.5 and so 17.
    return static_cast<int>(std::ceil(static_cast<float>(font.lineHeight()) * ROW_SCALE));
}

int EditorMenuBox::secondColumn(const Font& font) const {
    int widest = 0;
    for (const auto& row : textRows)
        widest = std::max(widest, font.textWidth(-1, row.first, ROW_SCALE));
    // Unscaled: draw multiplies it by the picture scale. With a widest first column of 100 this is
    // 20 + 100 + 14 = 134; without rows it is 34.
    return ROWS_LEFT + widest + COLUMN_GAP;
}

int EditorMenuBox::rowsRightEdge(const Font& font) const {
    const int second = secondColumn(font);
    int right = 0;
    for (const auto& row : textRows)
        right = std::max(right, second + font.textWidth(-1, row.second, ROW_SCALE));
    return right;
}

int EditorMenuBox::visibleCount() const {
    const int n = static_cast<int>(items.size());
    // visibleItems of -1 means every item fits.
    return visibleItems < 0 ? n : std::min(visibleItems, n);
}

int EditorMenuBox::pictureHeight() const {
    if (image == nullptr) return 0;
    // Rounded up, e.g. a scale of 0.5 gives 231.
    return static_cast<int>(std::ceil(PICTURE_USED_HEIGHT * pictureScale));
}

bool EditorMenuBox::contains(int px, int py) const {
    return x < px && px < x + width && y < py && py < y + height() + pictureHeight();
}

bool EditorMenuBox::scroll(int by) {
    // The highest first item that still fills the box, e.g. 10 items with 4 shown gives 6, so
    // scrolling from 5 by 3 stops at 6. scroll(0) only pulls a first item back into range.
    const int last = std::max(0, static_cast<int>(items.size()) - visibleCount());
    const int next = std::clamp(firstItem + by, 0, last);
    if (next == firstItem) return false;
    firstItem = next;
    // The item under the mouse has changed, so the old highlight is dropped.
    highlightedItem = -1;
    return true;
}

void EditorMenuBox::fitInto(const Font& font, int windowWidth, int bottom) {
    // At least the title bar and one item, even when the free part of the window is smaller.
    const int room = std::max(bottom, TITLE_HEIGHT + ITEM_HEIGHT);
    if (image != nullptr) {
        pictureScale = std::clamp(static_cast<float>(room - height()) / PICTURE_USED_HEIGHT, 0.3f, 1.f);
    }
    const int n = static_cast<int>(items.size());
    // As many whole 50-unit items as fit under the title, e.g. a room of 330 gives 6; when all
    // items fit, -1 marks that none are hidden.
    visibleItems = std::clamp((room - TITLE_HEIGHT) / ITEM_HEIGHT, 1, std::max(n, 1));
    if (visibleItems >= n) visibleItems = -1;
    scroll(0);
    if (firstItem > std::max(0, n - visibleCount())) firstItem = std::max(0, n - visibleCount());
    // Never narrower than the cross plus the title's two margins (36).
    maxWidth = std::max(windowWidth, CROSS_SIZE + 2 * TEXT_LEFT);
    width = std::min(widthFor(font), maxWidth);
    x = std::clamp(x, 0, std::max(0, windowWidth - width));
    // Keeps the box and its picture above the readouts at the bottom.
    y = std::clamp(y, 0, std::max(0, room - height() - pictureHeight()));
    // Beside the "Menu" button (the top-right 100 x 30) the box stops left
    // of it, its cross clear of the button.
    if (y < BUTTON_HEIGHT + 2 && x + width > windowWidth - BUTTON_WIDTH - 4) {
        // E.g. a window 800 wide leaves 696 left of the button, so a 250-wide box at x 600 moves
        // to x 446 at most.
        maxWidth = std::max(windowWidth - BUTTON_WIDTH - 4, CROSS_SIZE + 2 * TEXT_LEFT);
        width = std::min(width, maxWidth);
        x = std::clamp(x, 0, std::max(0, windowWidth - BUTTON_WIDTH - 4 - width));
    }
}

std::string EditorMenuBox::shownLabel(const Font& font, int item) const {
    // The room left for a label once the margins, the highlight shift and any icon with its gap
    // are taken off.
    const int icon = itemIcons.count(item) ? ICON_GAP + ICON_SIZE : 0;
    const int room = width - 2 * ITEM_TEXT_LEFT - HIGHLIGHT_SHIFT - icon;
    return font.shortenText(items[size_t(item)], 1.f, room);
}

std::string EditorMenuBox::shownTitle(const Font& font) const {
    return font.shortenText(title, 1.f, width - 2 * TEXT_LEFT - CROSS_SIZE);
}

// The highlight set by a press stays until the release, which also ends any drag.
int EditorMenuBox::hitTest(const MouseEvent& e) {
    if (e.state == MOUSE_RELEASED) {
        highlightedItem = -1;
        dragging = false;
        return NOT_HIT;
    }
    if (e.state == MOUSE_DRAGGED) {
        // Only a drag that began with a press on the title bar moves the box.
        if (!dragging) return NOT_HIT;
        x = e.x - grabOffsetX;
        y = e.y - grabOffsetY;
        pinned = true;
        return DRAGGING;
    }
    if (e.state != MOUSE_PRESSED || (e.button != 0 && e.button != 2)) return NOT_HIT;
    const bool insideX = x < e.x && e.x < x + width;
    // The cross lies inside the title bar, so a press on it starts a drag and still returns CLOSE
    // below.
    if (insideX && y < e.y && e.y < y + TITLE_HEIGHT) {
        grabOffsetX = e.x - x;
        grabOffsetY = e.y - y;
        dragging = true;
    }
    if (x + width - CROSS_SIZE < e.x && e.x < x + width && y < e.y && e.y < y + CROSS_SIZE)
        return CLOSE;
    if (insideX && y + TITLE_HEIGHT < e.y && e.y < y + height()) {
        // E.g. a box at y 50 pressed at y 140 gives (140 - 50 - 30) / 50 = 1, the second item
        // shown; the range stops at height(), so only shown items can be hit.
        highlightedItem = firstItem + (e.y - y - TITLE_HEIGHT) / ITEM_HEIGHT;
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
        // Each item needs its margin, text, icon, right margin and the 5-unit highlight shift, so
        // a hovered highlight still covers its label.
        widest = std::max(widest, ITEM_TEXT_LEFT + font.textWidth(-1, items[i], 1.f) + icon +
                                      ITEM_TEXT_LEFT + HIGHLIGHT_SHIFT);
    }
    // A box with a picture is as wide as the picture's panel.
    if (image != nullptr)
        widest = std::max(widest, static_cast<int>(static_cast<float>(image->images[0]->width) *
                                                   pictureScale) -
                                      2 * PICTURE_INSET);
    return widest;
}

void EditorMenuBox::draw(Font& font) {
    // Recomputed every frame so changed labels widen the box, but never past the cap fitInto set
    // (0: no cap).
    width = widthFor(font);
    if (maxWidth > 0) width = std::min(width, maxWidth);
    Scene2D& scene = *GLManager::scene2D;
    const int shown = visibleCount();

    // Shapes are drawn untextured, in half-transparent black for the body and each item's 40-high
    // band inside its 50-unit slot.
    glDisable(GL_TEXTURE_2D);
    glColor4ub(0, 0, 0, 128);
    scene.drawRect(Int2(x, y), Int2(x + width, y + height()), true);
    for (int row = 0; row < shown; ++row) {
        const int s = firstItem + row == highlightedItem ? HIGHLIGHT_SHIFT : 0;
        scene.drawRect(Int2(x + 10 + s, y + 30 + 50 * row),
                       Int2(x + width - 10 + s, y + 70 + 50 * row), true);
    }
    glColor4ub(255, 255, 255, 255);
    glBegin(GL_LINES);
    glVertex2i(x + width - CROSS_SIZE, y);
    glVertex2i(x + width, y + CROSS_SIZE);
    glVertex2i(x + width, y);
    glVertex2i(x + width - CROSS_SIZE, y + CROSS_SIZE);
    glEnd();
    // More items above or below: a small arrow at the right of the first
    // or last row shown.
    auto arrow = [&](int tipY, int baseY) {
        const int cx = x + width - 20;
        glBegin(GL_TRIANGLES);
        glVertex2i(cx, tipY);
        glVertex2i(cx - 6, baseY);
        glVertex2i(cx + 6, baseY);
        glEnd();
    };
    // The top arrow's tip lies above its base and points up; the bottom one's tip lies below and
    // points down.
    if (firstItem > 0) arrow(y + 34, y + 42);
    if (firstItem + shown < static_cast<int>(items.size()))
        arrow(y + 30 + 50 * shown - 14, y + 30 + 50 * shown - 22);

    // Texturing is back on for the font and the sprites.
    glEnable(GL_TEXTURE_2D);
    font.drawText(1.f, 1.f, shownTitle(font), x + TEXT_LEFT, y - 1);
    for (int row = 0; row < shown; ++row)
        font.drawText(1.f, 1.f, shownLabel(font, firstItem + row), x + ITEM_TEXT_LEFT,
                      y + 35 + 50 * row);
    for (auto& icon : itemIcons) {
        const int row = icon.first - firstItem;
        if (row < 0 || row >= shown) continue;
        // Placed after the label as drawn, so a shortened label keeps its icon right beside it.
        icon.second->position = Int2(
            x + ITEM_TEXT_LEFT + font.textWidth(-1, shownLabel(font, icon.first), 1.f) + ICON_GAP,
            y + 35 + 50 * row);
        icon.second->draw();
    }
    if (image != nullptr) {
        // The picture's panel starts right under the title bar, as wide.
        image->scale = Vector2f(pictureScale, pictureScale);
        // Shifted left by the inset so the panel lines up with the box's edge, right under the
        // last item shown.
        image->position = Int2(x - PICTURE_INSET, y + height());
        image->draw();
    }
    // The rows shrink with the picture, so they stay on its panel when fitInto made it smaller.
    const float rowScale = ROW_SCALE * pictureScale;
    const int second = static_cast<int>(static_cast<float>(secondColumn(font)) * pictureScale);
    const int line = static_cast<int>(std::ceil(static_cast<float>(font.lineHeight()) * rowScale));
    int rowY = y + height() + static_cast<int>(ROWS_TOP * pictureScale);
    const int left = x + static_cast<int>(ROWS_LEFT * pictureScale);
    for (const auto& row : textRows) {
        glColor4ub(255, 214, 120, 255);
        font.drawText(rowScale, rowScale, row.first, left, rowY);
        glColor4ub(255, 255, 255, 255);
        font.drawText(rowScale, rowScale, row.second, x + second, rowY);
        rowY += line;
    }
}
