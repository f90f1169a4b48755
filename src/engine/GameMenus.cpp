#include "engine/GameMenus.h"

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
    } else if (250 < y && y < 450 && 250 < x && x < 450) {
        const int c = (x - 250) / 100;
        const int r = (y - 250) / 50;
        click.on = (c == 1);
        switch (r) {
            case 0:
                click.action = c == 0 ? MenuAction::DrawDistanceLess : MenuAction::DrawDistanceMore;
                break;
            case 1: click.action = MenuAction::StaticShadows; break;
            case 2: click.action = MenuAction::ReverseMouseY; break;
            default: click.action = MenuAction::ProgressiveLoading; break;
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
    return {
        {x, 265, std::to_string(static_cast<long>(std::lround(state.viewDistance)))},
        {x, 315, onOff(state.staticShadows)},
        {x, 365, onOff(state.reverseMouseY)},
        {x, 415, onOff(state.progressiveLoading)},
    };
}
