// The horizon as a player sees it in the real program, with the demo game's
// fog colour and sea: standing on the sea and flying high above it, the fogged sea
// meets the sky without an edge and the sky at the horizon is the fog
// colour. The pictures are kept under the build folder
// (test-artefacts/horizon-0.png ... horizon-4000.png).
#include "ReplayScript.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

// The colour the shipped game script gives setFogColor.
Pixel demoFogColour() {
    const std::string script = readFile(testsupport::gameDir() + "/world.lua");
    const size_t at = script.find("setFogColor(");
    Pixel p{-1, -1, -1};
    if (at != std::string::npos)
        std::sscanf(script.c_str() + at, "setFogColor(%d, %d, %d)", &p.r, &p.g, &p.b);
    return p;
}

// The viewer far out at sea east of the starter island, looking east (away
// from it): on the water with the camera level (horizon on row 300), or
// 300, 1500 and 4000 units up (while 1, 2 or 3 is held) with the camera 20
// degrees down (horizon on row 300 - 300 tan 20 = 191 with the 90-degree
// field of view).
std::string script(const Pixel& fog) {
    const std::string colour =
        std::to_string(fog.r) + ", " + std::to_string(fog.g) + ", " + std::to_string(fog.b);
    return seaViewScript(colour, {{"1", 300, -20, 40}, {"2", 1500, -20, 40}, {"3", 4000, -20, 40}});
}

// The pictures on the sea and at the three heights, kept as
// test-artefacts/horizon-0.png, horizon-300.png, horizon-1500.png and
// horizon-4000.png.
std::vector<std::string> horizonPictures(const TempDir& dir, const Pixel& fog) {
    // The sea on, with waves, as the demo game has it; a picture (F12) on
    // the sea, then one while each height key is held.
    ReplayScript replay;
    replay.wait(10).keys("F12");
    for (const char* key : {"1", "2", "3"}) replay.down(key).wait(10).keys("F12").up(key);
    return replayPictures(dir, {{"enable_water", true}, {"enable_water_waves", true}}, script(fog),
                          replay,
                          {"horizon-0.png", "horizon-300.png", "horizon-1500.png",
                           "horizon-4000.png"});
}

int difference(const Pixel& a, const Pixel& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Rows first..last of the picture in strips two rows high, beside the
// figure in the middle (the left and right thirds, and the window's edges,
// where the sea's sides would show): no strip may differ from the one above
// it by more than a soft gradient does, and the strips at the horizon row
// are the fog colour.
void expectNoEdge(const std::string& picture, int horizon, int first, int last, const Pixel& fog) {
    const struct {
        int x, width;
    } columns[] = {{20, 260}, {520, 260}, {0, 30}, {770, 30}};
    for (const auto& c : columns) {
        SCOPED_TRACE(picture + " from x " + std::to_string(c.x));
        Pixel above = averageColour(picture, c.x, first, c.width, 2);
        for (int y = first + 2; y < last; y += 2) {
            const Pixel strip = averageColour(picture, c.x, y, c.width, 2);
            EXPECT_LE(difference(strip, above), 12)
                << "edge at row " << y << ": " << strip.r << " " << strip.g << " " << strip.b
                << " under " << above.r << " " << above.g << " " << above.b;
            above = strip;
        }
        for (const int y : {horizon - 2, horizon + 2}) {
            const Pixel at = averageColour(picture, c.x, y, c.width, 2);
            EXPECT_LE(difference(at, fog), 8)
                << "row " << y << ": " << at.r << " " << at.g << " " << at.b;
        }
    }
}

}  // namespace

TEST(Horizon, FoggedSeaMeetsTheSkyAtEveryHeight) {
    const Pixel fog = demoFogColour();
    ASSERT_GE(fog.r, 0) << "world.lua sets its fog colour";
    TempDir dir;
    const std::vector<std::string> v = horizonPictures(dir, fog);
    if (HasFailure()) return;
    // On the water the sea is wholly fogged for ten rows below the horizon
    // (the fog closes at the view distance of 1500). From 300 units up the
    // sea's edge at the far plane (about row 224) lies in the fog; from
    // 1500 the sea begins at row 353 and is fogged all the way down; from
    // 4000 it lies beyond the far plane. Below the horizon the sky is the
    // fog colour, so no edge shows anywhere.
    expectNoEdge(v[0], 300, 280, 308, fog);
    expectNoEdge(v[1], 191, 171, 250, fog);
    expectNoEdge(v[2], 191, 171, 590, fog);
    expectNoEdge(v[3], 191, 171, 590, fog);
}
