// The main and options menus: what a click at a menu point means, the
// scale that fits the menus into a small window, the draw-distance and
// mouse-sensitivity steps of the options menu, the configuration entries a
// change of the options rewrites and the FPS line of the main menu.
// Pure functions, so the engine's frame loop only carries the actions out.
// Relies on the options table (rows, keys, what is kept) and ConfigEdit
// for the text of numbers in the configuration.
#pragma once

#include "scene/OptionsTable.h"

#include <cstdint>
#include <string>
#include <vector>

enum class MenuAction {
    None,
    Resume,             // main menu: back to playing
    OpenOptions,        // main menu: to the options menu
    Quit,               // main menu: stop the program
    BackToMainMenu,     // options menu: back area
    WindowedMode,       // options menu: windowed 800 x 600
    FullscreenDesktop,  // options menu: full screen at the desktop size
    FullscreenMode,     // options menu: full screen at width x height
    DrawDistanceLess,
    DrawDistanceMore,
    StaticShadows,      // on = right column
    ReverseMouseY,      // on = right column
    ProgressiveLoading, // on = right column
    MouseSensitivityLess,
    MouseSensitivityMore,
};

struct MenuClick {
    MenuAction action = MenuAction::None;
    int width = 0;
    int height = 0;
    bool on = false;
};

// A button press at menu point (x, y) in the main menu; bounds exclusive.
MenuClick mainMenuClick(int x, int y);
// A button press at menu point (x, y) in the options menu.
MenuClick optionsMenuClick(int x, int y);

// The menu pictures and click areas are laid out for an 800 x 600 space;
// a smaller space shows them scaled down to fit whole (never up): the
// scale of menu points to space points.
inline constexpr int MENU_WIDTH = 800;
inline constexpr int MENU_HEIGHT = 600;
float menuScale(int spaceWidth, int spaceHeight);
// The menu point under a space point at that scale.
int toMenuPoint(int spacePoint, float scale);

// The draw distance after the options menu's "less" and "more" buttons: the
// next round value below or above (every 100 up to 1000, every 250 up to
// 3000, then every 1000), never below 500 nor past the farthest the
// settings accept (100 000); a distance between two round
// values goes to one of them.
float drawDistanceLess(float distance);
float drawDistanceMore(float distance);

// The mouse sensitivity (degrees per pixel) after the options menu's "less"
// and "more" buttons: steps of 0.1 between 0.1 and 2, on tenths.
float mouseSensitivityLess(float degreesPerPixel);
float mouseSensitivityMore(float degreesPerPixel);

// "FPS: " and 1 000 000 / period as a whole number, then a line break.
std::string fpsText(int64_t framePeriodMicros);

// The current settings, written in the value column of the options
// picture's panel, level with their rows and at the size of the buttons'
// text: the view distance as a whole number, on or off for each switch,
// then the mouse sensitivity.
struct OptionsState {
    float viewDistance = 0.f;
    bool staticShadows = false;
    bool reverseMouseY = false;
    bool progressiveLoading = false;
    float mouseSensitivity = 0.f;

    // The value of an option the menu shows (a switch as 1 or 0); 0 for
    // any other option.
    double value(Option option) const;
};
struct MenuLabel {
    int x = 0, y = 0;  // top-left corner of the text
    std::string text;
    float scale = 1.f;
};
std::vector<MenuLabel> optionsStateLabels(const OptionsState& state);

// One entry of config.xml: its group (the value type), key and text.
struct ConfigEntry {
    std::string group, key, value;
};
// The entries of config.xml that hold the options kept there (the table's
// keptInConfig rows) whose values differ between the two states, in table
// order (none when nothing changed).
std::vector<ConfigEntry> changedOptionEntries(const OptionsState& before,
                                              const OptionsState& after);

// The credit line of the main menu.
inline constexpr const char* kCreditLine = "Engine made by Tolvaren, version 0.24";
