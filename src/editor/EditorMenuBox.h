// One menu box of the editor: a title bar (by which it is dragged), a close
// cross in its top-right corner and a column of items 50 units high, drawn
// over the 3D view in 2D coordinates (y downward). The "Help" box shows a
// picture under its title bar; the cube type box shows an icon after each
// item. Rows of text in two columns (the help's keys and what they do) can
// be drawn over the picture with the game font. The editor owns the open
// boxes and decides what an item does by the box's title. Relies on the
// font, the 2D scene and the sprite manager.
#pragma once

#include "KeyboardManager.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class Font;
class Sprite;

class EditorMenuBox {
public:
    // Hit-test results besides an item index.
    static constexpr int NOT_HIT = -1;
    static constexpr int DRAGGING = -2;
    static constexpr int CLOSE = -100;
    static constexpr int TITLE_HEIGHT = 30;
    static constexpr int ITEM_HEIGHT = 50;
    static constexpr int CROSS_SIZE = 20;
    // The editor's "Menu" button in the window's top-right corner.
    static constexpr int BUTTON_WIDTH = 100;
    static constexpr int BUTTON_HEIGHT = 30;
    // Where the title and the items' labels start, the icon after a label,
    // and how far a hovered item's highlight moves right.
    static constexpr int TEXT_LEFT = 8;
    static constexpr int ITEM_TEXT_LEFT = 15;
    static constexpr int ICON_GAP = 5;
    static constexpr int ICON_SIZE = 30;
    static constexpr int HIGHLIGHT_SHIFT = 5;
    // The picture's panel starts this far from its left and top edges.
    static constexpr int PICTURE_INSET = 2;

    // Opens at (100, 50), or 50 right and 50 below the parent's corner.
    EditorMenuBox(const std::string& title, const EditorMenuBox* parent);
    // Hands the picture and the icons back to the sprite manager.
    ~EditorMenuBox();
    EditorMenuBox(const EditorMenuBox&) = delete;
    EditorMenuBox& operator=(const EditorMenuBox&) = delete;

    void addItem(const std::string& label);
    // An item with an icon of the image file, sized 30 x 30.
    void addItemWithIcon(const std::string& label, const std::string& imageFile);
    // The picture drawn under the title bar.
    void setImage(const std::string& imageFile);
    // Rows drawn over the picture: the first column in gold, the second in
    // white beside the widest first column.
    void setTextRows(std::vector<std::pair<std::string, std::string>> rows);

    // Where the rows go on the picture (its panel leaves room above for its
    // title and below for its last line), and their text scale.
    static constexpr int ROWS_LEFT = 20;
    static constexpr int ROWS_TOP = 46;
    static constexpr int ROWS_BOTTOM = 428;
    static constexpr int ROWS_RIGHT = 496;
    static constexpr int COLUMN_GAP = 14;
    static constexpr float ROW_SCALE = 0.55f;
    // The height of one row and the right edge of the widest row, relative
    // to the picture's corner.
    static int rowHeight(const Font& font);
    int rowsRightEdge(const Font& font) const;

    // A mouse event in 2D coordinates: an item index, NOT_HIT, DRAGGING or
    // CLOSE. A press on the title bar starts a drag; a drag event moves the
    // box (and pins it: it stays open when a box opens from it); a release
    // ends it. All bounds are strict.
    int hitTest(const MouseEvent& event);

    // Fits the box into a window of the given width whose free part ends at
    // `bottom` (above the readouts): as wide as the window at most (labels
    // too long are shortened), as many items as fit (the others reached by
    // scrolling), the picture made smaller when it cannot fit whole, and the
    // box moved inside.
    void fitInto(const Font& font, int windowWidth, int bottom);
    // True when the 2D point lies inside the box (its picture included).
    bool contains(int px, int py) const;
    // Scrolls a list longer than the box by `items` (down when positive);
    // false when it cannot move that way.
    bool scroll(int items);
    int visibleCount() const;
    // The label as drawn: shortened to the width the box has for it.
    std::string shownLabel(const Font& font, int item) const;
    std::string shownTitle(const Font& font) const;
    // Recomputes the width from the texts and draws the box.
    void draw(Font& font);
    // Width from the title and item labels as the font measures them (and
    // the icons), so every label lies inside its item; with a picture, at
    // least as wide as the picture's panel.
    int widthFor(const Font& font) const;
    // Where the first row's second column starts, relative to the picture.
    int secondColumn(const Font& font) const;
    // The title bar and the items shown; the picture comes under it.
    int height() const { return TITLE_HEIGHT + ITEM_HEIGHT * visibleCount(); }
    int pictureHeight() const;
    // The part of the help picture its panel uses (the rest is clear).
    static constexpr int PICTURE_USED_HEIGHT = 462;

    int32_t x = 100;
    int32_t y = 50;
    int32_t width = 50;
    std::string title;
    std::vector<std::string> items;
    int32_t highlightedItem = -1;
    int32_t grabOffsetX = 0;
    int32_t grabOffsetY = 0;
    bool dragging = false;
    Sprite* image = nullptr;
    std::map<int, Sprite*> itemIcons;
    std::vector<std::pair<std::string, std::string>> textRows;
    // Fitting: the first item shown, how many are shown (-1: all), the
    // widest the box may be (0: no limit) and the picture's scale.
    int32_t firstItem = 0;
    int32_t visibleItems = -1;
    int32_t maxWidth = 0;
    float pictureScale = 1.f;
    // Moved by the user: it stays open when a box opens from it.
    bool pinned = false;
};
