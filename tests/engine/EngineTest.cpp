// The real program in a copy of the game folder under the virtual display:
// start-up and shutdown lines, the main menu over the game with the mouse
// pointer, quitting from the menu, full-screen start.
#include "ReplayScript.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace testsupport;

namespace {


// A left click at a window point, then time for the game to take it.
void clickAt(unsigned long win, int x, int y, int settleMs = 400) {
    runCommand("xdotool mousemove --window " + std::to_string(win) + " " + std::to_string(x) +
               " " + std::to_string(y) + " click 1");
    pause(settleMs);
}

}  // namespace

TEST(Engine, EscapeShowsTheMainMenuAndItsQuitButtonEndsTheProgram) {
    GameFolder dir;
    GameProcess game(dir.path());
    const unsigned long win = game.waitUntilPlaying(120, 1500);
    ASSERT_NE(win, 0u);
    const std::string before = dir.file("before.png");
    ASSERT_TRUE(windowScreenshot(win, before));

    ASSERT_EQ(sendToWindow(win, "key Escape"), 0);
    pause(1500);
    const std::string menu = dir.file("menu.png");
    ASSERT_TRUE(windowScreenshot(win, menu));
    // Keep the picture for people reading the test log.
    keepPicture(menu, "main-menu-test.png");

    // The game behind the menu is darkened; the buttons are drawn over
    // their click areas; the pointer sits where the mouse is (400, 300).
    EXPECT_LT(brightness(averageColour(menu, 600, 500, 100, 80)),
              brightness(averageColour(before, 600, 500, 100, 80)));
    const Pixel button = averageColour(menu, 60, 160, 80, 50);
    const Pixel gap = averageColour(menu, 60, 225, 80, 20);
    EXPECT_NE(brightness(button), brightness(gap)) << "a button is drawn over its click area";
    const Pixel pointer = averageColour(menu, 401, 301, 6, 6);
    const Pixel beside = averageColour(menu, 440, 340, 6, 6);
    EXPECT_NE(brightness(pointer), brightness(beside)) << "the mouse pointer is drawn";

    ASSERT_EQ(runCommand("xdotool mousemove --window " + std::to_string(win) +
                         " 100 380 click 1"),
              0);
    const RunResult r = game.wait(30);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    const size_t init = r.out.find("================ Initializing ...");
    const size_t done = r.out.find(kInitializedLine);
    EXPECT_EQ(init, 0u);
    EXPECT_NE(done, std::string::npos);
    EXPECT_LT(init, done);
}

TEST(Engine, OptionsMenuAndKeysMoveBetweenMenus) {
    GameFolder dir;
    // Escape, the options button, the settings "on" column of the reverse
    // mouse row, any key back to the main menu, q.
    const RunResult r = ReplayScript()
                            .wait(5)
                            .keys("Escape")
                            .click(100, 280)
                            .click(400, 375)
                            .click(300, 375)
                            .move(100, 300)
                            .keys("x q")
                            .wait(30)
                            .play(dir.path());
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    const size_t on = r.out.find("isReverseMouseYCamera: 1\n");
    const size_t off = r.out.find("isReverseMouseYCamera: 0\n");
    EXPECT_NE(on, std::string::npos) << r.out;
    EXPECT_NE(off, std::string::npos) << r.out;
    EXPECT_LT(on, off);
}

TEST(Engine, FullscreenStartCoversTheScreen) {
    GameFolder dir;
    GameProcess game(dir.path(), {"--fullscreen"});
    ASSERT_TRUE(game.waitForOutput("Rescaling to (1280,1024)", 120)) << game.output();
    const unsigned long win = game.findWindow(20);
    ASSERT_NE(win, 0u);
    sendToWindow(win, "key Escape");
    pause(300);
    const RunResult r = game.quitFromMenu();
    EXPECT_EQ(r.exitStatus, 0) << r.err;
}

TEST(Engine, MissingConfigurationEndsWithTheFatalReport) {
    GameFolder dir;
    std::remove(dir.file("config.xml").c_str());
    GameProcess game(dir.path());
    const RunResult r = game.wait(60);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.err.find("ERROR : The program aborted unexpectedly"), std::string::npos);
    EXPECT_NE(r.err.find("Message: XMLSimple::XMLSimple : file missing"), std::string::npos);
    EXPECT_NE(r.out.find("================ Initializing ..."), std::string::npos);
}

TEST(Engine, ProblemDialogComesFirstAndTheProgramWaitsForIt) {
    GameFolder dir;
    std::remove(dir.file("config.xml").c_str());
    GameProcess game(dir.path(), {}, true);
    // Up to a minute on a loaded machine; the search ends when the dialog
    // shows, or when the program ended without one.
    std::string id;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (id.empty() && game.running() && std::chrono::steady_clock::now() < deadline) {
        runCommand("xdotool search --name '^Problem$' 2>/dev/null | head -n 1", &id);
        if (id.empty()) pause(100);
    }
    ASSERT_FALSE(id.empty()) << "a window titled Problem appears; the program "
                             << (game.running() ? "still runs" : "has ended") << "; its errors: "
                             << readFile(dir.file(".stderr.txt"));
    id.erase(id.find_last_not_of("\n") + 1);
    pause(300);
    EXPECT_TRUE(game.running()) << "the program waits for the dialog";
    EXPECT_EQ(readFile(dir.file(".stderr.txt")), "") << "the error line follows the dialog";
    const std::string shot = dir.file("problem.png");
    ASSERT_TRUE(windowScreenshot(std::stoul(id), shot));
    EXPECT_LT(brightness(averageColour(shot, 20, 20, 200, 40)), 3 * 255) << "the text is drawn";
    runCommand("timeout 30 xdotool mousemove --window " + id + " 10 10 windowfocus --sync " + id +
               " key Return");
    const RunResult r = game.wait(30);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.err.find("ERROR : The program aborted unexpectedly"), std::string::npos);
    EXPECT_NE(r.err.find("Message: XMLSimple::XMLSimple : file missing\n"), std::string::npos);
}

