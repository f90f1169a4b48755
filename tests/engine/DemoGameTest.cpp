// The demo game as it ships, played from replays written frame by frame
// under the virtual display: the title screen, the first gem, falling off
// the world's edge, flying up and landing, saving, moving and loading, and
// quitting. The script reports what happens on the console; the pictures
// F12 takes of the title, the village and the HUD are kept in the build
// folder.
#include "ReplayScript.h"
#include "TestSupport.h"
#include "engine/SavedWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

using namespace testsupport;

namespace {

struct Position {
    float x = NAN, y = NAN, z = NAN;
};

// The numbers after the first or the last console line holding the text.
Position positionAt(const std::string& out, const std::string& text, size_t at) {
    Position p;
    if (at == std::string::npos) return p;
    std::istringstream line(out.substr(at + text.size(), out.find('\n', at) - at - text.size()));
    line >> p.x >> p.y >> p.z;
    return p;
}

Position firstPosition(const std::string& out, const std::string& text) {
    return positionAt(out, text, out.find(text));
}

Position lastPosition(const std::string& out, const std::string& text) {
    return positionAt(out, text, out.rfind(text));
}

size_t count(const std::string& out, const std::string& text) {
    size_t n = 0;
    for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
    return n;
}




// Where the script starts the player, and the paving's top there.
const float START_X = -445.f, START_Z = -255.f, GROUND_Y = 180.f;

// Every half second of play the script prints where the player is.
const std::string kTrace = R"(
local tracedLoop = lua_loop
local traceFrame = 0
function lua_loop()
  tracedLoop()
  traceFrame = traceFrame + 1
  if traceFrame % 15 == 0 then
    local x, y, z = getPlayerPosition()
    print("trace " .. traceFrame .. ": " .. x .. " " .. y .. " " .. z)
  end
end
)";

TEST(DemoGame, NewcomersFirstMinutes) {
    GameFolder dir(GameFolder::demo);
    writeFile(dir.file("world.lua"), readFile(dir.file("world.lua")) + kTrace);
    // Frames of 1/20 s, timed in seconds of play.
    ReplayScript session(50000);
    auto frames = [](double seconds) { return static_cast<int>(seconds * 20); };
    // Space leaves the title; walking north takes the gem in front. A
    // quarter turn to the west with the mouse, then on until the edge: the
    // fall ends back at the start. Looking north again over the village.
    // Pictures (F12) of the title, the HUD after the gem and the village.
    session.wait(frames(1)).keys("F12");
    session.hold("space", frames(0.2)).wait(frames(1));
    session.hold("e", frames(1.2)).wait(frames(0.5)).keys("F12");
    session.move(220, 300).wait(frames(0.2));
    session.hold("e", frames(5.2));
    session.move(580, 300).wait(frames(2)).keys("F12");
    // Fly up, then walk again: the player lands where it took off.
    session.hold("g", frames(0.2)).wait(frames(0.2));
    session.hold("space", frames(1.5));
    session.hold("g", frames(0.2)).wait(frames(2.5));
    // Save on the ground, walk on, load: back where it was saved, standing.
    session.hold("k", frames(0.2)).wait(frames(0.2));
    session.hold("e", frames(1));
    session.hold("j", frames(0.2)).wait(frames(1.5));
    session.hold("k", frames(0.2)).wait(frames(0.2));
    // The menu's Q ends the game normally.
    session.keys("Escape q").wait(frames(1));
    const RunResult r = session.play(dir.path(), 300);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    const std::string& out = r.out;
    ASSERT_NE(out.find("lua print: Blockscape demo: 8 gems to find"), std::string::npos) << out;
    ASSERT_NE(out.find("lua print: Gem taken, score 100"), std::string::npos) << out;
    ASSERT_EQ(count(out, "lua print: Back at the start"), 1u) << out;

    const std::vector<std::string> shots = screenshotsTaken(dir.path());
    ASSERT_EQ(shots.size(), 3u) << out;
    keepPicture(shots[0], "demo-title.png");
    keepPicture(shots[1], "demo-hud.png");
    keepPicture(shots[2], "demo-village.png");

    const Position takeOff = lastPosition(out, "lua print: Movement 2 at ");
    EXPECT_NEAR(takeOff.x, START_X, 20.f) << out;
    EXPECT_NEAR(takeOff.z, START_Z, 20.f);
    const Position high = lastPosition(out, "lua print: Movement 0 at ");
    EXPECT_GT(high.y, GROUND_Y + 40.f) << "flying climbed";
    EXPECT_LT(high.y, GROUND_Y + 200.f) << "at a steady pace";

    ASSERT_EQ(count(out, "lua print: Saved at "), 2u) << out;
    const Position saved = firstPosition(out, "lua print: Saved at ");
    EXPECT_NEAR(saved.x, takeOff.x, 1.f) << "landed where it took off";
    EXPECT_NEAR(saved.z, takeOff.z, 1.f) << "landed where it took off";
    EXPECT_GE(saved.y, GROUND_Y);
    EXPECT_LT(saved.y, GROUND_Y + 5.f) << "landed on the paving";
    EXPECT_NE(out.find("Saving game into file savegame.sav"), std::string::npos);

    const Position loaded = lastPosition(out, "lua print: Loaded at ");
    EXPECT_FLOAT_EQ(loaded.x, saved.x);
    EXPECT_FLOAT_EQ(loaded.y, saved.y);
    EXPECT_FLOAT_EQ(loaded.z, saved.z) << out;
    const Position later = lastPosition(out, "lua print: Saved at ");
    EXPECT_NEAR(later.y, saved.y, 0.01f) << "standing on the ground after the load";
}

