// The demo game as it ships, played through the keyboard and mouse under
// the virtual display: the title screen, the first gem, falling off the
// world's edge, flying up and landing, saving, moving and loading, and
// quitting. The script reports what happens on the console; screenshots of
// the title, the village and the HUD are kept in the build folder.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <sstream>
#include <thread>

using namespace testsupport;

namespace {

struct Position {
    float x = NAN, y = NAN, z = NAN;
};

// The numbers after the last console line starting with the text.
Position lastPosition(const std::string& out, const std::string& text) {
    Position p;
    const size_t at = out.rfind(text);
    if (at == std::string::npos) return p;
    std::istringstream line(out.substr(at + text.size(), out.find('\n', at) - at - text.size()));
    line >> p.x >> p.y >> p.z;
    return p;
}

size_t count(const std::string& out, const std::string& text) {
    size_t n = 0;
    for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
    return n;
}

// Waits until the console shows the text more often than `before`.
bool waitForNew(GameProcess& game, const std::string& text, size_t before, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (std::chrono::steady_clock::now() < deadline) {
        if (count(game.output(), text) > before) return true;
        if (!game.running()) return false;
        pause(50);
    }
    return false;
}

// The script reads held keys once a frame: hold the key over a few frames,
// even when a busy machine draws only a few frames a second.
int press(unsigned long win, const std::string& key) {
    const int down = sendToWindow(win, "keydown " + key);
    pause(800);
    return down | sendToWindow(win, "keyup " + key);
}

void keepPicture(unsigned long win, const std::string& name) {
    ASSERT_TRUE(windowScreenshot(win, BLOCKSCAPE_GAME_DIR "/../" + name));
}

// Where the script starts the player, and the paving's top there.
const float START_X = -445.f, START_Z = -255.f, GROUND_Y = 180.f;

TEST(DemoGame, NewcomersFirstMinutes) {
    GameFolder dir(GameFolder::demo);
    GameProcess game(dir.path());
    const unsigned long win = game.waitUntilPlaying(180, 2500);
    ASSERT_NE(win, 0u);
    ASSERT_TRUE(game.waitForOutput("lua print: Blockscape demo: 8 gems to find", 30));
    keepPicture(win, "demo-title.png");

    // Space leaves the title; walking north takes the gem in front.
    ASSERT_EQ(press(win, "space"), 0);
    pause(1000);
    ASSERT_EQ(sendToWindow(win, "keydown e"), 0);
    const bool gem = waitForNew(game, "lua print: Gem taken, score 100", 0, 20);
    sendToWindow(win, "keyup e");
    ASSERT_TRUE(gem) << game.output();
    pause(800);
    keepPicture(win, "demo-hud.png");

    // A quarter turn to the west with the mouse, then on until the edge:
    // the fall ends back at the start.
    ASSERT_EQ(sendToWindow(win, "mousemove --window " + std::to_string(win) + " 220 300"), 0);
    pause(500);
    ASSERT_EQ(sendToWindow(win, "keydown e"), 0);
    const bool fell = waitForNew(game, "lua print: Back at the start", 0, 40);
    sendToWindow(win, "keyup e");
    ASSERT_TRUE(fell) << game.output();
    // Looking north again over the village.
    ASSERT_EQ(sendToWindow(win, "mousemove --window " + std::to_string(win) + " 580 300"), 0);
    pause(2000);
    keepPicture(win, "demo-village.png");

    // Fly up, then walk again: the player lands where it took off.
    size_t movements = count(game.output(), "lua print: Movement ");
    ASSERT_EQ(press(win, "g"), 0);
    ASSERT_TRUE(waitForNew(game, "lua print: Movement 2 at ", 0, 10)) << game.output();
    // Back at the start, give or take the few frames of walking between the
    // script's reset and the key release reaching the game.
    const Position takeOff = lastPosition(game.output(), "lua print: Movement 2 at ");
    EXPECT_NEAR(takeOff.x, START_X, 20.f);
    EXPECT_NEAR(takeOff.z, START_Z, 20.f);
    ASSERT_EQ(sendToWindow(win, "keydown space"), 0);
    pause(1500);
    sendToWindow(win, "keyup space");
    movements = count(game.output(), "lua print: Movement 0 at ");
    ASSERT_EQ(press(win, "g"), 0);
    ASSERT_TRUE(waitForNew(game, "lua print: Movement 0 at ", movements, 10));
    const Position high = lastPosition(game.output(), "lua print: Movement 0 at ");
    EXPECT_GT(high.y, GROUND_Y + 40.f) << "flying climbed";
    EXPECT_LT(high.y, GROUND_Y + 200.f) << "at a steady pace";
    pause(2500);

    // Save on the ground, walk on, load: back where it was saved, standing.
    ASSERT_EQ(press(win, "k"), 0);
    ASSERT_TRUE(waitForNew(game, "lua print: Saved at ", 0, 10));
    const Position saved = lastPosition(game.output(), "lua print: Saved at ");
    EXPECT_NEAR(saved.x, takeOff.x, 1.f) << "landed where it took off";
    EXPECT_NEAR(saved.z, takeOff.z, 1.f) << "landed where it took off";
    EXPECT_GE(saved.y, GROUND_Y);
    EXPECT_LT(saved.y, GROUND_Y + 5.f) << "landed on the paving";
    EXPECT_TRUE(game.waitForOutput("Saving game into file savegame.sav", 10));

    ASSERT_EQ(sendToWindow(win, "keydown e"), 0);
    pause(1000);
    sendToWindow(win, "keyup e");
    ASSERT_EQ(press(win, "j"), 0);
    ASSERT_TRUE(waitForNew(game, "lua print: Loaded at ", 0, 10)) << game.output();
    const Position loaded = lastPosition(game.output(), "lua print: Loaded at ");
    EXPECT_FLOAT_EQ(loaded.x, saved.x);
    EXPECT_FLOAT_EQ(loaded.y, saved.y);
    EXPECT_FLOAT_EQ(loaded.z, saved.z) << game.output();
    pause(1500);
    ASSERT_EQ(press(win, "k"), 0);
    ASSERT_TRUE(waitForNew(game, "lua print: Saved at ", 1, 10));
    const Position later = lastPosition(game.output(), "lua print: Saved at ");
    EXPECT_NEAR(later.y, saved.y, 0.01f) << "standing on the ground after the load";

    // The menu's Q ends the game normally.
    ASSERT_EQ(sendToWindow(win, "key Escape"), 0);
    pause(800);
    const RunResult r = game.quitFromMenu();
    EXPECT_EQ(r.exitStatus, 0) << r.err;
}

// The ferry carries whoever stands on it across the river (taking the gem
// over the water on the way), and B, the arrows and Space build a box.
TEST(DemoGame, FerryCarriesThePlayerAndTheBuildKeyMakesCubes) {
    GameFolder dir(GameFolder::demo);
    // Once the game runs, put the player on the raft while it rests at the
    // west bank (the first moments of its 16-second round trip).
    const std::string onFerry = R"(
local demoLoop = lua_loop
local placedAt = nil
local reported = false
function lua_loop()
  demoLoop()
  if getPlayerMovementType() == 0 and placedAt == nil and getTime() % 16000 < 300 then
    setPlayerPosition(5, 12, -35)
    placedAt = getTime()
    print("On the ferry")
  end
  if placedAt ~= nil and not reported and getTime() > placedAt + 6000 then
    reported = true
    local x, y, z = getPlayerPosition()
    print("Ferry ride to " .. x .. " " .. y .. " " .. z)
  end
end
)";
    writeFile(dir.file("world.lua"), readFile(dir.file("world.lua")) + onFerry);
    GameProcess game(dir.path());
    const unsigned long win = game.waitUntilPlaying(180, 1500);
    ASSERT_NE(win, 0u);

