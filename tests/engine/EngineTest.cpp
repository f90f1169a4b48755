// The real program in a copy of the game folder under the virtual display:
// start-up and shutdown lines, the main menu over the game with the mouse
// pointer, quitting from the menu, full-screen start.
#include "ReplayScript.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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
