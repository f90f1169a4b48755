// The script functions and custom objects in the real program: a game
// folder whose world.lua is a test script, run under the display of the
// test environment, with the console read back.
#include "world/IndexedWorld.h"
#include "ReplayScript.h"
#include "TestSupport.h"
#include "XMLSimple.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

std::string testScript(const std::string& name) {
    return readFile(std::string(BLOCKSCAPE_TEST_SOURCE_DIR) + "/script/lua/" + name);
}

// A copy of the game folder running `script` as its game script.
struct GameRun {
    explicit GameRun(const std::string& script) {
        copyGameFolder(dir.path());
        writeFile(dir.file("world.lua"), script);
    }
    RunResult run(double timeoutSeconds = 120) {
        GameProcess game(dir.path());
        return game.wait(timeoutSeconds);
    }
    // Replaces the world file by one holding only custom objects.
    void writeWorldWithObjects(const std::vector<std::pair<Vector3f, int32_t>>& objects) {
        XMLSimple config;
        config.load(dir.file("config.xml"));
        IndexedWorld world(static_cast<float>(config.getDouble("size_one_cube")),
                           config.getInt("size_one_region"));
        for (const auto& o : objects) world.addObject(o.first, o.second);
        world.saveWorldTo(dir.file("world.dat"));
    }
    TempDir dir;
};

// The values the script printed, in order ("lua print: " lines).
std::vector<std::string> printedLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    std::string line;
    const std::string prefix = "lua print: ";
    while (std::getline(in, line))
        if (line.compare(0, prefix.size(), prefix) == 0) lines.push_back(line.substr(prefix.size()));
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += (s.empty() ? "" : " ") + l;
    return s;
}

bool hasDisplay() { return std::getenv("DISPLAY") != nullptr; }

}  // namespace

class ScriptEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!hasDisplay()) GTEST_SKIP() << "needs an X display";
    }
};

TEST_F(ScriptEngineTest, ScriptCallingEveryFunctionRunsAndQuitsCleanly) {
    GameRun game(testScript("all_functions.lua"));
    RunResult r = game.run();
    EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
    std::vector<std::string> printed = printedLines(r.out);
    EXPECT_EQ(joined(printed), "frames run all done") << r.out << r.err;
}

// Two objects of type 1 near the start; the player goes far away at frame
// 20 and comes back at frame 40; the game ends at frame 60.
TEST_F(ScriptEngineTest, CustomObjectTypesLoadAndUnloadWithTheirObjects) {
    GameRun game(R"(
frame = 0
function lua_getNbObjects() return 2 end
function lua_onInitGame() setPlayerMovementNone() end
function lua_onUninitGame() print("uninit") end
function lua_load_1() print("load") end
function lua_manage_1()
  local x, y, z = getCurrentObjectPosition()
  print(x)
end
function lua_draw_1() print("draw") end
function lua_unload_1() print("unload") end
function lua_loop()
  frame = frame + 1
  print("frame")
  if frame == 20 then setPlayerPosition(100000, 0, 100000) end
  if frame == 40 then setPlayerPosition(0, 0, 0) end
  if frame == 60 then quitGame() end
  clearBackground()
  draw3DWorld()
  draw2DWorld()
end
)");
    game.writeWorldWithObjects({{Vector3f(20.f, 5.f, 20.f), 1}, {Vector3f(41.f, 5.f, 20.f), 1}});
    RunResult r = game.run();
    ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;

    // Split the calls into frames: what happened before each "frame" line
    // belongs to that frame's update, the rest to its drawing.
    std::vector<std::string> frames;
    std::string current;
    for (const std::string& line : printedLines(r.out)) {
        if (line == "frame") {
            frames.push_back(current);
            current.clear();
        }
        current += (current.empty() ? "" : " ") + line;
    }
    frames.push_back(current);  // the last frame's drawing and the shutdown
    ASSERT_EQ(frames.size(), 61u);

    auto expectFrame = [&](size_t i, const std::string& expected) {
        EXPECT_EQ(frames[i], expected) << "frame boundary " << i;
    };
    expectFrame(0, "load 20 41");
    for (size_t i = 1; i < 20; ++i) expectFrame(i, "frame draw draw 20 41");
    expectFrame(20, "frame unload");         // frame 20 moved away before drawing
    for (size_t i = 21; i < 40; ++i) expectFrame(i, "frame");
    expectFrame(40, "frame load draw draw 20 41");  // drawn again, then managed
    for (size_t i = 41; i < 60; ++i) expectFrame(i, "frame draw draw 20 41");
    expectFrame(60, "frame draw draw uninit unload");
}

