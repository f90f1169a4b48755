// The region grid without a window: index arithmetic, growth and shrink of
// the table, placing boxes at region borders, point queries and removal.
#include "WorldTestSupport.h"

#include "VBOSet.h"

#include <algorithm>
#include <cmath>
#include <vector>

using worldtest::HeadlessWorld;

namespace {

class RegionGrid : public HeadlessWorld {
protected:
    // Gives every region an (empty) mesh so that discarding shows.
    void giveAllRegionsMeshes() {
        // Only regions without a mesh get one, so meshes kept from before stay the same objects,
        // and afterwards every region in the table has a mesh.
        for (WorldRegion* r : worldIndexator->tableRegions)
            if (r->mesh == nullptr) r->mesh = new VBOSet();
    }
    // updateRegions is expected to set this mark; the test that reads it clears the marks first.
    bool solidTypeMarkedInUse() { return cubeTypeManager->cubeTypes[size_t(solid)]->inUse; }
    // A region whose mesh was discarded shows a null pointer, so this count tells how many meshes
    // a table change kept.
    int regionsWithMesh() {
        int n = 0;
        for (WorldRegion* r : worldIndexator->tableRegions) n += r->mesh != nullptr;
        return n;
    }
    // A cube of edge 2 centred in absolute region a (region edge 32).
    bool addZoneInRegion(const Int3& a, int type) {
        // Region index times 32 plus half an edge gives the centre. For example, a = (5, 0, 0)
        // gives (176, 16, 16), and a = (-3, 0, 0) gives (-80, 16, 16).
        Vector3f centre(float(a.x()) * 32.f + 16.f, float(a.y()) * 32.f + 16.f,
                        float(a.z()) * 32.f + 16.f);
        return world->addZone(Vector3f(2.f, 2.f, 2.f), centre, type);
    }
};

TEST_F(RegionGrid, LocalIndexOfPoints) {
    struct Case {
        Vector3f point;
        Int3 local;
    };
    const Case cases[] = {
        {Vector3f(0.f, 0.f, 0.f), Int3(1, 1, 1)},
        {Vector3f(-0.5f, 0.f, 31.9f), Int3(0, 1, 1)},
        {Vector3f(32.f, -32.f, -32.1f), Int3(2, 0, -1)},
        {Vector3f(-64.f, 63.99f, 64.f), Int3(-1, 2, 3)},
    };
    for (const Case& c : cases) {
        Int3 l = worldIndexator->toLocalIndex(c.point);
        EXPECT_EQ(l, c.local) << c.point.x() << " " << c.point.y() << " " << c.point.z();
    }
    EXPECT_EQ(worldIndexator->tableRegionOrigin, Int3(-1, -1, -1));
    EXPECT_EQ(worldIndexator->tableRegionSize, Int3(2, 2, 2));
    EXPECT_EQ(worldIndexator->tableRegions.size(), 8u);
}

TEST_F(RegionGrid, FarAwayPointsGiveIndicesOutsideTheTable) {
    // Points far beyond any table (or not numbers) stay outside without
    // overflowing, and queries there answer false without growing.
    const Vector3f far[] = {Vector3f(1e30f, 0.f, 0.f), Vector3f(0.f, -1e30f, 0.f),
                            Vector3f(0.f, 0.f, std::nanf(""))};
    for (const Vector3f& p : far) {
        EXPECT_FALSE(worldIndexator->isInsideTable(worldIndexator->toLocalIndex(p)));
        EXPECT_FALSE(worldIndexator->collidesWithPoint(p));
        EXPECT_FALSE(worldIndexator->removeItemAt(p));
        EXPECT_FALSE(worldIndexator->removeNearestItem(p));
        // clearRegionAt returns nothing; the size check after the loop shows it did not grow the
        // table either.
        worldIndexator->clearRegionAt(p);
    }
    EXPECT_EQ(worldIndexator->tableRegionSize, Int3(2, 2, 2));
}

TEST_F(RegionGrid, GrowsTowardPlusThenMinusKeepingContentAndMeshes) {
    ASSERT_TRUE(addZoneInRegion(Int3(0, 0, 0), solid));
    world->addObject(Vector3f(-5.f, 3.f, -7.f), 4);
    giveAllRegionsMeshes();

    // With the origin still at -1, reaching region 5 makes the x size 5 - (-1) + 1 = 7; y and z
    // stay at 2, so the table holds 28 regions.
    ASSERT_TRUE(addZoneInRegion(Int3(5, 0, 0), solid));
    EXPECT_EQ(worldIndexator->tableRegionOrigin, Int3(-1, -1, -1));
    EXPECT_EQ(worldIndexator->tableRegionSize, Int3(7, 2, 2));
    // Meshes are in world coordinates: the regions that stay keep theirs.
    EXPECT_EQ(regionsWithMesh(), 8);
    giveAllRegionsMeshes();

    // Region -3 moves the origin to -3, and the size becomes 5 - (-3) + 1 = 9, so 36 regions. The
    // 28 meshed regions keep their meshes and the 8 new ones have none.
    ASSERT_TRUE(addZoneInRegion(Int3(-3, 0, 0), ghost));
    EXPECT_EQ(worldIndexator->tableRegionOrigin, Int3(-3, -1, -1));
    EXPECT_EQ(worldIndexator->tableRegionSize, Int3(9, 2, 2));
    EXPECT_EQ(worldIndexator->tableRegions.size(), 36u);
    EXPECT_EQ(regionsWithMesh(), 28);

    EXPECT_EQ(regionAtAbsolute(Int3(0, 0, 0))->zones.size(), 1u);
    EXPECT_EQ(regionAtAbsolute(Int3(5, 0, 0))->zones.size(), 1u);
    ASSERT_EQ(regionAtAbsolute(Int3(-3, 0, 0))->zones.size(), 1u);
    EXPECT_EQ(regionAtAbsolute(Int3(-3, 0, 0))->zones[0].id, ghost);
    // The object at (-5, 3, -7) falls, by floor division by 32, into region (-1, 0, -1).
    ASSERT_EQ(regionAtAbsolute(Int3(-1, 0, -1))->customObjects.size(), 1u);
    EXPECT_EQ(regionAtAbsolute(Int3(-1, 0, -1))->customObjects[0].id, 4);
    int filled = 0;
    for (WorldRegion* r : worldIndexator->tableRegions) filled += r->hasContent();
    // Three zones and one object lie in four different regions, so four regions report content.
    EXPECT_EQ(filled, 4);
}

TEST_F(RegionGrid, ShrinksToUsedRegionsKeepingMinusOneAndZero) {
    struct Case {
        std::vector<Int3> filled;  // absolute regions holding a zone
        Int3 origin, size;
    };
    // Regions -1 and 0 are always kept on every axis. For example, the third case spans x from -4
    // to 3 (8), y from -1 to 2 (4) and z from -1 to 0 (2).
    const Case cases[] = {
        {{}, Int3(-1, -1, -1), Int3(2, 2, 2)},
        {{Int3(0, 0, 4)}, Int3(-1, -1, -1), Int3(2, 2, 6)},
        {{Int3(-4, 2, 0), Int3(3, -1, 0)}, Int3(-4, -1, -1), Int3(8, 4, 2)},
    };
    for (const Case& c : cases) {
        world->clearAllRegions();
        // Grow far first, then empty the far region again.
        ASSERT_TRUE(addZoneInRegion(Int3(9, -6, 9), solid));
        for (const Int3& a : c.filled) ASSERT_TRUE(addZoneInRegion(a, solid));
        // The point (289, -191, 289) lies just inside region (9, -6, 9): floor(-191 / 32) is -6.
        worldIndexator->clearRegionAt(Vector3f(9 * 32.f + 1.f, -6 * 32.f + 1.f, 9 * 32.f + 1.f));
        worldIndexator->shrinkToUsedRegions();
        EXPECT_EQ(worldIndexator->tableRegionOrigin, c.origin);
        EXPECT_EQ(worldIndexator->tableRegionSize, c.size);
        for (const Int3& a : c.filled) EXPECT_EQ(regionAtAbsolute(a)->zones.size(), 1u);
    }
}

TEST_F(RegionGrid, BoxesTouchingABorderBelongToOneRegionAndCrossingOnesAreRefused) {
    struct Case {
        const char* what;
        Vector3f centre, size;
        bool accepted;
        Int3 absolute;  // region that receives it
    };
    // A box touching a border belongs to the region it fills. A crossing of 0.005 (span 0.005 to
    // 32.005) is still taken by region 0, while 0.5 is refused, as is a y span of 30 to 34. In no
    // case does the table grow.
    const Case cases[] = {
        {"exactly one region", Vector3f(16.f, 16.f, 16.f), Vector3f(32.f, 32.f, 32.f), true,
         Int3(0, 0, 0)},
        {"exactly the region below the origin", Vector3f(-16.f, -16.f, -16.f),
         Vector3f(32.f, 32.f, 32.f), true, Int3(-1, -1, -1)},
        {"crossing by 0.005", Vector3f(16.005f, 1.f, 1.f), Vector3f(32.f, 2.f, 2.f), true,
         Int3(0, 0, 0)},
        {"crossing by 0.5", Vector3f(16.5f, 1.f, 1.f), Vector3f(32.f, 2.f, 2.f), false,
         Int3(0, 0, 0)},
        {"spanning two regions in y", Vector3f(1.f, 32.f, 1.f), Vector3f(2.f, 4.f, 2.f), false,
         Int3(0, 0, 0)},
    };
    for (const Case& c : cases) {
        world->clearAllRegions();
        EXPECT_EQ(world->addZone(c.size, c.centre, solid), c.accepted) << c.what;
        int total = 0;
        for (WorldRegion* r : worldIndexator->tableRegions) total += int(r->zones.size());
        EXPECT_EQ(total, c.accepted ? 1 : 0) << c.what;
        if (c.accepted) {
            EXPECT_EQ(regionAtAbsolute(c.absolute)->zones.size(), 1u) << c.what;
        }
        EXPECT_EQ(worldIndexator->tableRegionSize, Int3(2, 2, 2)) << c.what;
    }
}

TEST_F(RegionGrid, PointCollisionLooksOnlyAtTheRegionOfThePoint) {
    // A solid box filling region (0,0,0) exactly, and a ghost box in (-1,0,0).
    ASSERT_TRUE(world->addZone(Vector3f(32.f, 32.f, 32.f), Vector3f(16.f, 16.f, 16.f), solid));
    ASSERT_TRUE(world->addZone(Vector3f(8.f, 8.f, 8.f), Vector3f(-16.f, 16.f, 16.f), ghost));
    struct Case {
        Vector3f p;
        bool collides;
    };
    // A point is tested only against the region that floor division puts it in. So x = 32 falls in
    // region 1, which is empty, and the solid box's face there does not count; -0.001 falls in
    // region -1, which holds only the ghost box.
    const Case cases[] = {
        {Vector3f(5.f, 5.f, 5.f), true},
        {Vector3f(31.99f, 0.f, 16.f), true},    // on the surface
        {Vector3f(-16.f, 16.f, 16.f), false},   // inside the ghost box
        {Vector3f(32.f, 16.f, 16.f), false},    // the box's face, seen from region 1
        {Vector3f(-0.001f, 16.f, 16.f), false}, // region -1 does not look next door
    };
    for (const Case& c : cases)
        EXPECT_EQ(worldIndexator->collidesWithPoint(c.p), c.collides) << c.p.x();
}

TEST_F(RegionGrid, RemoveItemAtNeedsTheExactCentreAndPrefersZones) {
    const Vector3f centre(5.f, 5.f, 5.f);
    ASSERT_TRUE(world->addZone(Vector3f(2.f, 2.f, 2.f), centre, solid));
    world->addObject(centre, 7);
    WorldRegion* r = regionAtAbsolute(Int3(0, 0, 0));

    r->mesh = new VBOSet();
    const uint64_t stamp = r->zonesStamp;
    // Missing the centre by 0.001 matches nothing; neither the mesh nor the zones stamp may change
    // on a failed removal.
    EXPECT_FALSE(worldIndexator->removeItemAt(Vector3f(5.f, 5.f, 5.001f)));
    EXPECT_NE(r->mesh, nullptr) << "nothing removed: the mesh stays";
    EXPECT_EQ(r->zonesStamp, stamp) << "nothing removed: the mesh is not out of date";
    EXPECT_EQ(r->zones.size(), 1u);
    EXPECT_EQ(r->customObjects.size(), 1u);

    // The zone and the object share one centre: the zone goes first, then the object, and then
    // nothing is left to match.
    EXPECT_TRUE(worldIndexator->removeItemAt(centre));
    EXPECT_EQ(r->zones.size(), 0u);
    EXPECT_GT(r->zonesStamp, stamp) << "a zone removed puts the mesh out of date";
    EXPECT_EQ(r->customObjects.size(), 1u);
    EXPECT_TRUE(worldIndexator->removeItemAt(centre));
    EXPECT_EQ(r->customObjects.size(), 0u);
    EXPECT_FALSE(worldIndexator->removeItemAt(centre));
}

using RecordMove = std::pair<const CustomObject*, const CustomObject*>;
// The hook is given a free function, so the recorded moves live at namespace scope.
std::vector<RecordMove> recordMoves;
// from is the record's old address; to is its new one, or null when the record is removed.
void recordMove(const CustomObject* from, CustomObject* to) { recordMoves.emplace_back(from, to); }

TEST_F(RegionGrid, ObjectRecordsReportWhereTheyGo) {
    for (int i = 0; i < 3; ++i) world->addObject(Vector3f(float(i) + 1.f, 1.f, 1.f), i);
    WorldRegion* r = regionAtAbsolute(Int3(0, 0, 0));
    const CustomObject* first = &r->customObjects[0];
    const CustomObject* second = &r->customObjects[1];
    const CustomObject* third = &r->customObjects[2];
    recordMoves.clear();
    customObjectHooks().moved = recordMove;
    // Removing the second moves the third down into its place.
    EXPECT_TRUE(worldIndexator->removeItemAt(Vector3f(2.f, 1.f, 1.f)));
    // Erasing from the middle shifts the later records down: the second is reported gone, then the
    // third is reported moving into the second's slot.
    EXPECT_EQ(recordMoves, (std::vector<RecordMove>{{second, nullptr}, {third, second}}));
    // A full list moves to new memory when it grows: each record is told its
    // new place, in order.
    recordMoves.clear();
    // Capacity is brought down to the two records, so that adding a third needs new memory.
    r->customObjects.shrink_to_fit();
    first = &r->customObjects[0];
    second = &r->customObjects[1];
    world->addObject(Vector3f(4.f, 1.f, 1.f), 3);
    ASSERT_EQ(r->customObjects.size(), 3u);
    // After the list grows, each old address is paired with the new one at the same index; the
    // third record, which is new, is not reported.
    EXPECT_EQ(recordMoves, (std::vector<RecordMove>{{first, &r->customObjects[0]},
                                                    {second, &r->customObjects[1]}}));
    // Id 2 sits at index 1 because the third object moved down when the second was removed.
    EXPECT_EQ(r->customObjects[1].id, 2);
    recordMoves.clear();
    first = &r->customObjects[0];
    second = &r->customObjects[1];
    third = &r->customObjects[2];
    // Clearing the region reports every record as removed, in list order.
    worldIndexator->clearRegionAt(Vector3f(1.f, 1.f, 1.f));
    EXPECT_EQ(recordMoves,
              (std::vector<RecordMove>{{first, nullptr}, {second, nullptr}, {third, nullptr}}));
    // The hook is reset so that later tests do not write into the stale vector.
    customObjectHooks().moved = nullptr;
}

// A per-frame step that carries objects of type 9 one region (32 units)
// toward +X and counts its calls.
int managedCalls = 0;
void carryTypeNine(CustomObject& o) {
    ++managedCalls;
    if (o.id == 9) o.position.setX(o.position.x() + 32.f);
}

TEST_F(RegionGrid, ObjectsMovedByTheirStepAreFiledAgainAfterTheUpdate) {
    world->addObject(Vector3f(5.f, 5.f, 5.f), 9);
    world->addObject(Vector3f(6.f, 5.f, 5.f), 2);
    world->addObject(Vector3f(7.f, 5.f, 5.f), 9);
    // Region 1 must exist in the table before the update, so that objects can be filed there.
    ASSERT_TRUE(addZoneInRegion(Int3(1, 0, 0), solid));  // table reaches region 1
    WorldRegion* from = regionAtAbsolute(Int3(0, 0, 0));
    WorldRegion* to = regionAtAbsolute(Int3(1, 0, 0));
    to->mesh = new VBOSet();
    managedCalls = 0;
    // The marks are cleared so that the final check shows updateRegions itself marks the solid
    // type of the zone in region 1.
    cubeTypeManager->clearCubeTypeUseMarks();
    customObjectHooks().manage = carryTypeNine;
    worldIndexator->updateRegions(Vector3f(1.f, 1.f, 1.f));
    customObjectHooks().manage = nullptr;

    // Each object was stepped once, although two moved into a region that
    // the update visited afterwards.
    EXPECT_EQ(managedCalls, 3);
    ASSERT_EQ(from->customObjects.size(), 1u);
    EXPECT_EQ(from->customObjects[0].id, 2);
    ASSERT_EQ(to->customObjects.size(), 2u);
    // The two type-9 objects at x = 5 and x = 7 move to 37 and 39, both in region 1, and keep
    // their relative order. The type-2 object is the only one that stays.
    EXPECT_EQ(to->customObjects[0].position, Vector3f(37.f, 5.f, 5.f));
    EXPECT_EQ(to->customObjects[1].position, Vector3f(39.f, 5.f, 5.f));
    EXPECT_NE(to->mesh, nullptr) << "the mesh holds zones only: objects moving keep it";
    EXPECT_TRUE(solidTypeMarkedInUse());
}

TEST_F(RegionGrid, RemoveNearestItemPrefersAnyZoneAndTheLaterOfEqualDistances) {
    ASSERT_TRUE(world->addZone(Vector3f(2.f, 2.f, 2.f), Vector3f(21.f, 5.f, 5.f), solid));
    ASSERT_TRUE(world->addZone(Vector3f(2.f, 2.f, 2.f), Vector3f(11.f, 5.f, 5.f), solid));
    ASSERT_TRUE(world->addZone(Vector3f(2.f, 2.f, 2.f), Vector3f(1.f, 5.f, 5.f), ghost));
    world->addObject(Vector3f(11.f, 5.f, 5.01f), 1);
    world->addObject(Vector3f(11.f, 5.f, 5.01f), 2);
    WorldRegion* r = regionAtAbsolute(Int3(0, 0, 0));
    const Vector3f from(11.f, 5.f, 5.f);

    // The zone right there goes first, although the objects are as near.
    ASSERT_TRUE(worldIndexator->removeNearestItem(from));
    ASSERT_EQ(r->zones.size(), 2u);
    EXPECT_EQ(r->zones[0].position.x(), 21.f);
    EXPECT_EQ(r->zones[1].position.x(), 1.f);
    // Equal distances to x = 1 and x = 21: the later one (x = 1) goes.
    ASSERT_TRUE(worldIndexator->removeNearestItem(from));
    ASSERT_EQ(r->zones.size(), 1u);
    EXPECT_EQ(r->zones[0].position.x(), 21.f);
    // Any zone before any object, however far.
    ASSERT_TRUE(worldIndexator->removeNearestItem(from));
    EXPECT_EQ(r->zones.size(), 0u);
    EXPECT_EQ(r->customObjects.size(), 2u);
    // Then the later of the two equally near objects.
    ASSERT_TRUE(worldIndexator->removeNearestItem(from));
    ASSERT_EQ(r->customObjects.size(), 1u);
    EXPECT_EQ(r->customObjects[0].id, 1);
    ASSERT_TRUE(worldIndexator->removeNearestItem(from));
    EXPECT_FALSE(worldIndexator->removeNearestItem(from));
}

TEST_F(RegionGrid, ZonesNearColumnGathersTheColumnAndItsMinusNeighbours) {
    // Region (1, 0, 1) widens x and z to -1 through 1, so the table is 3 x 2 x 3.
    ASSERT_TRUE(addZoneInRegion(Int3(1, 0, 1), solid));  // table 3 x 2 x 3
    ASSERT_EQ(worldIndexator->tableRegionSize, Int3(3, 2, 3));
    // One zone per region, its id naming the local index.
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y)
            for (int z = 0; z < 3; ++z) {
                // getRegion takes local indices, and assign replaces whatever the region held, so
                // each region ends with exactly one zone.
                WorldRegion* r = worldIndexator->getRegion(Int3(x, y, z));
                r->zones.assign(1, CubeZone(Vector3f(1.f, 1.f, 1.f), Vector3f(),
                                            100 * x + 10 * y + z));
            }
    std::vector<int> ids;
    for (CubeZone* z : worldIndexator->zonesNearColumn(Int3(1, 0, 2))) ids.push_back(z->id);
    // For each y in turn, the result holds the column's own region, then its -x neighbour, then
    // its -z neighbour. For example, column (1, 0, 2) gives 102, 2, 101, followed by 112, 12, 111
    // for y = 1. The diagonal (0, y, 1) is not included.
    EXPECT_EQ(ids, (std::vector<int>{102, 2, 101, 112, 12, 111}));
    ids.clear();
    for (CubeZone* z : worldIndexator->zonesNearColumn(Int3(0, 0, 0))) ids.push_back(z->id);
    // At local (0, 0, 0) there are no minus neighbours inside the table, so only the column itself
    // is returned.
    EXPECT_EQ(ids, (std::vector<int>{0, 10}));
}

