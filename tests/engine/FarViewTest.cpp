// The demo game's far view in the real program: from 1500 units above the
// island, looking straight down, the whole valley and the coast with the
// sea around it are drawn, the land beyond the view distance as coarse
// meshes (the frame log's far_regions), and nothing is refused or broken.
// The picture is kept under the build folder (test-artefacts/far-view-demo-above.png).
#include "ReplayScript.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

using namespace testsupport;

namespace {

// The demo's own script, its loop replaced by a camera held still high
// above the island.
const char* const kAbove = R"(
function lua_loop()
  setPlayerPosition(-300, 1460, 0)
  setCameraAngleAndDistance(-89, 0, 40)
  clearBackground()
  draw3DWorld()
end
)";

}  // namespace

TEST(FarView, DemoValleyAndCoastFrom1500UnitsUp) {
    GameFolder dir(GameFolder::demo);
    const std::string config = readFile(dir.file("config.xml"));
    ASSERT_NE(config.find("<far_view_distance>4800.0</far_view_distance>"), std::string::npos)
        << "the demo draws coarse land to four times its view distance of 1200";
    writeFile(dir.file("world.lua"), readFile(dir.file("world.lua")) + kAbove);
    const std::string log = dir.file("frames.tsv");
    ReplayScript session;
    session.wait(40).keys("F12").wait(2);
    const RunResult r = session.play(dir.path(), 180, {}, [&log] {
        setenv("BLOCKSCAPE_FRAME_LOG", log.c_str(), 1);
    });
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    const std::vector<std::string> shots = screenshotsTaken(dir.path());
    ASSERT_EQ(shots.size(), 1u) << r.out;
    keepPicture(shots[0], "far-view-demo-above.png");

    // Nothing lies within the view distance but the highest roofs: the
    // land comes from the coarse meshes.
    std::istringstream lines(readFile(log));
    std::string line;
    std::getline(lines, line);
    long far = 0, near = 0;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        long v[13] = {0};
        for (long& f : v) fields >> f;
        far = v[12];
        near = v[6];
    }
    EXPECT_GT(far, 50) << "regions drawn coarse in the last frame";
    EXPECT_LT(near, far);

    // The island in the middle, green; the sea around it on every side,
    // blue; the window's corners are sea or haze, not land.
    int land = 0, sea = 0, total = 0;
    for (int y = 0; y < 600; y += 20)
        for (int x = 0; x < 800; x += 20) {
            const Pixel p = averageColour(shots[0], x, y, 20, 20);
            ++total;
            land += p.g > p.r + 10 && p.g > p.b;
            sea += p.b > p.r + 30 && p.b >= p.g;
        }
    EXPECT_GT(land, total / 12) << "the valley";
    EXPECT_GT(sea, total / 4) << "the sea around the coast";
}