TEST(Engine, OptionsMenuScreenModes) {
    GameFolder dir;
    GameProcess game(dir.path());
    const unsigned long win = game.waitUntilPlaying(120, 0);
    ASSERT_NE(win, 0u);
    ASSERT_EQ(sendToWindow(win, "key Escape"), 0);
    pause(400);
    clickAt(win, 100, 280);  // options
    // Full screen at 1024 x 768: the display may refuse the mode (a virtual
    // display does), but the window is placed and resized all the same.
    clickAt(win, 100, 175, 0);
    ASSERT_TRUE(game.waitForOutput("Rescaling to (1024,768)", 20)) << game.output();
    // After a full-screen choice the windowed choice does nothing.
    clickAt(win, 100, 125, 600);
    clickAt(win, 230, 30);  // back
    const RunResult r = game.quitFromMenu();
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_NE(r.out.find("Set to fullscreen mode 1024x768\nFound window handle\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("Set to windowed mode"), std::string::npos) << r.out;
}

// The menus are laid out for 800 x 600: a smaller window shows them scaled
// down, whole (the options menu's last row and its footer included), and
// takes clicks at the scaled places; a larger one shows them at their own
// size. The options menu at 640 x 480 and at 1920 x 1080 is kept as
// test-artefacts/options-menu-640x480.png and options-menu-1920x1080.png.
TEST(Engine, MenusFitSmallAndLargeWindows) {
    GameFolder dir;
    GameProcess game(dir.path());
    const unsigned long win = game.waitUntilPlaying(120, 500);
    ASSERT_NE(win, 0u);
    const std::string id = std::to_string(win);
    ASSERT_EQ(runCommand("xdotool windowsize " + id + " 640 480"), 0);
    ASSERT_TRUE(game.waitForOutput("Rescaling to (640,480)", 20)) << game.output();
    ASSERT_EQ(sendToWindow(win, "key Escape"), 0);
    pause(400);
    const float small = 0.8f;  // 640 / 800 and 480 / 600
    auto at = [](int menuPoint, float scale) { return int(float(menuPoint) * scale); };
    clickAt(win, at(100, small), at(280, small));  // options
    ASSERT_EQ(sendToWindow(win, "key F12"), 0);
    ASSERT_TRUE(game.waitForOutput("Screenshot saved", 20)) << game.output();
    // The mouse sensitivity's "more", on the last row.
    clickAt(win, at(400, small), at(475, small));
    ASSERT_EQ(runCommand("xdotool windowsize " + id + " 1920 1080"), 0);
    ASSERT_TRUE(game.waitForOutput("Rescaling to (1920,1080)", 20)) << game.output();
    pause(400);
    ASSERT_EQ(sendToWindow(win, "key F12"), 0);
    pause(1500);
    const RunResult r = game.quitFromMenu();
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_NE(readFile(dir.file("config.xml")).find("<mouse_sensitivity>0.6</mouse_sensitivity>"),
              std::string::npos)
        << "the click on the scaled last row took";

    const std::vector<std::string> shots = screenshotsTaken(dir.path());
    ASSERT_EQ(shots.size(), 2u) << r.out;
    keepPicture(shots[0], "options-menu-640x480.png");
    keepPicture(shots[1], "options-menu-1920x1080.png");
    const struct {
        const std::string& picture;
        float scale;
        int width, height;
    } views[] = {{shots[0], small, 640, 480}, {shots[1], 1.f, 1920, 1080}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.width);
        EXPECT_NE(averageColour(v.picture, v.width - 1, v.height - 1, 1, 1).r, -1)
            << "the picture is the window's size";
        // The last row's two buttons stand out from the panel below them.
        const int rowTop = at(458, v.scale), rowHeight = at(34, v.scale);
        const Pixel panel = averageColour(v.picture, at(260, v.scale), at(504, v.scale),
                                          at(180, v.scale), at(14, v.scale));
        for (int left : {260, 360}) {
            const Pixel button = averageColour(v.picture, at(left, v.scale), rowTop,
                                               at(80, v.scale), rowHeight);
            EXPECT_GT(std::abs(brightness(button) - brightness(panel)), 60) << left;
        }
        // The footer line under the panel is drawn inside the picture.
        const Pixel footer = averageColour(v.picture, at(50, v.scale), at(536, v.scale),
                                           at(250, v.scale), at(18, v.scale));
        const Pixel belowFooter = averageColour(v.picture, at(50, v.scale), at(570, v.scale),
                                                at(250, v.scale), at(20, v.scale));
        EXPECT_GT(brightness(footer), brightness(belowFooter) + 10);
    }
}
