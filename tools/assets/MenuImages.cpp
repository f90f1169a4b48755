// The menu pictures drawn over the game in an 800 x 600 window, unscaled
// from the top-left corner, so each button sits exactly on the area the
// engine reacts to. Also the mouse pointer and the editor's help panel.
#include <cmath>

#include "Assets.h"
#include "Canvas.h"
#include "Widgets.h"
#include "scene/OptionsTable.h"

namespace assets {
namespace {

const RGBA kGold = rgb255(255, 214, 120);
const RGBA kSoft = rgb255(200, 214, 236);

void makeMainMenu(const std::string& path, const std::string& fonts) {
    Canvas c(1024, 1024);
    MenuPainter p(c, fonts);
    // Click areas: 50 < x < 150 and 150..215, 250..315, 350..415.
    p.button(50, 150, 150, 215, "Play", greenButton(), 22);
    p.button(50, 250, 150, 315, "Options", blueButton(), 19);
    p.button(50, 350, 150, 415, "Quit", redButton(), 22);
    // The engine writes the credit and FPS lines from (155, 100) downward.
    p.label("Blockscape", 48, 78, 46, kGold);
    p.label("Esc: back to the game     Q: quit", 50, 460, 14, kSoft, false);
    p.finish();
    c.savePng(path, true);
}

void makeOptionsMenu(const std::string& path, const std::string& fonts) {
    Canvas c(1024, 1024);
    MenuPainter p(c, fonts);
    // The engine writes each setting's value right of its buttons, from
    // x = 462, inside the panel.
    p.panel(30, 62, 540, 524, 0.55f);
    p.label("Options", 50, 41, 28, kGold);
    p.button(200, 10, 270, 50, "Back", blueButton(), 17);

    p.label("Display mode", 50, 93, 14, kGold);
    const char* modes[2][4] = {
        {"Windowed\n800x600", "Fullscreen\ndesktop", "Fullscreen\n640x480", "Fullscreen\n800x600"},
        {"Fullscreen\n1024x768", "Fullscreen\n1280x1024", "Fullscreen\n1280x800", "Fullscreen\n1920x1200"}};
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col) {
            float x = 50 + 100 * col, y = 100 + 50 * row;
            p.button(x + 3, y + 3, x + 97, y + 47, modes[row][col], blueButton(), 13);
        }

    p.label("Settings", 50, 243, 14, kGold);
    for (int row = 0; row < optionsMenuRows(); ++row) {
        const OptionRow& option = optionRow(optionInMenuRow(row));
        float y = 250 + 50 * row;
        p.label(option.menuLabel, 240, y + 30, 14, RGBA(1, 1, 1), true, true);
        bool onOff = option.type == OptionType::Bool;
        p.button(253, y + 4, 347, y + 46, onOff ? "off" : "less", onOff ? redButton() : blueButton(), 17);
        p.button(353, y + 4, 447, y + 46, onOff ? "on" : "more", onOff ? greenButton() : blueButton(), 17);
    }
    p.label("Any key: back to the main menu", 50, 550, 14, kSoft, false);
    p.finish();
    c.savePng(path, true);
}

// Arrow pointer with its tip on the top-left pixel (the hot spot).
void makePointer(const std::string& path) {
    Canvas c(32, 32);
    std::vector<float> arrow = {0.3f, 0.3f, 0.3f, 23.5f, 6.0f, 18.5f, 10.0f, 27.5f,
                                13.8f, 26.0f, 9.9f, 17.2f, 17.0f, 17.2f};
    Canvas shadow(32, 32);
    shadow.fillPolygon(arrow, RGBA(0, 0, 0, 1), 0.8f);
    shadow.blur(1, 2);
    c.draw(shadow, 2, 2, 0.45f);
    c.fillPolygon(arrow, rgb255(10, 14, 24), 0.8f);
    Canvas inner(32, 32);
    inner.fillPolygon(arrow, RGBA(1, 1, 1), -0.7f);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            RGBA& q = inner.at(x, y);
            float t = clamp01((x + y) / 36.0f);
            q = RGBA(1 - 0.18f * t, 1 - 0.14f * t, 1 - 0.05f * t, q.a);
        }
    c.draw(inner, 0, 0);
    c.at(0, 0) = rgb255(10, 14, 24);
    c.savePng(path, true);
}

// The panel the editor shows under its "Help" box, with its title and last
// line; the editor writes the key rows over it (from 46 to 428 units below
// the panel's corner) from its command table. The box opens 130 units
// below the top, so the panel keeps to the upper 460 rows (the rest is
// transparent) to be seen whole in an 800 x 600 view. The panel's top edge
// is straight (its rounded corners lie above the picture) and 2 columns in
// from each side, so the box's title bar, as wide, sits right on it.
void makeEditorHelp(const std::string& path, const std::string& fonts) {
    Canvas c(512, 512);
    MenuPainter p(c, fonts);
    p.panel(2, -20, 510, 458, 0.78f);
    p.label("Editor keys", 20, 32, 20, kGold);
    p.label("Menu: click the top right corner of the screen", 20, 446, 12, kSoft, false);
    p.finish();
    c.savePng(path, true);
}

}  // namespace

void makeMenus(const std::string& dir, const std::string& fonts) {
    makeMainMenu(dir + "menus/main_menu.png", fonts);
    makeOptionsMenu(dir + "menus/options_menu.png", fonts);
    makePointer(dir + "menus/menu_mouse.png");
    makeEditorHelp(dir + "menus/editor_box.png", fonts);
}

}  // namespace assets
