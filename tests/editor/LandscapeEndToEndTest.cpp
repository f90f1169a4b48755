// Landscape and shadows in the real program under the virtual display,
// played from replays written frame by frame: F2+G builds the landscape
// from the heightmap, F2+H bakes the shadows of every region, S saves, and
// the saved world loads again with its shadows. The pictures of the
// landscape before and after the shadows are kept in the build folder
// (test-artefacts/). A damaged heightmap is reported and leaves the game
// running and the world as it was.
#include "ReplayScript.h"
#include "TestSupport.h"
#include "world/CubeZone.h"
#include "world/IndexedWorld.h"
#include "world/WorldIndexator.h"
#include "world/WorldRegion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace testsupport;

namespace {


}  // namespace

TEST(LandscapeEndToEnd, GeneratedLandscapeGetsShadowsThatAreSavedAndLoadAgain) {
    GameFolder dir;
    ReplayScript session;
    // Editor mode; the camera backs off from the cursor with the wheel and
    // the cursor goes up above the hills.
    session.keys("a").wheel(400, 300, 18, false);
    for (int i = 0; i < 30; ++i) session.keys("Prior", 1);
    // F2+G builds the landscape, F2+H bakes the shadows; a picture (F12) of
    // each once its regions are drawn; S saves.
    session.down("F2").keys("g").up("F2").wait(30).keys("F12");
    session.down("F2").keys("h").up("F2").wait(30).keys("F12");
    session.keys("s").wait(5);
    const RunResult r = session.play(dir.path(), 400);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    const std::vector<std::string> shots = screenshotsTaken(dir.path());
    ASSERT_EQ(shots.size(), 2u) << r.out;
    keepPicture(shots[0], "landscape-generated.png");
    keepPicture(shots[1], "landscape-shadowed.png");
    // The same view, darker where the hills shade the ground and on the
    // faces turned away from the light.
    EXPECT_LT(brightness(averageColour(shots[1], 0, 150, 800, 450)),
              brightness(averageColour(shots[0], 0, 150, 800, 450)) - 6);
    EXPECT_NE(r.out.find("==== World saved to file"), std::string::npos) << r.out;
    const std::string& out = r.out;
    EXPECT_NE(out.find("Generate random full world ...\n" + std::string(64, '=') +
                       "... Generate random full world done.\n"),
              std::string::npos);
    EXPECT_NE(out.find("Calculating shadows ... please wait ... (size=BasicVector<3,?(sizeof=4)> ("),
              std::string::npos);

    // The saved world loads again, with the shadows in it.
    testing::internal::CaptureStdout();
    {
        IndexedWorld world(10.f, 16);
        world.loadWorldFrom(dir.file("world.dat"));
        size_t zones = 0, withTriangles = 0, fullyShadowedFaces = 0;
        for (const WorldRegion* region : worldIndexator->tableRegions)
            for (const CubeZone& z : region->zones) {
                ++zones;
                bool any = false;
                for (int f = 0; f < 6; ++f) {
                    any = any || !z.shadowTriangles(f).empty();
                    fullyShadowedFaces += z.isFaceFullyShadowed(f);
                }
                withTriangles += any;
            }
        EXPECT_GT(zones, size_t(3000));
        EXPECT_GT(withTriangles, zones / 10);
        EXPECT_GE(fullyShadowedFaces, 3 * zones);
    }
    testing::internal::GetCapturedStdout();
}

TEST(LandscapeEndToEnd, DamagedHeightmapIsReportedAndTheGameGoesOnWithItsWorld) {
    GameFolder dir;
    writeFile(dir.file("world_heightmap.png"), "hello, not a picture");
    const std::string before = readFile(dir.file("world.dat"));
    // Still running after the report: the world it saves is the one it
    // loaded.
    const RunResult r =
        ReplayScript().keys("a").down("F2").keys("g").up("F2").wait(5).keys("s").wait(5).play(
            dir.path());
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_NE(r.out.find("Landscape not generated: the heightmap file 'world_heightmap.png' is "
                         "damaged: [read_png_file] "),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("==== World saved to file"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("... Generate random full world done."), std::string::npos);
    EXPECT_TRUE(readFile(dir.file("world.dat")) == before) << "the world changed";
}