TEST_F(RegionGrid, CubesPerRegionFollowsTheEdges) {
    EXPECT_EQ(world->getCubesPerRegion(), 32);
    makeWorld(10.f, 16);
    EXPECT_EQ(world->getCubesPerRegion(), 16);
    // The region edge is cube size times cubes per region: 10 x 16 = 160.
    EXPECT_EQ(worldIndexator->sizeOneRegion, 160.f);
}

// The grid keeps the number of cubes per region it was given: the region's
// edge is derived from it, so sizes whose product does not divide back
// exactly in floats (0.3 x 15 = 4.5 gave 14) still hold.
TEST_F(RegionGrid, CubesPerRegionComeBackUnchangedForEveryCubeSize) {
    const struct {
        float cube;
        int perRegion;
    } cases[] = {{0.3f, 15}, {10.f, 16}, {4.f, 16}, {2.5f, 7}, {0.1f, 30}, {1.f / 3.f, 9}};
    for (const auto& c : cases) {
        makeWorld(c.cube, c.perRegion);
        SCOPED_TRACE(::testing::Message() << c.cube << " x " << c.perRegion);
        EXPECT_EQ(world->getCubesPerRegion(), c.perRegion);
        EXPECT_EQ(worldIndexator->getCubesPerRegion(), c.perRegion);
        // A cube just inside the far edge of region 0 stays in region 0.
        const float inside = (static_cast<float>(c.perRegion) - 0.5f) * c.cube;
        EXPECT_EQ(worldIndexator->toAbsoluteIndex(Vector3f(inside, inside, inside)), Int3(0, 0, 0));
    }
}

