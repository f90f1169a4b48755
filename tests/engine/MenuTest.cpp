// Menu click areas, the options menu's settings, the FPS line and the
// command-line decision between windowed and full-screen start.
#include "engine/CommandLine.h"
#include "engine/GameMenus.h"

#include <gtest/gtest.h>

#include <cmath>

// Checks mainMenuClick on points around each button. The Resume rows show that both edges are
// exclusive: 51,151 and 149,214 resume, while x = 50 or 150 and y = 150 or 215 give None. Points
// between the buttons (y 230, 250) and far to the right (400,400) must give None too.
TEST(Menus, MainMenuClickAreasWithExclusiveBounds) {
    struct Case { int x, y; MenuAction action; };
    const Case cases[] = {
        {100, 180, MenuAction::Resume},   {51, 151, MenuAction::Resume},
        {149, 214, MenuAction::Resume},   {150, 180, MenuAction::None},
        {50, 180, MenuAction::None},      {100, 215, MenuAction::None},
        {100, 150, MenuAction::None},     {100, 280, MenuAction::OpenOptions},
        {100, 250, MenuAction::None},     {100, 400, MenuAction::Quit},
        {100, 415, MenuAction::None},     {100, 230, MenuAction::None},
        {400, 400, MenuAction::None},
    };
    // Each failure prints the point, so the failing row can be found in the table.
    for (const Case& c : cases)
        EXPECT_EQ(mainMenuClick(c.x, c.y).action, c.action) << c.x << "," << c.y;
}

// Checks the action optionsMenuClick gives for each point and, for the resolution buttons, the
// size they carry. For example, 300,120 picks 640x480, while 449,149 at the far corner still lands
// on 800x600.
TEST(Menus, OptionsMenuClickAreas) {
    struct Case { int x, y; MenuAction action; int w, h; bool on; };
    const Case cases[] = {
        {230, 30, MenuAction::BackToMainMenu, 0, 0, false},
        {270, 30, MenuAction::None, 0, 0, false},
        {230, 50, MenuAction::None, 0, 0, false},
        {100, 120, MenuAction::WindowedMode, 800, 600, false},
        {200, 120, MenuAction::FullscreenDesktop, 0, 0, false},
        {300, 120, MenuAction::FullscreenMode, 640, 480, false},
        {449, 149, MenuAction::FullscreenMode, 800, 600, false},
        {450, 120, MenuAction::None, 0, 0, false},
        {51, 160, MenuAction::FullscreenMode, 1024, 768, false},
        {160, 160, MenuAction::FullscreenMode, 1280, 1024, false},
        {260, 160, MenuAction::FullscreenMode, 1280, 800, false},
        {360, 160, MenuAction::FullscreenMode, 1920, 1200, false},
        {300, 275, MenuAction::DrawDistanceLess, 0, 0, false},
        {400, 275, MenuAction::DrawDistanceMore, 0, 0, true},
        {300, 325, MenuAction::StaticShadows, 0, 0, false},
        {400, 325, MenuAction::StaticShadows, 0, 0, true},
        {300, 375, MenuAction::ReverseMouseY, 0, 0, false},
        {351, 399, MenuAction::ReverseMouseY, 0, 0, true},
        {300, 449, MenuAction::ProgressiveLoading, 0, 0, false},
        {400, 425, MenuAction::ProgressiveLoading, 0, 0, true},
        {300, 475, MenuAction::MouseSensitivityLess, 0, 0, false},
        {400, 499, MenuAction::MouseSensitivityMore, 0, 0, true},
        {300, 500, MenuAction::None, 0, 0, false},
        {250, 300, MenuAction::None, 0, 0, false},
        {200, 300, MenuAction::None, 0, 0, false},
        {300, 225, MenuAction::None, 0, 0, false},
    };
    for (const Case& c : cases) {
        const MenuClick click = optionsMenuClick(c.x, c.y);
        EXPECT_EQ(click.action, c.action) << c.x << "," << c.y;
        // Only the mode buttons carry a size, so width and height are compared just for them; the
        // other rows hold 0, 0 there, which is never read.
        if (c.action == MenuAction::FullscreenMode || c.action == MenuAction::WindowedMode) {
            EXPECT_EQ(click.width, c.w) << c.x << "," << c.y;
            EXPECT_EQ(click.height, c.h) << c.x << "," << c.y;
        }
        // The on flag is checked for every hit but not for None rows. In the rows at y 275 to 499
        // it is false at x = 300 and true at x = 351 or 400.
        if (c.action != MenuAction::None) {
            EXPECT_EQ(click.on, c.on) << c.x << "," << c.y;
        }
    }
}

