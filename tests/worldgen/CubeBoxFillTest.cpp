// Box filling cuts boxes along region borders into zones of one region.
#include "worldgen/CubeBoxFill.h"
#include "world/IndexedWorld.h"
#include "world/WorldIndexator.h"
#include "world/WorldRegion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Every zone of the grid as "centre/size" in world units, region by region.
std::string zonesOf(WorldIndexator& grid, const std::vector<Vector3f>& probes) {
    std::string s;
    for (const Vector3f& p : probes) {
        Int3 local = grid.toLocalIndex(p);
        if (!grid.isInsideTable(local)) continue;
        WorldRegion* r = grid.getRegion(local);
        for (const CubeZone& z : r->zones) {
            auto f = [](float v) { return std::to_string(static_cast<int>(v)); };
            s += "[" + f(z.position.x()) + "," + f(z.position.y()) + "," + f(z.position.z()) +
                 " " + f(z.size.x()) + "," + f(z.size.y()) + "," + f(z.size.z()) + "]";
        }
    }
    return s;
}

}  // namespace

TEST(CubeBoxFill, BoxesAreCutAtRegionBorders) {
    // 10 units per cube, 4 cubes per region.
    const struct {
        Int3 a, b;
        std::vector<Vector3f> probes;  // one point in each region to list
        std::string zones;
    } cases[] = {
        {Int3(0, 0, 0), Int3(2, 1, 3), {Vector3f(1, 1, 1)}, "[10,5,15 20,10,30]"},
        {Int3(2, 1, 3), Int3(0, 0, 0), {Vector3f(1, 1, 1)}, "[10,5,15 20,10,30]"},
        {Int3(0, 0, 0), Int3(4, 1, 1), {Vector3f(1, 1, 1), Vector3f(41, 1, 1)},
         "[20,5,5 40,10,10]"},
        {Int3(2, 0, 0), Int3(6, 1, 1), {Vector3f(1, 1, 1), Vector3f(41, 1, 1)},
         "[30,5,5 20,10,10][50,5,5 20,10,10]"},
        {Int3(-1, 0, 0), Int3(1, 1, 1), {Vector3f(-1, 1, 1), Vector3f(1, 1, 1)},
         "[-5,5,5 10,10,10][5,5,5 10,10,10]"},
        {Int3(3, 3, 0), Int3(5, 5, 1),
         {Vector3f(31, 31, 1), Vector3f(31, 41, 1), Vector3f(41, 31, 1), Vector3f(41, 41, 1)},
         "[35,35,5 10,10,10][35,45,5 10,10,10][45,35,5 10,10,10][45,45,5 10,10,10]"},
    };
    for (const auto& c : cases) {
        IndexedWorld world(10.f, 4);
        EXPECT_TRUE(fillBoxWithCubes(world, c.a, c.b, 0));
        EXPECT_EQ(zonesOf(*worldIndexator, c.probes), c.zones);
    }
}

TEST(CubeBoxFill, ABoxTheRegionTableCannotReachIsRefusedWhole) {
    // 10 units per cube, 16 cubes per region: x 20000 is region 1250.
    const struct {
        Int3 a, b;
        const char* line;
    } cases[] = {
        {Int3(20000, 0, 0), Int3(20001, 1, 1),
         "Cannot fill the box from (20000, 0, 0) to (20001, 1, 1): the region table cannot "
         "grow to 1252 regions along X (limit 1024)"},
        // Starts within reach: no piece of it may be added either.
        {Int3(0, 0, 0), Int3(20001, 1, 1), "to (20001, 1, 1): the region table cannot grow"},
    };
    for (const auto& c : cases) {
        IndexedWorld world(10.f, 16);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(fillBoxWithCubes(world, c.a, c.b, 0));
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(c.line), std::string::npos) << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        EXPECT_EQ(worldIndexator->tableRegionSize, Int3(2, 2, 2));
        for (WorldRegion* r : worldIndexator->tableRegions) EXPECT_TRUE(r->zones.empty());
    }
    // The largest box along one axis that still fits goes in.
    IndexedWorld world(10.f, 16);
    EXPECT_TRUE(fillBoxWithCubes(world, Int3(0, 0, 0), Int3(1023 * 16, 1, 1), 0));
}

TEST(CubeBoxFill, FlatBoxFailsTheCheck) {
    IndexedWorld world(10.f, 4);
    EXPECT_EXIT(fillBoxWithCubes(world, Int3(0, 0, 0), Int3(2, 0, 2), 0),
                ::testing::ExitedWithCode(1),
                "positionMin.x\\(\\) != positionMax.x\\(\\) && positionMin.y\\(\\) != "
                "positionMax.y\\(\\)");
}
