// The undo history watches the region grid: undoing every step of a long
// random edit brings back the very same world file, redoing them all the
// final one; the history stays within its step and byte bounds.
#include "worldgen/CubeBoxFill.h"
#include "world/UndoHistory.h"
#include "world/IndexedWorld.h"
#include "world/WorldIndexator.h"
#include "world/WorldRegion.h"

#include "TestSupport.h"
#include "TestWorld.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using testsupport::savedBytes;
const auto names = testsupport::sameNames;

// A small fixed world: 4 cubes per region, a few zones and objects.
struct SmallWorld {
    SmallWorld() : world(10.f, 4) {
        world.addCubeType(names("stone.png"), {true, true, true}, true);
        world.addCubeType(names("grass.png"), {true, true, true}, true);
        fillBoxWithCubes(world, Int3(0, 0, 0), Int3(6, 2, 3), 0);
        fillBoxWithCubes(world, Int3(-3, 0, -2), Int3(-1, 5, 1), 1);
        world.addObject(Vector3f(15.f, 25.f, 5.f), 0);
    }
    IndexedWorld world;
};

// Number of zones of the whole grid whose centre lies at this height.
int zonesAtHeight(float y) {
    int n = 0;
    for (WorldRegion* r : worldIndexator->tableRegions)
        for (const CubeZone& z : r->zones) n += z.position.y() == y ? 1 : 0;
    return n;
}

}  // namespace

TEST(UndoHistory, UndoAllRestoresTheFileAndRedoAllTheEnd) {
    testsupport::TempDir dir;
    SmallWorld w;
    WorldIndexator& grid = *worldIndexator;
    UndoHistory history(grid, 1000);
    const std::string start = savedBytes(w.world, dir);

    std::mt19937 rng(12345);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto point = [&]() {
        return Vector3f(10.f * pick(-10, 10), 10.f * pick(-4, 8), 10.f * pick(-10, 10));
    };
    for (int i = 0; i < 300; ++i) {
        history.beginStep("random");
        switch (pick(0, 8)) {
            case 0:
            case 1: {
                Int3 a(pick(-10, 10), pick(-4, 8), pick(-10, 10));
                Int3 b = a + Int3(pick(1, 6), pick(1, 6), pick(1, 6));
                fillBoxWithCubes(w.world, a, b, pick(0, 1));
                break;
            }
            case 2: grid.removeNearestItem(point()); break;
            case 3: grid.removeItemAt(point()); break;
            case 4: grid.clearRegionAt(point()); break;
            case 5: grid.addCustomObject(CustomObject(point(), pick(0, 3))); break;
            case 6: grid.shrinkToUsedRegions(); break;
            case 7:
                if (pick(0, 9) == 0) grid.clearAllRegions();
                break;
            case 8: {
                // Shadow data written in place, announced first.
                Int3 l = grid.toLocalIndex(point());
                if (!grid.isInsideTable(l)) break;
                WorldRegion* r = grid.getRegion(l);
                if (r->zones.empty()) break;
                grid.regionWillChange(l);
                std::vector<Vector3f> points = r->zones[0].shadowTriangles(0);
                points.push_back(Vector3f(1.f, 2.f, 3.f));
                r->zones[0].setShadowTriangles(0, points);
                r->zones[0].faceFullyShadowed[1] = true;
                break;
            }
        }
        history.endStep();
    }
    const int kept = static_cast<int>(history.undoCount());
    ASSERT_GT(kept, 100);
    const std::string end = savedBytes(w.world, dir);
    ASSERT_NE(start, end);

    while (history.undo()) {}
    EXPECT_EQ(savedBytes(w.world, dir), start);
    EXPECT_EQ(static_cast<int>(history.redoCount()), kept);
    while (history.redo()) {}
    EXPECT_EQ(savedBytes(w.world, dir), end);
}

TEST(UndoHistory, StepsThatChangeNothingAreNotKeptAndANewStepDropsRedo) {
    SmallWorld w;
    UndoHistory history(*worldIndexator);
    history.beginStep("nothing");
    worldIndexator->removeItemAt(Vector3f(5.f, 5.f, 5.f));  // no item exactly there
    history.endStep();
    EXPECT_EQ(history.undoCount(), 0u);

    history.beginStep("fill");
    fillBoxWithCubes(w.world, Int3(0, 2, 0), Int3(1, 3, 1), 0);
    history.endStep();
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(history.redoCount(), 1u);
    history.beginStep("fill again");
    fillBoxWithCubes(w.world, Int3(0, 2, 0), Int3(1, 3, 1), 1);
    history.endStep();
    EXPECT_EQ(history.redoCount(), 0u);
    EXPECT_FALSE(history.redo());
    // Outside a step nothing is recorded.
    fillBoxWithCubes(w.world, Int3(0, 4, 0), Int3(1, 5, 1), 1);
    EXPECT_EQ(history.undoCount(), 1u);
}

TEST(UndoHistory, OldestStepsGoFirstBeyondTheStepAndByteBounds) {
    SmallWorld w;
    {
        UndoHistory history(*worldIndexator, 5);
        for (int i = 0; i < 8; ++i) {
            history.beginStep("fill");
            fillBoxWithCubes(w.world, Int3(i, 3, 0), Int3(i + 1, 4, 1), 0);
            history.endStep();
        }
        EXPECT_EQ(history.undoCount(), 5u);
        while (history.undo()) {}
        // The three oldest fills stay.
        EXPECT_EQ(zonesAtHeight(35.f), 3);
    }
    UndoHistory tiny(*worldIndexator, 100, 1);  // every step is over the byte cap
    for (int i = 0; i < 4; ++i) {
        tiny.beginStep("fill");
        fillBoxWithCubes(w.world, Int3(i, 6, 0), Int3(i + 1, 7, 1), 0);
        tiny.endStep();
    }
    // The newest step is always kept, so the last command can be undone.
    EXPECT_EQ(tiny.undoCount(), 1u);
    EXPECT_GT(tiny.bytesHeld(), 1u);
}
