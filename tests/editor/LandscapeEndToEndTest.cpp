// Landscape and shadows in the real program under the virtual display,
// driven with xdotool: F2+G builds the landscape from the heightmap, F2+H
// bakes the shadows of every region, S saves, and the saved world loads
// again with its shadows. The pictures of the landscape before and after
// the shadows are kept beside the game folder. A damaged heightmap is
// reported and leaves the game running and the world as it was.
#include "TestSupport.h"
#include "world/CubeZone.h"
#include "world/IndexedWorld.h"
#include "world/WorldIndexator.h"
#include "world/WorldRegion.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

using namespace testsupport;

namespace {

void keys(unsigned long win, const std::string& names) {
    ASSERT_EQ(sendToWindow(win, "key --delay 80 " + names), 0);
}

int brightness(const Pixel& p) { return p.r + p.g + p.b; }

// Screenshots of the still view until its brightness has settled: region
// meshes are built off the frame thread and appear a few frames after a
// change, later still in a slow (sanitized) build.
void settledScreenshot(unsigned long win, const std::string& path) {
    int last = -1000, steady = 0;
    for (int i = 0; i < 120 && steady < 3; ++i) {
        pause(500);
        ASSERT_TRUE(windowScreenshot(win, path));
        const int b = brightness(averageColour(path, 0, 150, 800, 450));
        steady = std::abs(b - last) <= 1 ? steady + 1 : 0;
        last = b;
    }
}

}  // namespace

TEST(LandscapeEndToEnd, GeneratedLandscapeGetsShadowsThatAreSavedAndLoadAgain) {
    GameFolder dir;
    GameProcess game(dir.path());
    const unsigned long win = game.waitUntilPlaying(120, 1000);
    ASSERT_NE(win, 0u);

    // Editor mode; the camera backs off from the cursor with the wheel and
    // the cursor goes up above the hills.
    keys(win, "a");
    ASSERT_EQ(sendToWindow(win, "mousemove --window " + std::to_string(win) +
                                    " 400 300 click --repeat 18 --delay 40 5"),
              0);
    keys(win, "--repeat 30 Prior");

    // F2 must still be down when the frame handles G: the frame takes in
    // all events before it handles the keys.
    ASSERT_EQ(sendToWindow(win, "keydown F2 sleep 0.3 key g sleep 0.3 keyup F2"), 0);
    ASSERT_TRUE(game.waitForOutput("... Generate random full world done.", 60)) << game.output();
    const std::string generated = dir.file("generated.png");
    settledScreenshot(win, generated);
    runCommand("cp '" + generated + "' " BLOCKSCAPE_GAME_DIR "/../landscape-generated.png");

    ASSERT_EQ(sendToWindow(win, "keydown F2 sleep 0.3 key h sleep 0.3 keyup F2"), 0);
    ASSERT_TRUE(game.waitForOutput("... calculating shadows done.", 300)) << game.output();
    const std::string shadowed = dir.file("shadowed.png");
    settledScreenshot(win, shadowed);
    runCommand("cp '" + shadowed + "' " BLOCKSCAPE_GAME_DIR "/../landscape-shadowed.png");
    // The same view, darker where the hills shade the ground and on the
    // faces turned away from the light.
    EXPECT_LT(brightness(averageColour(shadowed, 0, 150, 800, 450)),
              brightness(averageColour(generated, 0, 150, 800, 450)) - 6);

    keys(win, "s");
    ASSERT_TRUE(game.waitForOutput("==== World saved to file", 30)) << game.output();
    keys(win, "Escape q");
    const RunResult r = game.wait(30);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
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
    GameProcess game(dir.path());
    const unsigned long win = game.waitUntilPlaying(120, 1000);
    ASSERT_NE(win, 0u);

    keys(win, "a");
    ASSERT_EQ(sendToWindow(win, "keydown F2 sleep 0.3 key g sleep 0.3 keyup F2"), 0);
    ASSERT_TRUE(game.waitForOutput("Landscape not generated: the heightmap file "
                                   "'world_heightmap.png' is damaged: [read_png_file] ",
                                   60))
        << game.output();
    // Still running: the world it saves now is the one it loaded.
    keys(win, "s");
    ASSERT_TRUE(game.waitForOutput("==== World saved to file", 30)) << game.output();
    keys(win, "Escape");
    const RunResult r = game.quitFromMenu();
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.out.find("... Generate random full world done."), std::string::npos);
    EXPECT_TRUE(readFile(dir.file("world.dat")) == before) << "the world changed";
}