// An object walks two units a frame toward -X across the border of its
// region (at x = 160) into the region before it, which holds another
// object. The walking object is managed last in every update, so it is the
// current object when the script's frame runs, also after the crossing:
// the script reads its position from its new record.
TEST_F(ScriptEngineTest, TheCurrentObjectFollowsItAcrossARegionBorder) {
    GameRun game(R"(
frame = 0
function lua_getNbObjects() return 2 end
function lua_onInitGame() setPlayerMovementNone() setPlayerPosition(150, 5, 20) end
function lua_onUninitGame() end
function lua_load_0() end function lua_manage_0() end
function lua_draw_0() end function lua_unload_0() end
function lua_load_1() end
function lua_manage_1()
  local x, y, z = getCurrentObjectPosition()
  setCurrentObjectPosition(x - 2, y, z)
end
function lua_draw_1() end function lua_unload_1() end
function lua_loop()
  frame = frame + 1
  local x, y, z = getCurrentObjectPosition()
  print(x)
  if frame == 20 then quitGame() end
  clearBackground()
  draw3DWorld()
  draw2DWorld()
end
)");
    game.writeWorldWithObjects({{Vector3f(150.f, 5.f, 20.f), 0}, {Vector3f(170.f, 5.f, 20.f), 1}});
    RunResult r = game.run();
    ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;
    const std::vector<std::string> printed = printedLines(r.out);
    std::vector<std::string> expected;
    for (int x = 168; x >= 130; x -= 2) expected.push_back(std::to_string(x));
    EXPECT_EQ(joined(printed), joined(expected)) << r.out;
}

// Sprites and text placed as far as a number can say, also beyond the
// 32-bit range, land off the screen: the corners and glyph positions are
// worked out without overflow (the sanitized build ends at the first
// overflow), and the game runs on. Each call prints its number after it.
TEST_F(ScriptEngineTest, HugeScreenCoordinatesDrawOffTheScreenAndTheGameRunsOn) {
    const char* const calls[] = {
        "draw2DSprite(s, 2^31, 2^31)",
        "draw2DSprite(s, 2^31 - 1, 2^31 - 1)",
        "draw2DSprite(s, -2^31, -2^31)",
        "draw2DSprite(s, -2^31 - 1, 2^31 - 100)",
        "draw2DSprite(s, 1e300, -1e300)",
        "draw2DSprite(s, -1e300, 0/0)",
        "drawText('Wide text', 2^31 - 1, 2^31 - 1)",
        "drawText(rep('W ', 5000), 2^31 - 1000, 0)",
        "drawText('two\\nlines', -2^31, 2^31 - 1)",
        "drawText('far', 1e300, -1e300)",
        "drawText('nan', 0/0, -1/0)",
        "drawTextCenter(rep('W', 100000))",
    };
    std::string body;
    int n = 0;
    for (const char* call : calls) body += std::string("  ") + call + " print(" + std::to_string(++n) + ")\n";
    GameRun game(starterWorldCallbacks() +
                 "frame = 0\n"
                 // The script runs without the string library: a text
                 // repeated n times by doubling.
                 "function rep(s, n)\n"
                 "  local r = ''\n"
                 "  while n > 0 do\n"
                 "    if n % 2 == 1 then r = r .. s end\n"
                 "    s = s .. s\n"
                 "    n = (n - n % 2) / 2\n"
                 "  end\n"
                 "  return r\n"
                 "end\n"
                 "function lua_loop()\n"
                 "  frame = frame + 1\n"
                 "  clearBackground()\n"
                 "  draw3DWorld()\n"
                 "  draw2DWorld()\n"
                 "  local s = load2DSprite('loading.png')\n" +
                 body +
                 "  unload2DSprite(s)\n"
                 "  if frame == 3 then quitGame() end\n"
                 "end\n");
    RunResult r = game.run();
    EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
    EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err;
    std::string expected;
    for (int frame = 0; frame < 3; ++frame)
        for (int i = 1; i <= n; ++i) expected += (expected.empty() ? "" : " ") + std::to_string(i);
    EXPECT_EQ(joined(printedLines(r.out)), expected) << r.out << r.err;
}

