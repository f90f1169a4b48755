// The view distance reaches the world update: the custom object pass steps
// the objects of every region within the view distance from the first
// frame, and a change in the options menu widens it at once, whether or
// not the script draws the 3D world.
#include "ReplayScript.h"
#include "TestSupport.h"

#include "world/IndexedWorld.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace testsupport;

namespace {

// One object of type 0 in the middle of each region along +x, from the
// region of the origin to 15 regions away (regions of 16 cubes of 10).
void writeRowOfObjects(const std::string& worldFile) {
    static IndexedWorld* world = new IndexedWorld(10.f, 16);
    world->clearAllRegions();
    for (int i = 0; i < 16; ++i)
        world->addObject(Vector3f(80.f + 160.f * float(i), 80.f, 80.f), 0);
    testing::internal::CaptureStdout();
    world->saveWorldTo(worldFile);
    testing::internal::GetCapturedStdout();
}

// Counts the objects stepped in each frame's pass and prints the count
// once per frame from lua_loop. The player (and with draw3DWorld the
// camera) stays in the middle of the origin's region.
std::string countingScript(bool drawWorld) {
    return std::string(R"(
function lua_onInitGame() setPlayerMovementNone() end
function lua_onUninitGame() end
function lua_getNbObjects() return 1 end
function lua_load_0() end
function lua_draw_0() end
function lua_unload_0() end
stepped = 0
frame = 0
function lua_manage_0() stepped = stepped + 1 end
function lua_loop()
  frame = frame + 1
  setPlayerPosition(80, 80, 80)
  setCameraAngleAndDistance(0, 0, 20)
  clearBackground()
)") + (drawWorld ? "  draw3DWorld()\n" : "") +
           R"(
  print("stepped " .. stepped)
  stepped = 0
  if frame == 40 then print("counted") end
end
)";
}

// The step counts the program printed, in order.
std::vector<int> steppedCounts(const std::string& out) {
    std::vector<int> counts;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("lua print: stepped ", 0) == 0) counts.push_back(std::stoi(line.substr(19)));
    return counts;
}

}  // namespace

// View distance 1500 with regions of 160: the pass covers 10 regions around
// the camera's (11 objects of the row); "more" in the options menu makes it
// 1750, 11 regions (12 objects).
TEST(ViewDistance, OptionsMenuChangeReachesTheObjectPassWithAndWithoutDraw3DWorld) {
    for (bool drawWorld : {false, true}) {
        SCOPED_TRACE(drawWorld ? "with draw3DWorld" : "without draw3DWorld");
        GameFolder dir;
        writeRowOfObjects(dir.file("world.dat"));
        writeFile(dir.file("world.lua"), countingScript(drawWorld));
        // Ten frames of play, then Escape, the options button, "view
        // distance more", and ten frames in the menu.
        const RunResult r = ReplayScript()
                                .wait(10)
                                .keys("Escape")
                                .click(100, 280)
                                .click(400, 275)
                                .wait(10)
                                .play(dir.path());
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        const size_t before = 10;

        const std::vector<int> counts = steppedCounts(r.out);
        ASSERT_GT(counts.size(), before + 2) << r.out;
        for (size_t i = 0; i < before; ++i) ASSERT_EQ(counts[i], 11) << "frame " << i + 1;
        EXPECT_EQ(counts.back(), 12) << r.out;
        // The change shows in one step: no frame in between at another count.
        for (size_t i = before; i < counts.size(); ++i)
            EXPECT_TRUE(counts[i] == 11 || counts[i] == 12) << "frame " << i + 1;
    }
}