    // Build first, on the village terrace.
    ASSERT_EQ(press(win, "space"), 0);
    pause(1000);
    ASSERT_EQ(press(win, "b"), 0);
    pause(500);
    ASSERT_EQ(press(win, "Up"), 0);
    ASSERT_EQ(press(win, "space"), 0);
    ASSERT_TRUE(waitForNew(game, "lua print: Built cubes ", 0, 15)) << game.output();
    const std::string out = game.output();
    const std::string built = out.substr(out.find("lua print: Built cubes "));
    EXPECT_NE(built.find(", solid 1\n"), std::string::npos) << built;

    ASSERT_TRUE(waitForNew(game, "lua print: On the ferry", 0, 30)) << game.output();
    ASSERT_TRUE(waitForNew(game, "lua print: Ferry ride to ", 0, 30)) << game.output();
    const Position ride = lastPosition(game.output(), "lua print: Ferry ride to ");
    EXPECT_GT(ride.x, 60.f) << "carried east across the river";
    EXPECT_NEAR(ride.z, -35.f, 1.f);
    EXPECT_NEAR(ride.y, 10.f, 1.f) << "standing on the deck, not in the water";
    EXPECT_NE(game.output().find("lua print: Gem taken, score 100"), std::string::npos)
        << "the gem over the river is on the ferry's way";

    ASSERT_EQ(sendToWindow(win, "key Escape"), 0);
    pause(800);
    EXPECT_EQ(game.quitFromMenu().exitStatus, 0);
}

// Taking the last gem shows the win screen; N starts a new game.
TEST(DemoGame, LastGemShowsTheWinScreen) {
    GameFolder dir(GameFolder::demo);
    // Seven gems already found when the game starts.
    const std::string sevenFound = R"(
local demoNewGame = lua_loop
local given = false
function lua_loop()
  demoNewGame()
  if not given and getPlayerMovementType() == 0 then
    given = true
    setGlobalVar("gems taken", 7)
  end
end
)";
    writeFile(dir.file("world.lua"), readFile(dir.file("world.lua")) + sevenFound);
    GameProcess game(dir.path());
    const unsigned long win = game.waitUntilPlaying(180, 1500);
    ASSERT_NE(win, 0u);
    ASSERT_EQ(press(win, "space"), 0);
    pause(1000);
    ASSERT_EQ(sendToWindow(win, "keydown e"), 0);
    const bool won = waitForNew(game, "lua print: All gems found, score 100", 0, 20);
    sendToWindow(win, "keyup e");
    ASSERT_TRUE(won) << game.output();
    pause(1500);
    keepPicture(win, "demo-win.png");
    const std::string shot = dir.file("win.png");
    ASSERT_TRUE(windowScreenshot(win, shot));
    // The win picture fills the window: no sky above, a dark blue frame.
    const Pixel corner = averageColour(shot, 0, 0, 40, 40);
    EXPECT_LT(corner.r + corner.g + corner.b, 200);

    // The game ends while the key is still down.
    ASSERT_EQ(sendToWindow(win, "keydown q"), 0);
    EXPECT_EQ(game.wait(30).exitStatus, 0) << "Q on the win screen quits";
}

}  // namespace
