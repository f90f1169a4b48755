/*
 * Turns menu points into actions and computes the values the options menu steps through, without
 * touching the engine. Clicks map to a MenuClick through fixed rectangles of an 800 x 600 layout,
 * and menuScale with toMenuPoint brings window points into that layout. The option snapshot feeds
 * both the labels drawn beside the rows and the config.xml entries written after a change.
 */
#include "engine/GameMenus.h"

#include "ConfigEdit.h"
#include "scene/GameSettings.h"

#include <algorithm>
#include <cmath>
#include <utility>

// A press must lie strictly inside x 50..150 and inside one of three bands; (100, 200) gives
// Resume, while x = 50 or y = 230 fall between buttons and give None.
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
    // Columns are 100 wide from x 50, so x 51..449 gives 0..3; x = 260 gives column 2.
    const int column = (x - 50) / 100;
    if (100 < y && y < 150) {
        // Top row: column 0 is windowed, 1 is desktop full screen (its 0 x 0 is unused), and 2 and
        // 3 are full screen at 640 x 480 and 800 x 600.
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

// For example, 640 x 480 gives 0.8, 1920 x 1080 gives 1 because the menus never grow, and a zero
// or negative size also gives 1.
float menuScale(int spaceWidth, int spaceHeight) {
    const float wide = static_cast<float>(spaceWidth) / MENU_WIDTH;
    const float high = static_cast<float>(spaceHeight) / MENU_HEIGHT;
    const float scale = std::min(wide, high);
    return scale > 0.f && scale < 1.f ? scale : 1.f;
}

int toMenuPoint(int spacePoint, float scale) {
    return static_cast<int>(std::floor(static_cast<float>(spacePoint) / scale));
}

namespace {

// The round view distances: every 100 up to 1000, every 250 up to 3000,
// then every 1000; none below 500.
constexpr float NEAREST_VIEW_DISTANCE = 500.f;

float viewDistanceStep(float distance, bool above) {
    // The band is that of the distance itself, or of the one just below it
    // when going down, so a band's first value steps down by the finer step.
    const float d = above ? distance : distance - 0.5f;
    return d < 1000.f ? 100.f : d < 3000.f ? 250.f : 1000.f;
}

}  // namespace

float drawDistanceLess(float distance) {
    if (!(distance > NEAREST_VIEW_DISTANCE)) return distance;
    const float step = viewDistanceStep(distance, false);
    // Rounding up and then stepping down sends a value between round values to the one below: 1130
    // with step 250 gives ceil(4.52) * 250 - 250 = 1000. A NaN, or anything at or below 500, is
    // returned unchanged.
    const float lower = std::ceil(distance / step) * step - step;
    return std::max(lower, NEAREST_VIEW_DISTANCE);
}

float drawDistanceMore(float distance) {
    if (!(distance >= 0.f)) return NEAREST_VIEW_DISTANCE;
    const float step = viewDistanceStep(distance, true);
    // 950 gives floor(9.5) * 100 + 100 = 1000; a negative or NaN distance goes straight to 500.
    const float higher = std::floor(distance / step) * step + step;
    // Never past what the settings accept, so the kept value starts again.
    return std::min(std::max(higher, NEAREST_VIEW_DISTANCE), GameSettings::FARTHEST_VIEW_DISTANCE);
}

namespace {

constexpr int SENSITIVITY_LEAST_TENTHS = 1;
constexpr int SENSITIVITY_MOST_TENTHS = 20;

// The sensitivity in whole tenths of a degree, nearest first.
int tenths(float degreesPerPixel) { return static_cast<int>(std::lround(degreesPerPixel * 10.f)); }

// The value is clamped to 1..20 tenths, so the steps stop at 0.1 and 2.
float fromTenths(int n) {
    if (n < SENSITIVITY_LEAST_TENTHS) n = SENSITIVITY_LEAST_TENTHS;
    if (n > SENSITIVITY_MOST_TENTHS) n = SENSITIVITY_MOST_TENTHS;
    return static_cast<float>(n) / 10.f;
}

}  // namespace

// 0.34 reads as 3 tenths and becomes 0.2; at 0.1 it stays 0.1.
float mouseSensitivityLess(float degreesPerPixel) { return fromTenths(tenths(degreesPerPixel) - 1); }

float mouseSensitivityMore(float degreesPerPixel) { return fromTenths(tenths(degreesPerPixel) + 1); }

std::string fpsText(int64_t framePeriodMicros) {
    // A period of 16 667 microseconds gives 59.99, shown as 60; a zero or negative period shows 0.
    const double fps = framePeriodMicros > 0 ? 1000000.0 / static_cast<double>(framePeriodMicros) : 0.0;
    return "FPS: " + std::to_string(std::lround(fps)) + "\n";
}

double OptionsState::value(Option option) const {
    switch (option) {
        case Option::ViewDistance: return viewDistance;
        case Option::StaticShadows: return staticShadows ? 1 : 0;
        case Option::ReverseMouseY: return reverseMouseY ? 1 : 0;
        case Option::ProgressiveLoading: return progressiveLoading ? 1 : 0;
        case Option::MouseSensitivity: return mouseSensitivity;
        default: return 0;
    }
}

namespace {

// The value as the options menu writes it beside its row.
std::string shownText(OptionShown shown, double value) {
    switch (shown) {
        case OptionShown::Whole: return std::to_string(static_cast<long>(std::lround(value)));
        case OptionShown::OnOff: return value != 0 ? "on" : "off";
        case OptionShown::Tenths: {
            // Tenths of a degree per pixel: "0.5".
            const int n = tenths(static_cast<float>(value));
            // 1.5 gives 15 tenths and the text "1.5".
            return std::to_string(n / 10) + "." + std::to_string(n % 10);
        }
        case OptionShown::None: break;
    }
    return "";
}

// The value as config.xml holds it.
std::string configText(OptionType type, double value) {
    // Switches become true or false; every other type goes through ConfigEdit's number text as a
    // float.
    if (type == OptionType::Bool) return value != 0 ? "true" : "false";
    return ConfigEdit::numberText(static_cast<float>(value));
}

}  // namespace

std::vector<MenuLabel> optionsStateLabels(const OptionsState& state) {
    // In the value column of the settings panel, right of the buttons
    // (which end at x = 450), centred on the rows 50 pixels apart from 250,
    // at the size of the buttons' own text.
    const int x = 462;
    const float scale = 0.7f;
    std::vector<MenuLabel> labels;
    for (int r = 0; r < optionsMenuRows(); ++r) {
        const Option option = optionInMenuRow(r);
        const std::string text = shownText(optionRow(option).shown, state.value(option));
        // Row r's label goes at y = 266 + 50 r, so row 2 sits at 366.
        labels.push_back(MenuLabel{x, 266 + 50 * r, text, scale});
    }
    return labels;
}

std::vector<ConfigEntry> changedOptionEntries(const OptionsState& before,
                                              const OptionsState& after) {
    std::vector<ConfigEntry> entries;
    for (int i = 0; i < optionCount(); ++i) {
        const Option option = optionAt(i);
        const OptionRow& row = optionRow(option);
        // Values are compared exactly as doubles, and options not kept in the configuration never
        // produce an entry even when they change.
        if (!row.keptInConfig || after.value(option) == before.value(option)) continue;
        entries.push_back({optionGroup(row.type), row.key, configText(row.type, after.value(option))});
    }
    return entries;
}