TEST_F(ScriptEngineTest, SavedGameRestoresPlayerCameraAndGlobals) {
    GameRun game(R"(
frame = 0
function lua_getNbObjects() return 0 end
function lua_onInitGame() end
function lua_onUninitGame() end
function lua_loop()
  frame = frame + 1
  if frame == 1 then
    setPlayerMovementNone()
    setPlayerPosition(12, 34, 56)
    setCameraAngleAndDistance(10, 20, 30)
    setGlobalVar("coins", 7)
    saveGame("test.sav")
  end
  if frame == 3 then
    setPlayerMovementWalk()
    setPlayerPosition(0, 0, 0)
    setCameraAngleAndDistance(0, 0, 30)
    setGlobalVar("coins", 1)
    setGlobalVar("other", 5)
    loadGame("test.sav")
  end
  if frame == 5 then
    local x, y, z = getPlayerPosition()
    print(x) print(y) print(z)
    print(getPlayerMovementType())
    local pitch, yaw = getCameraAngleAndDistance()
    print(pitch) print(yaw)
    print(getGlobalVar("coins")) print(getGlobalVar("other"))
    loadGame("no such file.sav")
  end
  if frame == 7 then quitGame() end
  clearBackground()
  draw3DWorld()
  draw2DWorld()
end
)");
    game.writeWorldWithObjects({});
    RunResult r = game.run();
    ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;
    EXPECT_EQ(joined(printedLines(r.out)), "12 34 56 3 10 20 7 0");
    EXPECT_EQ(readFile(game.dir.file("test.sav")).size(), 24u + 4u + 4u + 5u + 4u);
    EXPECT_NE(r.out.find("Saving game into file test.sav\n"), std::string::npos);
    EXPECT_NE(r.out.find("Loading game from file test.sav\n"), std::string::npos);
    EXPECT_EQ(r.out.find("Loading game from file no such file.sav"), std::string::npos);
}

// While the script draws a full-screen picture before the 2D pass, the
// world draws no 3D and the player stands still (no gravity).
TEST_F(ScriptEngineTest, FullScreenPictureHoldsTheWorld) {
    GameRun game(R"(
frame = 0
function lua_getNbObjects() return 0 end
function lua_onInitGame() picture = load2DSprite("loading.png") end
function lua_onUninitGame() unload2DSprite(picture) end
function lua_loop()
  frame = frame + 1
  if frame == 1 then setPlayerPosition(0, 5000, 0) end
  clearBackground()
  draw3DWorld()
  if frame <= 30 then drawSpriteFullscreenStretched(picture) end
  draw2DWorld()
  if frame == 30 or frame == 60 then
    local x, y, z = getPlayerPosition()
    if y == 5000 then print("held") else print("falling") end
  end
  if frame == 60 then quitGame() end
end
)");
    game.writeWorldWithObjects({});
    RunResult r = game.run();
    ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;
    EXPECT_EQ(joined(printedLines(r.out)), "held falling");
}