// The ferry carries whoever stands on it across the river (taking the gem
// over the water on the way), and B, the arrows and Space build a box.
TEST(DemoGame, FerryCarriesThePlayerAndTheBuildKeyMakesCubes) {
    GameFolder dir(GameFolder::demo);
    // Once the game runs and the box is built (after its first seconds), put
    // the player on the raft while it rests at the west bank (the first
    // moments of its 16-second round trip).
    const std::string onFerry = R"(
local demoLoop = lua_loop
local placedAt = nil
local reported = false
function lua_loop()
  demoLoop()
  if getPlayerMovementType() == 0 and placedAt == nil and getTime() > 3000 and getTime() % 16000 < 300 then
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
    writeFile(dir.file("world.lua"), readFile(dir.file("world.lua")) + onFerry + kTrace);

    // Build first, on the village terrace; then wait for the ferry's ride.
    // Frames of 1/10 s, as on a slow machine: the ride is long.
    ReplayScript session(100000);
    session.wait(3).hold("space", 2).wait(10);
    session.hold("b", 2).wait(5).hold("Up", 2).hold("space", 2).wait(5);
    session.waitSeconds(24);
    const RunResult r = session.play(dir.path(), 300);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    const std::string& out = r.out;
    ASSERT_NE(out.find("lua print: Built cubes "), std::string::npos) << out;
    const std::string built = out.substr(out.find("lua print: Built cubes "));
    EXPECT_NE(built.find(", solid 1\n"), std::string::npos) << built;

    ASSERT_NE(out.find("lua print: On the ferry"), std::string::npos) << out;
    ASSERT_NE(out.find("lua print: Ferry ride to "), std::string::npos) << out;
    const Position ride = lastPosition(out, "lua print: Ferry ride to ");
    EXPECT_GT(ride.x, 60.f) << "carried east across the river\n" << out;
    EXPECT_NEAR(ride.z, -35.f, 1.f);
    EXPECT_NEAR(ride.y, 10.f, 1.f) << "standing on the deck, not in the water";
    EXPECT_NE(out.find("lua print: Gem taken, score 100"), std::string::npos)
        << "the gem over the river is on the ferry's way";
}