TEST(RegionProgressBar, FillsWhileLoadingAndEmptiesWhileClearing) {
    struct Case {
        bool loading;
        Int3 cell;
        int64_t end;
    };
    // A 2 x 3 x 4 loop (24 cells) in an 820-wide area: 800 units of bar.
    const Case cases[] = {
        {true, Int3(0, 0, 0), 10},          {true, Int3(0, 0, 1), 10 + 800 / 24},
        {true, Int3(0, 1, 0), 10 + 4 * 800 / 24}, {true, Int3(1, 2, 3), 10 + 23 * 800 / 24},
        {false, Int3(0, 0, 0), 810},        {false, Int3(1, 0, 0), 810 - 12 * 800 / 24},
        {false, Int3(1, 2, 3), 810 - 23 * 800 / 24},
    };
    for (const Case& c : cases)
        EXPECT_EQ(progressBarEnd(c.loading, c.cell, Int3(2, 3, 4), 820), c.end)
            << c.loading << " " << c.cell.x() << c.cell.y() << c.cell.z();
}

// A step that throws objects of type 9 about 165,000 units away.
void throwTypeNineFar(CustomObject& o) {
    // 165,000 units is about 5,156 regions at edge 32, far beyond the 1024 allowed along an axis.
    if (o.id == 9) o.position.setX(o.position.x() + 165000.f);
}