// Handles that do not name a live object, and a speed with no finite frame
// delay, are refused with a check.
TEST_F(ScriptEngineTest, StaleHandlesAndZeroAnimationSpeedAreRefused) {
    const struct {
        const char* body;
        const char* stderrPart;
    } cases[] = {
        {"local m = load3DModel('obj_player/player_frame1.obj')\n"
         "unload3DModel(m)\ndraw3DModel(m)",
         "Message: The model handle does not name a loaded model"},
        {"local s = load2DSprite('loading.png')\nunload2DSprite(s)\nunload2DSprite(s)",
         "Message: The sprite handle does not name a loaded sprite"},
        {"local s = load2DSprite('loading.png')\nstartModelAnimation(s)",
         "Message: The model handle does not name a loaded model"},
        {"local m = load3DModel('obj_player/player_frame1.obj')\nsetModelAnimationSpeed(m, 0)",
         "Message: setModelAnimationSpeed needs a speed whose frame delay"},
    };
    for (const auto& c : cases) {
        GameRun game(std::string("function lua_getNbObjects() return 0 end\n"
                                 "function lua_onInitGame() end\n"
                                 "function lua_onUninitGame() end\n"
                                 "function lua_loop()\n") +
                     c.body + "\nquitGame()\nend\n");
        game.writeWorldWithObjects({});
        RunResult r = game.run();
        EXPECT_EQ(r.exitStatus, 1) << c.body;
        EXPECT_NE(r.err.find(c.stderrPart), std::string::npos) << c.body << "\n" << r.err;
    }
}

// The starter game: saves on k, loads on j, and ends through the main menu.
TEST_F(ScriptEngineTest, StarterGameSavesAndLoadsWithItsKeys) {
    GameFolder dir;
    const RunResult r =
        ReplayScript().wait(5).keys("k").wait(5).keys("j").wait(5).keys("Escape q").wait(10).play(
            dir.path());
    EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
    const size_t saving = r.out.find("Saving game into file savegame.sav\n");
    const size_t loading = r.out.find("Loading game from file savegame.sav\n");
    EXPECT_NE(saving, std::string::npos) << r.out;
    EXPECT_NE(loading, std::string::npos) << r.out;
    EXPECT_LT(saving, loading);
    EXPECT_TRUE(fileExists(dir.file("savegame.sav")));
}

// A script starts a cube creation; the arrow, page and space keys shape and
// confirm the box, which the script then fills with cubes.
TEST_F(ScriptEngineTest, ScriptDrivenCubeCreationMakesASolidBox) {
    GameRun game(R"(
frame = 0
done = false
function lua_getNbObjects() return 2 end
function lua_onInitGame() end
function lua_onUninitGame() end
function lua_load_0() end function lua_draw_0() end function lua_unload_0() end
function lua_load_1() end function lua_draw_1() end function lua_unload_1() end
function lua_manage_0() lastManaged = getCurrentObjectPosition() end
function lua_manage_1() lastManaged = getCurrentObjectPosition() end
function lua_loop()
  frame = frame + 1
  if frame == 2 then
    print(isCollidingPoint(-5, 505, 5))
    startCubeCreation(0, 500, 0)
    print("started")
  end
  local d, sx, sy, sz, ex, ey, ez = manageCubeCreation()
  if d == 1 and not done then
    print(sx) print(sy) print(sz) print(ex) print(ey) print(ez)
    createCube(sx, sy, sz, ex, ey, ez, 0)
    print(isCollidingPoint(-5, 505, 5))
    done = true
    quitGame()
  end
  clearBackground()
  draw3DWorld()
  draw2DWorld()
end
)");
    // The box is started in the second frame.
    const RunResult r = ReplayScript().wait(3).keys("Right Up Prior space").wait(10).play(
        game.dir.path());
    ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;
    EXPECT_EQ(joined(printedLines(r.out)), "0 started 0 50 0 -1 51 1 1");
}