// Taking the last gem shows the win screen; N starts a new game.
TEST(DemoGame, LastGemShowsTheWinScreen) {
    GameFolder dir(GameFolder::demo);
    // Seven gems already found when the game starts.
    const std::string sevenFound = R"(
local demoNewGame = lua_loop
local given = false
local qFrames = 0
function lua_loop()
  demoNewGame()
  if not given and getPlayerMovementType() == 0 then
    given = true
    setGlobalVar("gems taken", 7)
  end
  if getKey("q") == 1 then qFrames = qFrames + 1 end
  if qFrames == 5 then print("Still running with Q held") end
end
)";
    writeFile(dir.file("world.lua"), readFile(dir.file("world.lua")) + sevenFound);
    // The win screen's picture (F12), then Q quits while still held.
    ReplayScript session(50000);
    session.wait(5).hold("space", 4).wait(20);
    session.hold("e", 24).wait(30).keys("F12").down("q").wait(20);
    const RunResult r = session.play(dir.path());
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_NE(r.out.find("lua print: All gems found, score 100"), std::string::npos) << r.out;
    const std::vector<std::string> shots = screenshotsTaken(dir.path());
    ASSERT_EQ(shots.size(), 1u) << r.out;
    keepPicture(shots[0], "demo-win.png");
    // The win picture fills the window: no sky above, a dark blue frame.
    const Pixel corner = averageColour(shots[0], 0, 0, 40, 40);
    EXPECT_LT(corner.r + corner.g + corner.b, 200);
    // Q on the win screen quits: nothing runs after it.
    EXPECT_EQ(r.out.find("Still running with Q held"), std::string::npos) << r.out;
}

}  // namespace