TEST_F(RegionGrid, PlacementsBeyondTheTableLimitsAreRefusedWithOneLine) {
    struct Case {
        const char* what;
        std::vector<Int3> regions;  // zones placed in turn; the last is refused
        const char* line;
    };
    // With the origin at -1, region 5000 needs 5002 regions along x. In the second case, x and z
    // reach 1000 and y reaches 3 (from -1 to 1), all within 1024, but the total of 1000 x 3 x 1000
    // = 3,000,000 is above 2,097,152.
    const Case cases[] = {
        {"along one axis", {Int3(5000, 0, 0)},
         "the region table cannot grow to 5002 regions along X (limit 1024)"},
        // 1000 x 3 x 1000 regions is within the axis bound only.
        {"in total", {Int3(998, 0, 0), Int3(0, 1, 998)},
         "the region table cannot grow to (1000, 3, 1000) = 3000000 regions (limit 2097152"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeWorld(1.f, 32);
        for (size_t i = 0; i + 1 < c.regions.size(); ++i) ASSERT_TRUE(addZoneInRegion(c.regions[i], solid));
        const Int3 origin = worldIndexator->tableRegionOrigin, size = worldIndexator->tableRegionSize;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(addZoneInRegion(c.regions.back(), solid));
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(c.line), std::string::npos) << out;
        // A refused placement must print exactly one line and leave both origin and size as they
        // were.
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        EXPECT_EQ(worldIndexator->tableRegionOrigin, origin);
        EXPECT_EQ(worldIndexator->tableRegionSize, size);
    }
}

