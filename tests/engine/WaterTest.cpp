// The sea as a player sees it in the real program: with water on, a sea to
// the horizon around the viewer and a blue tint over the whole screen once
// the camera dips below the surface; with water off, neither. The pictures
// are kept in the build folder (test-artefacts/water-*.png).
#include "ReplayScript.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace testsupport;

namespace {

// The viewer stands far out at sea, east of the starter island, looking
// away from it; while the key u is held it is 70 units below the surface.
const std::string kSeaView = seaViewScript("255, 255, 255", {{"u", -70, -10, 10}});

struct Views {
    std::string above, below;
};

// Runs the game with water on or off and takes a picture above the sea and
// one with the camera below it.
Views picturesWithWater(const TempDir& dir, bool water) {
    // A picture (F12) above the sea, then one while u is held.
    const std::string keep = std::string("water-") + (water ? "on" : "off");
    const std::vector<std::string> shots = replayPictures(
        dir, {{"enable_water", water}}, kSeaView,
        ReplayScript().wait(10).keys("F12").down("u").wait(5).keys("F12").up("u"),
        {keep + "-above.png", keep + "-below.png"});
    if (shots.size() != 2) return {};
    return Views{shots[0], shots[1]};
}

// Parts of the 800 x 600 picture beside the figure in the middle: just
// below the horizon (left and right), the bottom corners and the sky.
struct Area {
    const char* name;
    int x, y, w, h;
};
const Area kHorizon[] = {{"horizon left", 20, 322, 300, 20}, {"horizon right", 480, 322, 300, 20}};
const Area kBottom[] = {{"bottom left", 20, 450, 200, 130}, {"bottom right", 580, 450, 200, 130}};
const Area kSky[] = {{"sky left", 20, 20, 200, 100}, {"sky right", 580, 20, 200, 100}};

bool isSea(const Pixel& p) { return p.b - p.r >= 40 && p.b > p.g; }

}  // namespace

TEST(Water, SeaToTheHorizonAndTheTintBelowItOnlyWithWaterOn) {
    TempDir withDir, withoutDir;
    const Views with = picturesWithWater(withDir, true);
    const Views without = picturesWithWater(withoutDir, false);
    if (HasFailure()) return;

    // Above the surface: the sea fills the view from the horizon down to
    // the bottom of the screen; without water the haze below the horizon
    // shows there instead. The sky is the same in both.
    for (const Area* list : {kHorizon, kBottom})
        for (int i = 0; i < 2; ++i) {
            const Area& a = list[i];
            const Pixel on = averageColour(with.above, a.x, a.y, a.w, a.h);
            const Pixel off = averageColour(without.above, a.x, a.y, a.w, a.h);
            EXPECT_TRUE(isSea(on)) << a.name << ": " << on.r << " " << on.g << " " << on.b;
            EXPECT_FALSE(isSea(off)) << a.name << ": " << off.r << " " << off.g << " " << off.b;
        }
    for (const Area& a : kSky) {
        const Pixel on = averageColour(with.above, a.x, a.y, a.w, a.h);
        const Pixel off = averageColour(without.above, a.x, a.y, a.w, a.h);
        EXPECT_LE(std::abs(on.r - off.r) + std::abs(on.g - off.g) + std::abs(on.b - off.b), 15)
            << a.name << ": no tint above the surface";
    }

    // Below the surface: everything is seen through (0, 104, 255) at half
    // opacity, so each colour is half the untinted one plus (0, 52, 127);
    // without water the same view is left as it is.
    for (const Area* list : {kSky, kBottom})
        for (int i = 0; i < 2; ++i) {
            const Area& a = list[i];
            const Pixel on = averageColour(with.below, a.x, a.y, a.w, a.h);
            const Pixel off = averageColour(without.below, a.x, a.y, a.w, a.h);
            SCOPED_TRACE(a.name);
            EXPECT_NEAR(on.r, off.r / 2, 12);
            EXPECT_NEAR(on.g, off.g / 2 + 52, 12);
            EXPECT_NEAR(on.b, off.b / 2 + 127, 12);
            EXPECT_LE(on.r, 128);
            EXPECT_GE(on.b, 127);
            EXPECT_GE(on.b - on.r, 100);
        }
    // Without water the sky below the horizon is the haze of the fog
    // colour, never the sea's blue.
    const Pixel groundOff = averageColour(without.below, 20, 450, 200, 130);
    EXPECT_FALSE(isSea(groundOff)) << groundOff.r << " " << groundOff.g << " " << groundOff.b;
}
