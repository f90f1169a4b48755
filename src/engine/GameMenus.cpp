#include "engine/GameMenus.h"

#include "ConfigEdit.h"

#include <cmath>
#include <sstream>

MenuClick mainMenuClick(int x, int y) {
    MenuClick click;
    if (!(50 < x && x < 150)) return click;
    if (150 < y && y < 215)
        click.action = MenuAction::Resume;
    else if (250 < y && y < 315)
        click.action = MenuAction::OpenOptions;
    else if (350 < y && y < 415)
        click.action = MenuAction::Quit;
    return click;
}

MenuClick optionsMenuClick(int x, int y) {
    MenuClick click;
    if (200 < x && x < 270 && 10 < y && y < 50) {
        click.action = MenuAction::BackToMainMenu;
        return click;
    }
    if (!(50 < x && x < 450)) return click;
    const int column = (x - 50) / 100;
    if (100 < y && y < 150) {
        static const int sizes[4][2] = {{800, 600}, {0, 0}, {640, 480}, {800, 600}};
        click.action = column == 0   ? MenuAction::WindowedMode
                       : column == 1 ? MenuAction::FullscreenDesktop
                                     : MenuAction::FullscreenMode;
        click.width = sizes[column][0];
        click.height = sizes[column][1];
    } else if (150 < y && y < 200) {
        static const int sizes[4][2] = {{1024, 768}, {1280, 1024}, {1280, 800}, {1920, 1200}};
        click.action = MenuAction::FullscreenMode;
        click.width = sizes[column][0];
        click.height = sizes[column][1];
    } else if (250 < y && y < 500 && 250 < x && x < 450) {
        const int c = (x - 250) / 100;
        const int r = (y - 250) / 50;
        click.on = (c == 1);
        switch (r) {
            case 0:
                click.action = c == 0 ? MenuAction::DrawDistanceLess : MenuAction::DrawDistanceMore;
                break;
            case 1: click.action = MenuAction::StaticShadows; break;
            case 2: click.action = MenuAction::ReverseMouseY; break;
            case 3: click.action = MenuAction::ProgressiveLoading; break;
            default:
                click.action =
                    c == 0 ? MenuAction::MouseSensitivityLess : MenuAction::MouseSensitivityMore;
                break;
        }
    }
    return click;
}

float drawDistanceLess(float distance) {
    const float excess = distance - 400.f;
    if (excess > 10.f) {
        const float reduced = excess / 1.2f;
        return 400.f + reduced;
    }
    return distance;
}

float drawDistanceMore(float distance) {
    const float excess = distance - 400.f;
    const float grown = excess * 1.2f;
    return 400.f + grown;
}

namespace {

constexpr int SENSITIVITY_LEAST_TENTHS = 1;
constexpr int SENSITIVITY_MOST_TENTHS = 20;

// The sensitivity in whole tenths of a degree, nearest first.
int tenths(float degreesPerPixel) { return static_cast<int>(std::lround(degreesPerPixel * 10.f)); }

float fromTenths(int n) {
    if (n < SENSITIVITY_LEAST_TENTHS) n = SENSITIVITY_LEAST_TENTHS;
    if (n > SENSITIVITY_MOST_TENTHS) n = SENSITIVITY_MOST_TENTHS;
    return static_cast<float>(n) / 10.f;
}

}  // namespace

float mouseSensitivityLess(float degreesPerPixel) { return fromTenths(tenths(degreesPerPixel) - 1); }

float mouseSensitivityMore(float degreesPerPixel) { return fromTenths(tenths(degreesPerPixel) + 1); }

std::string fpsText(int64_t framePeriodMicros) {
    std::ostringstream ss;
    ss << "FPS: " << (1000000.f / static_cast<float>(framePeriodMicros)) << "\n";
    return ss.str();
}

std::vector<MenuLabel> optionsStateLabels(const OptionsState& state) {
    // Right of the settings panel, level with the rows of buttons (rows
    // 50 pixels apart from 250), so the picture itself stays readable.
    const int x = 480;
    auto onOff = [](bool on) { return std::string(on ? "on" : "off"); };
    // Tenths of a degree per pixel: "0.5".
    auto sensitivityText = [](float degrees) {
        const int n = tenths(degrees);
        return std::to_string(n / 10) + "." + std::to_string(n % 10);
    };
    return {
        {x, 265, std::to_string(static_cast<long>(std::lround(state.viewDistance)))},
        {x, 315, onOff(state.staticShadows)},
        {x, 365, onOff(state.reverseMouseY)},
        {x, 415, onOff(state.progressiveLoading)},
        {x, 465, sensitivityText(state.mouseSensitivity)},
    };
}

std::vector<ConfigEntry> changedOptionEntries(const OptionsState& before,
                                              const OptionsState& after) {
    auto flag = [](bool on) { return std::string(on ? "true" : "false"); };
    std::vector<ConfigEntry> entries;
    if (after.viewDistance != before.viewDistance)
        entries.push_back({"double", "view_distance", ConfigEdit::numberText(after.viewDistance)});
    if (after.staticShadows != before.staticShadows)
        entries.push_back({"bool", "static_shadows", flag(after.staticShadows)});
    if (after.reverseMouseY != before.reverseMouseY)
        entries.push_back({"bool", "reverse_mouse_y", flag(after.reverseMouseY)});
    if (after.progressiveLoading != before.progressiveLoading)
        entries.push_back({"bool", "progressive_loading", flag(after.progressiveLoading)});
    if (after.mouseSensitivity != before.mouseSensitivity)
        entries.push_back(
            {"double", "mouse_sensitivity", ConfigEdit::numberText(after.mouseSensitivity)});
    return entries;
}
