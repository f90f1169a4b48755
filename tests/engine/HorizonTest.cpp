// The horizon as a player sees it in the real program, with the demo game's
// fog colour and sea: standing on the sea and flying high above it, the fogged sea
// meets the sky without an edge and the sky at the horizon is the fog
// colour. The pictures are kept under the build folder
// (test-artefacts/horizon-ground.png, horizon-air.png).
#include "ConfigEdit.h"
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
    const std::string script = readFile(BLOCKSCAPE_GAME_DIR "/world.lua");
    const size_t at = script.find("setFogColor(");
    Pixel p{-1, -1, -1};
    if (at != std::string::npos)
        std::sscanf(script.c_str() + at, "setFogColor(%d, %d, %d)", &p.r, &p.g, &p.b);
    return p;
}

// The viewer far out at sea east of the starter island, looking east (away
// from it): on the water with the camera level (horizon on row 300), or
// 500 units up with the camera 20 degrees down (horizon on row
// 300 - 300 tan 20 = 191 with the 90-degree field of view).
std::string script(const Pixel& fog) {
    const std::string colour =
        std::to_string(fog.r) + ", " + std::to_string(fog.g) + ", " + std::to_string(fog.b);
    return starterWorldCallbacks("setFogColor(" + colour + ") setPlayerMovementNone()") +
           "function lua_loop()\n"
           "  if getKey('u') == 1 then\n"
           "    setPlayerPosition(2500, 500, 0)\n"
           "    setCameraAngleAndDistance(-20, -90, 40)\n"
           "  else\n"
           "    setPlayerPosition(2500, 40, 0)\n"
           "    setCameraAngleAndDistance(0, -90, 40)\n"
           "  end\n"
           "  clearBackground()\n"
           "  draw3DWorld()\n"
           "  draw2DWorld()\n"
           "end\n";
}

struct Views {
    std::string ground, air;
};

Views horizonPictures(const TempDir& dir, const Pixel& fog) {
    copyGameFolder(dir.path());
    // The sea on, with waves, as the demo game has it.
    const std::string config = dir.file("config.xml");
    for (const char* key : {"enable_water", "enable_water_waves"}) {
        EXPECT_NE(readFile(config).find(std::string("<") + key + ">"), std::string::npos)
            << "the settings name " << key;
        EXPECT_EQ(ConfigEdit::writeEntry(config, "bool", key, "true"), "");
    }
    writeFile(dir.file("world.lua"), script(fog));
    // A picture (F12) on the sea, then one while u is held, high above it.
    const RunResult r =
        ReplayScript().wait(10).keys("F12").down("u").wait(10).keys("F12").up("u").play(dir.path());
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    const std::vector<std::string> shots = screenshotsTaken(dir.path());
    EXPECT_EQ(shots.size(), 2u) << r.out;
    if (shots.size() != 2) return {};
    keepPicture(shots[0], "horizon-ground.png");
    keepPicture(shots[1], "horizon-air.png");
    return Views{shots[0], shots[1]};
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

TEST(Horizon, FoggedSeaMeetsTheSkyFromTheGroundAndFromTheAir) {
    const Pixel fog = demoFogColour();
    ASSERT_GE(fog.r, 0) << "world.lua sets its fog colour";
    TempDir dir;
    const Views v = horizonPictures(dir, fog);
    if (HasFailure()) return;
    // On the water the sea is wholly fogged for ten rows below the horizon
    // (the fog closes at the view distance of 1500); from 500 units up the
    // sky below the horizon shows down to the sea's edge at the far plane
    // (about row 247), the sea is wholly fogged below it down to about row
    // 303 and clears by row 339 (where the fog starts, at 1125).
    expectNoEdge(v.ground, 300, 280, 308, fog);
    expectNoEdge(v.air, 191, 171, 330, fog);
}