// Values between two steps go to the neighbouring steps: 956 gives 900 going down and 1000 going
// up. Below 500 the value stays where it is going down (401 gives 401), and 500 is its own lower
// step. 100000 is the top, so going up from it stays at 100000.
TEST(Menus, DrawDistanceGoesByRoundSteps) {
    const struct {
        float from, less, more;
    } cases[] = {
        {1500.f, 1250.f, 1750.f}, {1200.f, 1000.f, 1250.f}, {1000.f, 900.f, 1250.f},
        {900.f, 800.f, 1000.f},   {600.f, 500.f, 700.f},    {500.f, 500.f, 600.f},
        {3000.f, 2750.f, 4000.f}, {4000.f, 3000.f, 5000.f},
        // Values from the settings file between two steps go to them.
        {956.f, 900.f, 1000.f},   {1720.f, 1500.f, 1750.f}, {401.f, 401.f, 500.f},
        {3500.f, 3000.f, 4000.f},
        // The farthest the settings accept is the top.
        {100000.f, 99000.f, 100000.f}, {99500.f, 99000.f, 100000.f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(drawDistanceLess(c.from), c.less) << c.from;
        EXPECT_EQ(drawDistanceMore(c.from), c.more) << c.from;
    }
    // Up and down again from any step comes back to it.
    for (float d = 500.f; d < 20000.f; d = drawDistanceMore(d)) {
        // Walking up from 500 by drawDistanceMore until 20000, each step must come back by one
        // drawDistanceLess and be a multiple of 50. The exact fmod comparison holds because these
        // are whole floats.
        EXPECT_EQ(drawDistanceLess(drawDistanceMore(d)), d);
        EXPECT_EQ(std::fmod(d, 50.f), 0.f) << d;
    }
}

// Steps are tenths from 0.1 to 2. Values below 0.1 go to 0.1 either way, values above 2 go to 2,
// and 0.25 gives 0.2 going down and 0.4 going up.
TEST(Menus, MouseSensitivityStepsByTenthsWithinItsRange) {
    struct Case { float from, less, more; };
    const Case cases[] = {
        {0.5f, 0.4f, 0.6f}, {0.1f, 0.1f, 0.2f}, {2.f, 1.9f, 2.f},
        {0.25f, 0.2f, 0.4f},  // a configured value between steps snaps to tenths
        {0.02f, 0.1f, 0.1f},  {7.f, 2.f, 2.f},
    };
    for (const Case& c : cases) {
        // EXPECT_FLOAT_EQ allows a few units in the last place, since tenths such as 0.6 have no
        // exact float.
        EXPECT_FLOAT_EQ(mouseSensitivityLess(c.from), c.less) << c.from;
        EXPECT_FLOAT_EQ(mouseSensitivityMore(c.from), c.more) << c.from;
    }
    // Many steps never drift off the tenths.
    float s = 0.5f;
    // Thirty steps up from 0.5 stop at the cap of 2, and thirteen steps down then give 2 - 1.3 =
    // 0.7. Drift from adding tenths again and again would show here.
    for (int i = 0; i < 30; ++i) s = mouseSensitivityMore(s);
    for (int i = 0; i < 13; ++i) s = mouseSensitivityLess(s);
    EXPECT_FLOAT_EQ(s, 0.7f);
}

// changedOptionEntries gives one ConfigEntry per option that differs, holding the group, key and
// value text; identical states give none.
TEST(Menus, OnlyChangedOptionsBecomeConfigurationEntries) {
    OptionsState before;
    before.viewDistance = 1200.f;
    before.staticShadows = true;
    before.progressiveLoading = true;
    before.mouseSensitivity = 0.5f;
    EXPECT_TRUE(changedOptionEntries(before, before).empty());

    OptionsState after = before;
    after.viewDistance = 1440.f;
    after.staticShadows = false;
    after.mouseSensitivity = 0.6f;
    const std::vector<ConfigEntry> entries = changedOptionEntries(before, after);
    // The entries come in a fixed order, and the values take fixed forms: 1440 is written as
    // "1440.0", 0.6 as "0.6", and flags as "true" or "false".
    ASSERT_EQ(entries.size(), 3u);
    const char* expected[][3] = {{"double", "view_distance", "1440.0"},
                                 {"bool", "static_shadows", "false"},
                                 {"double", "mouse_sensitivity", "0.6"}};
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].group, expected[i][0]);
        EXPECT_EQ(entries[i].key, expected[i][1]);
        EXPECT_EQ(entries[i].value, expected[i][2]);
    }
    OptionsState flipped = before;
    flipped.reverseMouseY = true;
    flipped.progressiveLoading = false;
    const std::vector<ConfigEntry> flags = changedOptionEntries(before, flipped);
    ASSERT_EQ(flags.size(), 2u);
    EXPECT_EQ(flags[0].key, "reverse_mouse_y");
    EXPECT_EQ(flags[0].value, "true");
    EXPECT_EQ(flags[1].key, "progressive_loading");
    EXPECT_EQ(flags[1].value, "false");
}