TEST_F(RegionGrid, AnObjectMovedBeyondTheTableLimitsStaysWhereItWas) {
    world->addObject(Vector3f(5.f, 5.f, 5.f), 9);
    world->addObject(Vector3f(6.f, 5.f, 5.f), 2);
    customObjectHooks().manage = throwTypeNineFar;
    testing::internal::CaptureStdout();
    worldIndexator->updateRegions(Vector3f(1.f, 1.f, 1.f));
    const std::string out = testing::internal::GetCapturedStdout();
    customObjectHooks().manage = nullptr;
    EXPECT_NE(out.find("Cannot place anything at 165005, 5, 5: the region table cannot grow to"),
              std::string::npos)
        << out;
    EXPECT_EQ(worldIndexator->tableRegionSize, Int3(2, 2, 2));
    WorldRegion* r = regionAtAbsolute(Int3(0, 0, 0));
    ASSERT_EQ(r->customObjects.size(), 2u);
    // The refused object keeps its old position (5, 5, 5) but is filed again after the object of
    // type 2, so the list order changes even though the table does not.
    EXPECT_EQ(r->customObjects[0].id, 2);
    EXPECT_EQ(r->customObjects[1].id, 9);
    EXPECT_EQ(r->customObjects[1].position, Vector3f(5.f, 5.f, 5.f));
}

}  // namespace