// The world the player changes is kept: three cubes dug at the crosshair
// (X), a turn, two cubes placed (R), K, quit; a new start, J. The world's
// regions are then those saved before the quit (read from the two saves'
// companions), and the dug cubes are still gone.
TEST(DemoGame, DugAndPlacedCubesComeBackWithTheSavedGame) {
    GameFolder dir(GameFolder::demo);
    const std::string demo = readFile(dir.file("world.lua"));
    ReplayScript first(50000);
    first.wait(20).hold("space", 4).wait(30);
    for (int i = 0; i < 3; ++i) first.hold("x", 3).wait(6);
    first.move(300, 300).wait(10);
    for (int i = 0; i < 2; ++i) first.hold("r", 3).wait(6);
    first.hold("k", 3).wait(10).keys("Escape q").wait(10);
    const RunResult r1 = first.play(dir.path(), 300);
    ASSERT_EQ(r1.exitStatus, 0) << r1.err;
    ASSERT_EQ(count(r1.out, "lua print: Dug cube "), 3u) << r1.out;
    ASSERT_EQ(count(r1.out, "lua print: Placed cube "), 2u) << r1.out;
    ASSERT_EQ(count(r1.out, "lua print: Saved at "), 1u) << r1.out;
    const std::string savedWorld = readFile(dir.file("savegame.sav.world"));
    ASSERT_FALSE(savedWorld.empty());

    // The cubes dug and placed, as Lua tables for the second run.
    std::string cubes = "dugCubes = {", placed = "placedCubes = {";
    for (const char* what : {"lua print: Dug cube ", "lua print: Placed cube "}) {
        std::string& list = std::string(what).find("Dug") != std::string::npos ? cubes : placed;
        for (size_t at = r1.out.find(what); at != std::string::npos; at = r1.out.find(what, at + 1)) {
            std::istringstream line(r1.out.substr(at + std::strlen(what), 40));
            int x, y, z;
            line >> x >> y >> z;
            list += "{" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z) + "},";
        }
    }
    // After J: the cubes read back and the world saved again for comparison.
    writeFile(dir.file("world.lua"), demo + cubes + "}\n" + placed + "}\n" + R"(
local demoLoop = lua_loop
local sinceLoad = 0
function lua_loop()
  demoLoop()
  if sinceLoad == 0 and getKey("j") == 1 then sinceLoad = 1 end
  if sinceLoad >= 1 then sinceLoad = sinceLoad + 1 end
  if sinceLoad == 10 then
    for i = 1, #dugCubes do
      local c = dugCubes[i]
      print("dug after load " .. getCube(c[1], c[2], c[3]))
    end
    for i = 1, #placedCubes do
      local c = placedCubes[i]
      print("placed after load " .. getCube(c[1], c[2], c[3]))
    end
    saveGame("check.sav")
  end
end
)");
    ReplayScript second(50000);
    second.wait(20).hold("space", 4).wait(30).hold("j", 3).wait(20).keys("Escape q").wait(10);
    const RunResult r2 = second.play(dir.path(), 300);
    ASSERT_EQ(r2.exitStatus, 0) << r2.err;
    EXPECT_NE(r2.out.find("lua print: Loaded at "), std::string::npos) << r2.out;
    EXPECT_EQ(r2.out.find("World changes"), std::string::npos) << r2.out;
    // A dug cube stays gone unless a placed one filled it again.
    std::vector<std::string> dugAfter, placedAfter;
    for (size_t at = r2.out.find("lua print: dug after load "); at != std::string::npos;
         at = r2.out.find("lua print: dug after load ", at + 1))
        dugAfter.push_back(r2.out.substr(at + 26, r2.out.find('\n', at) - at - 26));
    for (size_t at = r2.out.find("lua print: placed after load "); at != std::string::npos;
         at = r2.out.find("lua print: placed after load ", at + 1))
        placedAfter.push_back(r2.out.substr(at + 29, r2.out.find('\n', at) - at - 29));
    ASSERT_EQ(dugAfter.size(), 3u) << r2.out;
    ASSERT_EQ(placedAfter.size(), 2u) << r2.out;
    for (const std::string& p : placedAfter) EXPECT_EQ(p, "6");
    int gone = 0;
    for (const std::string& d : dugAfter) gone += d == "-1";
    EXPECT_GE(gone, 2) << "the placed cubes went elsewhere after the turn";

    // The regions after J are those saved before the quit.
    SavedWorldContents before, after;
    const std::string checkWorld = readFile(dir.file("check.sav.world"));
    ASSERT_EQ(SavedWorld::parse(reinterpret_cast<const unsigned char*>(savedWorld.data()),
                                savedWorld.size(), before), "");
    ASSERT_EQ(SavedWorld::parse(reinterpret_cast<const unsigned char*>(checkWorld.data()),
                                checkWorld.size(), after), "");
    ASSERT_EQ(after.regions.size(), before.regions.size());
    int changedRegions = 0;
    for (size_t i = 0; i < before.regions.size(); ++i) {
        const SavedRegion& a = before.regions[i];
        const SavedRegion& b = after.regions[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(a.index, b.index);
        EXPECT_EQ(a.hasZones, b.hasZones);
        changedRegions += a.hasZones ? 1 : 0;
        ASSERT_EQ(a.zones.size(), b.zones.size());
        for (size_t k = 0; k < a.zones.size(); ++k) {
            EXPECT_EQ(a.zones[k].id, b.zones[k].id);
            EXPECT_EQ(a.zones[k].position, b.zones[k].position);
            EXPECT_EQ(a.zones[k].size, b.zones[k].size);
        }
        ASSERT_EQ(a.objects.size(), b.objects.size());
        for (size_t k = 0; k < a.objects.size(); ++k) {
            EXPECT_EQ(a.objects[k].id, b.objects[k].id);
            EXPECT_EQ(a.objects[k].position, b.objects[k].position);
            // The ferry's variable follows the clock; a gem's is its height.
            if (a.objects[k].id == 0) {
                EXPECT_EQ(a.objects[k].localVariable1, b.objects[k].localVariable1);
            }
        }
    }
    EXPECT_GE(changedRegions, 1);
}