// The results match one million divided by the argument, rounded to the nearest whole number:
// 16000 gives 62.5, shown as 63, and 30000 gives 33.3, shown as 33. Zero must give 0.
TEST(Menus, FpsTextIsAWholeNumber) {
    EXPECT_EQ(fpsText(16000), "FPS: 63\n");
    EXPECT_EQ(fpsText(200000), "FPS: 5\n");
    EXPECT_EQ(fpsText(30000), "FPS: 33\n");
    EXPECT_EQ(fpsText(0), "FPS: 0\n");
}

TEST(Menus, OptionsShowTheirStateBesideTheirRows) {
    OptionsState state;
    state.viewDistance = 1720.4f;
    state.staticShadows = true;
    state.progressiveLoading = true;
    state.mouseSensitivity = 0.6f;
    // There are five labels in row order. The distance is shown without its fraction (1720.4 gives
    // "1720"), and reverse mouse Y, left unset, shows "off".
    const std::vector<MenuLabel> labels = optionsStateLabels(state);
    ASSERT_EQ(labels.size(), 5u);
    const char* texts[] = {"1720", "on", "off", "on", "0.6"};
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(labels[row].text, texts[row]) << row;
        // Level with the row's buttons and right of them (they end at
        // x = 450), inside the panel, which ends at x = 540.
        EXPECT_GT(labels[row].y, 250 + 50 * row) << row;
        // Row r's label lies strictly between y = 250 + 50r and y = 300 + 50r; for example, row 2
        // lies between 350 and 400.
        EXPECT_LT(labels[row].y, 300 + 50 * row) << row;
        EXPECT_GT(labels[row].x, 450) << row;
        // The label is taken as 60 wide, so it must start left of x = 480 to end inside the panel.
        EXPECT_LT(labels[row].x + 60, 540) << row;
        // Not a click area of the options menu.
        EXPECT_EQ(optionsMenuClick(labels[row].x + 5, labels[row].y + 5).action, MenuAction::None);
    }
}

// "--fullscreen" counts either as the first argument or after a folder name. Case matters, and
// after "--new" or "--replay" it does not turn full screen on. An empty list gives false.
TEST(CommandLine, FullscreenBeforeOrAfterTheGameFolder) {
    struct Case { std::vector<std::string> args; bool fullscreen; };
    const Case cases[] = {
        {{"blockscape"}, false},
        {{"blockscape", "--fullscreen"}, true},
        {{"blockscape", "--fullscreen", "extra", "args"}, true},
        {{"blockscape", "--Fullscreen"}, false},
        {{"blockscape", "mygame", "--fullscreen"}, true},
        {{"blockscape", "--new", "--fullscreen"}, false},  // a folder of that name
        {{"blockscape", "--replay", "--fullscreen"}, false},
        {{}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(fullscreenRequested(c.args), c.fullscreen);
}