// The world-changing functions in the running game: the cube at the
// crosshair is picked, a cube placed against its face is picked next, and
// taken away the first one is picked again; three objects made by the
// script are each current while drawn (their variable 1 holds their own x)
// and the one managed last is current again after the drawing; one removes
// itself from its own drawing and is managed no more.
TEST_F(ScriptEngineTest, CubesArePickedPlacedAndTakenAndObjectsDrawAsThemselves) {
    GameRun game(R"(
frame = 0
function lua_getNbObjects() return 6 end
function lua_onInitGame()
  setPlayerMovementNone()
  -- A slab of 5 x 1 x 5 cubes high in the sky, the player just above it,
  -- the camera looking down at it.
  createCube(0, 100, 0, 5, 101, 5, 0)
  setPlayerPosition(25, 1012, 25)
  createObject(5, 5, 1012, 25)
  createObject(5, 25, 1012, 5)
  createObject(5, 45, 1012, 45)
  setCameraAngleAndDistance(-60, 0, 40)
end
function lua_onUninitGame() end
-- The shipped world's gems (types 0 and 1) do nothing here.
function lua_load_0() end function lua_draw_0() end function lua_unload_0() end
function lua_load_1() end function lua_draw_1() end function lua_unload_1() end
function lua_manage_0() lastManaged = getCurrentObjectPosition() end
function lua_manage_1() lastManaged = getCurrentObjectPosition() end
function lua_load_5() end
function lua_unload_5() end
function lua_manage_5()
  local x = getCurrentObjectPosition()
  setObjectLocalVariable1(x)
  lastManaged = x
  addToGlobalVar("managed", 1)
end
function lua_draw_5()
  local x = getCurrentObjectPosition()
  if getObjectLocalVariable1() == x then addToGlobalVar("ownDraw", 1)
  else addToGlobalVar("otherDraw", 1) end
  if frame == 5 and getObjectLocalVariable2() == 0 and getGlobalVar("removed") == 0 then
    setObjectLocalVariable2(1)
    setGlobalVar("removed", x)
    removeCurrentObject()
  end
end
function lua_loop()
  frame = frame + 1
  clearBackground()
  draw3DWorld()
  draw2DWorld()
  if getCurrentObjectPosition() ~= lastManaged then addToGlobalVar("notRestored", 1) end
  if frame == 4 then
    local x, y, z, nx, ny, nz = pickCube()
    if x == nil then print("no pick") quitGame() return end
    print("pick " .. getCube(x, y, z) .. " y " .. y .. " normal " .. nx .. " " .. ny .. " " .. nz)
    px, py, pz = x, y, z
    qx, qy, qz = x + nx, y + ny, z + nz
    createCube(qx, qy, qz, qx + 1, qy + 1, qz + 1, 0)
    print("placed " .. getCube(qx, qy, qz))
  end
  if frame == 6 then
    local x, y, z = pickCube()
    if x == qx and y == qy and z == qz then print("picks the placed cube") end
    removeCubes(qx, qy, qz, qx + 1, qy + 1, qz + 1)
    print("taken " .. getCube(qx, qy, qz))
    setGlobalVar("managed", 0)
  end
  if frame == 8 then
    local x, y, z = pickCube()
    if x == px and y == py and z == pz then print("picks the first cube again") end
    -- Two objects left, managed once a frame each.
    print("managed " .. getGlobalVar("managed"))
    print("own " .. getGlobalVar("ownDraw") .. " other " .. getGlobalVar("otherDraw") ..
          " notRestored " .. getGlobalVar("notRestored"))
    quitGame()
  end
end
)");
    RunResult r = game.run();
    ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;
    const std::vector<std::string> printed = printedLines(r.out);
    ASSERT_EQ(printed.size(), 7u) << r.out;
    EXPECT_EQ(printed[0], "pick 0 y 100 normal 0 1 0");
    EXPECT_EQ(printed[1], "placed 0");
    EXPECT_EQ(printed[2], "picks the placed cube");
    EXPECT_EQ(printed[3], "taken -1");
    EXPECT_EQ(printed[4], "picks the first cube again");
    EXPECT_EQ(printed[5], "managed 4");
    // Three objects drawn in frames 1 to 5, two in frames 6 to 8 (frame 8's
    // drawing happens before the line is printed): each draw saw its own.
    EXPECT_EQ(printed[6], "own 21 other 0 notRestored 0");
}
