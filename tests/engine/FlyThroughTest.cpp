// A seeded flight across the starter world, drawn once with region meshes
// built by a worker thread and once with every mesh built on the frame
// thread: after the flight both runs hold still until every region is in,
// and their final pictures must match. The threaded run also writes the
// frame log, whose header and lines are checked. The far view is on in
// both (coarse meshes beyond the view distance). Pictures are kept under
// the build folder (test-artefacts/).
#include "ConfigEdit.h"
#include "TestSupport.h"

#include "world/CubeTypeManager.h"
#include "world/IndexedWorld.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <sstream>

using namespace testsupport;

namespace {

// The flight: 120 frames between points drawn from a seeded generator,
// then the camera holds still (the script has no standard library); "view ready" is printed once the regions had
// time to come in, and the game quits a while later.
const char* const flightScript = R"(
function lua_onInitGame() setPlayerMovementNone() end
function lua_onUninitGame() end
function lua_getNbObjects() return 2 end
function lua_load_0() end function lua_manage_0() end
function lua_draw_0() end function lua_unload_0() end
function lua_load_1() end function lua_manage_1() end
function lua_draw_1() end function lua_unload_1() end
seed = 20261212
function rnd()
  seed = (seed * 16807) % 2147483647
  return seed / 2147483647
end
points = {}
for i = 0, 3 do
  points[i] = {rnd() * 6000 - 3000, 100 + rnd() * 300, rnd() * 6000 - 3000}
end
frame = 0
function lua_loop()
  frame = frame + 1
  local x, y, z = 40, 30, 160
  if frame <= 120 then
    local leg = ((frame - 1) - (frame - 1) % 40) / 40
    local t = ((frame - 1) - leg * 40) / 40
    local a, b = points[leg], points[leg + 1]
    x = a[1] + (b[1] - a[1]) * t
    y = a[2] + (b[2] - a[2]) * t
    z = a[3] + (b[3] - a[3]) * t
  end
  setPlayerPosition(x, y, z)
  setCameraAngleAndDistance(-25, 200, 120)
  clearBackground()
  draw3DWorld()
  if frame == 200 then print("view ready") end
  if frame == 260 then quitGame() end
end
)";

std::string artefactFolder() {
    std::string folder = testsupport::gameDir() + "/../test-artefacts";
    mkdir(folder.c_str(), 0755);
    return folder;
}

// Runs the flight with the given mesh threads; returns the screenshot path.
std::string flyAndShoot(const std::string& threads, const std::string& frameLog) {
    GameFolder dir;
    // Shifted textures get new random shifts whenever a region is meshed,
    // and the two runs mesh regions in different orders: the world is
    // saved with fixed textures for the comparison.
    {
        static IndexedWorld* world = new IndexedWorld(10.f, 16);
        testing::internal::CaptureStdout();
        world->loadWorldFrom(dir.file("world.dat"));
        for (CubeType* type : cubeTypeManager->cubeTypes) type->fixedTextureOffset = true;
        world->saveWorldTo(dir.file("world.dat"));
        testing::internal::GetCapturedStdout();
    }
    writeFile(dir.file("world.lua"), flightScript);
    // Coarse meshes beyond the view distance, made by the worker in one
    // run and on the frame thread in the other.
    EXPECT_EQ(ConfigEdit::writeEntry(dir.file("config.xml"), "double", "far_view_distance", "6000"), "");
    setenv("BLOCKSCAPE_MESH_THREADS", threads.c_str(), 1);
    if (frameLog.empty())
        unsetenv("BLOCKSCAPE_FRAME_LOG");
    else
        setenv("BLOCKSCAPE_FRAME_LOG", frameLog.c_str(), 1);
    GameProcess game(dir.path());
    unsetenv("BLOCKSCAPE_MESH_THREADS");
    unsetenv("BLOCKSCAPE_FRAME_LOG");
    // Bounded waits, long enough for a loaded machine.
    unsigned long window = game.findWindow(120);
    EXPECT_NE(window, 0u);
    EXPECT_TRUE(game.waitForOutput("view ready", 180)) << game.output();
    std::string shot = artefactFolder() + "/flythrough-threads-" + threads + ".png";
    EXPECT_TRUE(windowScreenshot(window, shot));
    RunResult r = game.wait(120);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    return shot;
}

TEST(FlyThrough, WorkerMeshedFlightEndsOnTheSamePictureAndLogsItsFrames) {
    const std::string log = artefactFolder() + "/flythrough-frames.tsv";
    std::string threaded = flyAndShoot("1", log);
    std::string single = flyAndShoot("0", "");

    // Pixels that differ clearly between the two pictures.
    std::string out;
    ASSERT_EQ(runCommand("compare -metric AE -fuzz 10% '" + threaded + "' '" + single +
                             "' null: 2>&1; true",
                         &out),
              0);
    long differing = std::strtol(out.c_str(), nullptr, 10);
    EXPECT_LE(differing, 800 * 600 / 500) << out;
    // The picture shows the world, not only the sky.
    Pixel ground = averageColour(single, 0, 400, 800, 200);
    Pixel sky = averageColour(single, 0, 0, 800, 20);
    EXPECT_TRUE(ground.r != sky.r || ground.g != sky.g || ground.b != sky.b);

    std::istringstream lines(readFile(log));
    std::string header, line;
    ASSERT_TRUE(std::getline(lines, header));
    EXPECT_EQ(header, "frame\tcpu_us\twork_us\tswap_us\tperiod_us\tregions_meshed\tregions_drawn\tquads\t"
                      "draw_calls\ttriangles\tregions_in_view\tgl_us\tfar_regions");
    int rows = 0;
    long meshed = 0, maxDrawn = 0, glTotal = 0, maxFar = 0;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        long v[13];
        for (long& f : v) fields >> f;
        ASSERT_FALSE(fields.fail()) << line;
        EXPECT_EQ(v[0], rows) << "frames are numbered from 0";
        meshed += v[5];
        maxDrawn = std::max(maxDrawn, v[6]);
        // The time inside the GL calls is part of the frame's processor time.
        EXPECT_GE(v[11], 0) << line;
        EXPECT_LE(v[11], v[1] + 1) << line;
        glTotal += v[11];
        maxFar = std::max(maxFar, v[12]);
        ++rows;
    }
    EXPECT_GE(rows, 260);
    EXPECT_GT(meshed, 0);
    EXPECT_GT(maxDrawn, 0);
    EXPECT_GT(glTotal, 0) << "the uploads and draw calls take some processor time";
    EXPECT_GT(maxFar, 0) << "the game's far view draws regions coarse";
}

}  // namespace
