// The main and options menus: what a click at a window pixel means, the
// draw-distance steps of the options menu and the FPS line of the main menu.
// Pure functions, so the engine's frame loop only carries the actions out.
// Relies on nothing.
#pragma once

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
};

struct MenuClick {
    MenuAction action = MenuAction::None;
    int width = 0;
    int height = 0;
    bool on = false;
};

// A button press at window pixel (x, y) in the main menu; bounds exclusive.
MenuClick mainMenuClick(int x, int y);
// A button press at window pixel (x, y) in the options menu.
MenuClick optionsMenuClick(int x, int y);

// The draw distance after the options menu's "less" and "more" buttons,
// in single precision with the factor 1.2f.
float drawDistanceLess(float distance);
float drawDistanceMore(float distance);

// "FPS: " and 1 000 000 / period as a float in the default stream format,
// then a line break.
std::string fpsText(int64_t framePeriodMicros);

// The current settings, written beside their rows of the options picture:
// the view distance as a whole number, then on or off for each switch.
struct OptionsState {
    float viewDistance = 0.f;
    bool staticShadows = false;
    bool reverseMouseY = false;
    bool progressiveLoading = false;
};
struct MenuLabel {
    int x = 0, y = 0;
    std::string text;
};
std::vector<MenuLabel> optionsStateLabels(const OptionsState& state);

// The credit line of the main menu.
inline constexpr const char* kCreditLine = "Engine made by Tolvaren, version 0.24";
