// Coarse meshes beyond the view distance: the coarse cells of a region
// (what is solid, the type shown, the faces made), and pictures of the far
// view: the border where full meshes take over (no hole, no region drawn
// twice), an edit far away, the hills of a 32 x 32-region landscape on the
// horizon from the ground, and the demo world from 1500 units up. The
// pictures are kept under the build folder (test-artefacts/).
#include "WorldTestSupport.h"

#include "GLManager.h"
#include "Pictures.h"
#include "Scene3D.h"
#include "world/FarMesher.h"
#include "world/WorldSettings.h"
#include "platform/Platform.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <set>

using worldtest::HeadlessWorld;

namespace {

// ---- The coarse cells, without a window ----

RegionMesher::Settings twoTypes() {
    RegionMesher::Settings s;
    s.sizeOneCube = 1.f;
    s.types.resize(3);
    s.types[0].valid = s.types[1].valid = true;
    s.types[0].collidable = s.types[1].collidable = true;
    return s;  // type 2 is not valid
}

// A zone of whole cubes from lo (inclusive) to hi (exclusive), in cubes.
CubeZone box(int type, Int3 lo, Int3 hi) {
    Vector3f size, centre;
    for (int a = 0; a < 3; ++a) {
        size[a] = float(hi[a] - lo[a]);
        centre[a] = float(lo[a] + hi[a]) * 0.5f;
    }
    return CubeZone(size, centre, type);
}

struct Face {
    int32_t type, face;
    Vector3f lo, hi;
};

std::vector<Face> facesOf(const RegionMeshData& data) {
    std::vector<Face> out;
    for (const auto& entry : data.batches) {
        const auto& q = entry.second.quadPositions;
        EXPECT_TRUE(entry.second.triPositions.empty());
        for (size_t i = 0; i + 3 < q.size(); i += 4) {
            Face f{RegionMeshData::typeOfKey(entry.first), RegionMeshData::slotOfKey(entry.first) / 2,
                   q[i], q[i]};
            for (size_t c = 1; c < 4; ++c)
                for (int a = 0; a < 3; ++a) {
                    f.lo[a] = std::min(f.lo[a], q[i + c][a]);
                    f.hi[a] = std::max(f.hi[a], q[i + c][a]);
                }
            out.push_back(f);
        }
    }
    return out;
}

TEST(FarMesher, CellsTypesAndFaces) {
    const RegionMesher::Settings settings = twoTypes();
    const Vector3f origin(0.f, 0.f, 0.f);
    struct Case {
        const char* what;
        std::vector<CubeZone> zones;
        int32_t cubes;
        size_t quads;
        float top;  // highest top face
        std::set<int32_t> topTypes;
        std::vector<ZoneIndex::Box> occluders;
    };
    // The neighbouring regions' solid cubes on each side of a region of 16
    // (all six, or all but the one above), and those filling only the lower
    // half of the side at x < 0.
    auto slab = [](Vector3f lo, Vector3f hi) {
        ZoneIndex::Box b;
        b.lo = lo;
        b.hi = hi;
        return b;
    };
    const std::vector<ZoneIndex::Box> allSides = {
        slab({-16, 0, 0}, {0, 16, 16}), slab({16, 0, 0}, {32, 16, 16}), slab({0, -16, 0}, {16, 0, 16}),
        slab({0, 16, 0}, {16, 32, 16}), slab({0, 0, -16}, {16, 16, 0}), slab({0, 0, 16}, {16, 16, 32})};
    std::vector<ZoneIndex::Box> openAbove = allSides;
    openAbove.erase(openAbove.begin() + 3);
    std::vector<ZoneIndex::Box> halfSide = openAbove;
    halfSide[0] = slab({-1, 0, 0}, {0, 8, 16});
    const std::vector<CubeZone> full = {box(0, {0, 0, 0}, {16, 16, 16})};
    const Case cases[] = {
        // Stone (0) 5 cubes deep under a grass (1) layer: the cells of the
        // grass layer rise to their top (8), merged into one top, and the
        // sides show stone below and grass above: 1 + 1 + 4 x 2 quads.
        {"layered ground", {box(0, {0, 0, 0}, {16, 5, 16}), box(1, {0, 5, 0}, {16, 6, 16})}, 16, 10, 8.f, {1}, {}},
        // One cube makes its whole cell solid: a box of 6 faces.
        {"one cube", {box(1, {5, 5, 5}, {6, 6, 6})}, 16, 6, 8.f, {1}, {}},
        // Twelve columns of grass against four taller columns of stone in
        // one cell: the cell shows grass, seen most from above.
        {"most seen from above",
         {box(1, {0, 0, 0}, {4, 1, 3}), box(0, {0, 0, 3}, {4, 3, 4})}, 16, 6, 4.f, {1}, {}},
        // Invalid types, cubes outside the region and a box of no number
        // are left out; the part inside the region stays.
        {"left out",
         {box(2, {0, 0, 0}, {16, 16, 16}), box(0, {-8, 0, 0}, {2, 2, 2}),
          CubeZone(Vector3f(NAN, 1.f, 1.f), Vector3f(1.f, 1.f, 1.f), 0)},
         16, 6, 4.f, {0}, {}},
        // A region of 10 cubes: cells of 4, 4 and 2 cubes, the last ending
        // at the region's edge.
        {"partial cells", {box(0, {0, 0, 0}, {10, 10, 10})}, 10, 6, 10.f, {0}, {}},
        {"empty", {}, 16, 0, 0.f, {}, {}},
        // Faces on the border are left out where the neighbours' cubes
        // cover them whole.
        {"buried", full, 16, 0, 0.f, {}, allSides},
        {"open above", full, 16, 1, 16.f, {0}, openAbove},
        {"side half covered", full, 16, 2, 16.f, {0}, halfSide},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RegionMeshData data =
            FarMesher::build(c.zones, settings, origin, c.cubes, FarMesher::cellCubesFor(c.cubes), c.occluders);
        const std::vector<Face> faces = facesOf(data);
        EXPECT_EQ(faces.size(), c.quads);
        float top = 0.f;
        std::set<int32_t> topTypes;
        for (const Face& f : faces) {
            // Every face lies on the cells' lattice or the region's edge.
            for (int a = 0; a < 3; ++a)
                for (float v : {f.lo[a], f.hi[a]})
                    EXPECT_TRUE(std::fmod(v, 4.f) == 0.f || v == float(c.cubes)) << v;
            if (f.face != 0) continue;
            if (f.hi.y() > top) topTypes.clear();
            top = std::max(top, f.hi.y());
            if (f.hi.y() == top) topTypes.insert(f.type);
        }
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(topTypes, c.topTypes);
    }
    EXPECT_EQ(FarMesher::cellCubesFor(16), 4);
    EXPECT_EQ(FarMesher::cellCubesFor(4), 2);
    EXPECT_EQ(FarMesher::cellCubesFor(1), 1);
}

TEST(FarMesher, CoarseCellsCoverEveryCube) {
    // Scattered cubes: every cube lies inside the coarse mesh's solid cells,
    // whose outward faces close them (each face of the union is drawn once).
    const RegionMesher::Settings settings = twoTypes();
    std::vector<CubeZone> zones;
    uint32_t seed = 7;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % uint32_t(n));
    };
    std::set<std::tuple<int, int, int>> cells;
    for (int i = 0; i < 40; ++i) {
        const Int3 lo(next(15), next(15), next(15));
        const Int3 hi(lo.x() + 1 + next(2), lo.y() + 1, lo.z() + 1);
        zones.push_back(box(next(2), lo, hi));
        for (int x = lo.x(); x < hi.x(); ++x) cells.insert({x / 4, lo.y() / 4, lo.z() / 4});
    }
    const std::vector<Face> faces = facesOf(FarMesher::build(zones, settings, Vector3f(0.f, 0.f, 0.f), 16, 4));
    // Count the cell faces the quads cover, per direction: exactly the
    // faces of solid cells whose neighbour is empty or outside.
    std::map<std::tuple<int, int, int, int>, int> covered;
    const int axisOf[6] = {1, 1, 2, 2, 0, 0};
    for (const Face& f : faces) {
        const int axis = axisOf[f.face];
        const bool positive = f.face == 0 || f.face == 2 || f.face == 5;
        Int3 lo, hi;
        for (int a = 0; a < 3; ++a) {
            lo[a] = int(f.lo[a]) / 4;
            hi[a] = a == axis ? lo[a] + 1 : int(f.hi[a]) / 4;
        }
        if (positive) lo[axis] -= 1, hi[axis] -= 1;
        for (int x = lo.x(); x < hi.x(); ++x)
            for (int y = lo.y(); y < hi.y(); ++y)
                for (int z = lo.z(); z < hi.z(); ++z) ++covered[{x, y, z, f.face}];
    }
    const int step[6][3] = {{0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}};
    size_t expected = 0;
    for (const auto& c : cells)
        for (int f = 0; f < 6; ++f) {
            const std::tuple<int, int, int> n{std::get<0>(c) + step[f][0], std::get<1>(c) + step[f][1],
                                              std::get<2>(c) + step[f][2]};
            if (cells.count(n)) continue;
            ++expected;
            EXPECT_EQ((covered[{std::get<0>(c), std::get<1>(c), std::get<2>(c), f}]), 1);
        }
    size_t total = 0;
    for (const auto& entry : covered) total += size_t(entry.second);
    EXPECT_EQ(total, expected) << "no face of an inner cell";
}

// ---- Pictures ----

class FarMeshPicture : public HeadlessWorld {
protected:
    static constexpr int W = 320, H = 240;
    static void SetUpTestSuite() { worldtest::openWorldWindow(); }

    void keep(const Bytes& picture, const std::string& name) {
        testsupport::keepPicture(picture, W, H, name + ".png");
    }

    // The clear colour (0.2, 0.3, 0.9), within the rounding of the driver.
    static bool sky(const Bytes& p, size_t i) {
        return std::abs(int(p[i]) - 51) <= 2 && std::abs(int(p[i + 1]) - 76) <= 2 &&
               std::abs(int(p[i + 2]) - 229) <= 2;
    }

    // Hills of 4-unit cubes over regions x regions regions of 16 cubes:
    // columns of 4 x 4 cubes, stone under one cube of grass.
    void makeHills(int regions) {
        makeWorld(4.f, 16);
        grass = world->addCubeType(CubeFaceNames{"grass_top.png", "dirt.png", "grass_side.png", "grass_side.png", "grass_side.png", "grass_side.png"}, {true, true, true}, true);
        testing::internal::CaptureStdout();
        const int patches = regions * 4;
        for (int px = 0; px < patches; ++px)
            for (int pz = 0; pz < patches; ++pz) {
                const float fx = float(px) / float(patches), fz = float(pz) / float(patches);
                const int h = 2 + int(30.f * (0.5f + 0.5f * std::sin(fx * 9.f) * std::cos(fz * 7.f)) *
                                      (0.3f + fx));
                addColumn(px * 4, pz * 4, 4, 0, h, solid);
                addColumn(px * 4, pz * 4, 4, h, h + 1, grass);
            }
        testing::internal::GetCapturedStdout();
        worldIndexator->progressiveLoading = false;
    }

    // A column of size x size cubes from cube (x, y0, z) up to y1, one zone
    // per region it crosses.
    void addColumn(int x, int z, int size, int y0, int y1, int type) {
        for (int y = y0; y < y1;) {
            const int top = std::min(y1, (y / 16 + 1) * 16);
            const float c = 4.f;
            ASSERT_TRUE(worldIndexator->addCubeZone(
                CubeZone(Vector3f(float(size) * c, float(top - y) * c, float(size) * c),
                         Vector3f((float(x) + float(size) * 0.5f) * c, float(y + top) * 0.5f * c,
                                  (float(z) + float(size) * 0.5f) * c),
                         type)));
            y = top;
        }
    }

    // One frame from eye toward angles (the world's meshes as they are).
    Bytes frame(const Vector3f& eye, const Vector3f& angles, bool cull = true) {
        GLManager::scene3D->farDistance =
            2.f * std::max(worldIndexator->activeDistance, worldIndexator->farDistance);
        testsupport::beginWorldView(eye, angles);
        testing::internal::CaptureStdout();
        worldIndexator->updateRegions(eye);
        worldIndexator->drawRegions(eye, false, cull);
        testing::internal::GetCapturedStdout();
        return testsupport::readWindowPicture(W, H);
    }

    // Frames until every region to draw coarse has its mesh (bounded by
    // frames and time).
    Bytes settled(const Vector3f& eye, const Vector3f& angles, bool cull = true) {
        const int64_t until = platform::monotonicMicros() + 60 * 1000000;
        Bytes last = frame(eye, angles, cull);
        for (int i = 0; i < 400 && platform::monotonicMicros() < until; ++i) {
            if (worldIndexator->lastFrame.farWaiting == 0 && i > 0) break;
            last = frame(eye, angles, cull);
        }
        EXPECT_EQ(worldIndexator->lastFrame.farWaiting, 0) << "coarse meshes made in time";
        return frame(eye, angles, cull);
    }

    // Regions with geometry within distance of eye (above the sea when it
    // is not drawn below).
    int regionsWithin(const Vector3f& eye, float distance) {
        WorldIndexator& grid = *worldIndexator;
        int n = 0;
        for (int32_t x = 0; x < grid.tableRegionSize.x(); ++x)
            for (int32_t y = 0; y < grid.tableRegionSize.y(); ++y)
                for (int32_t z = 0; z < grid.tableRegionSize.z(); ++z) {
                    const Int3 a = Int3(x, y, z) + grid.tableRegionOrigin;
                    if (grid.getRegion(Int3(x, y, z))->zones.empty()) continue;
                    float squared = 0.f;
                    for (int k = 0; k < 3; ++k) {
                        const float lo = float(a[k]) * grid.sizeOneRegion, hi = lo + grid.sizeOneRegion;
                        const float d = eye[k] < lo ? lo - eye[k] : (eye[k] > hi ? eye[k] - hi : 0.f);
                        squared += d * d;
                    }
                    n += std::sqrt(squared) <= distance;
                }
        return n;
    }

    int grass = 2;
};

constexpr int TOWER_X = 120, TOWER_Z = 120;

TEST_F(FarMeshPicture, BorderWithoutHoleOrDoubleAndAnEditFarAway) {
    makeHills(12);
    worldIndexator->setMeshThreads(1);
    const Vector3f eye(40.f, 150.f, 40.f), angles(-12.f, -135.f, 0.f);
    // Full detail to 700, against full detail to 250 and coarse beyond.
    worldIndexator->activeDistance = 700.f;
    worldIndexator->farDistance = 0.f;
    const Bytes full = settled(eye, angles);
    keep(full, "far-border-full-detail");
    worldIndexator->activeDistance = 250.f;
    worldIndexator->farDistance = 700.f;
    const Bytes mixed = settled(eye, angles);
    keep(mixed, "far-border-near-and-far");
    EXPECT_GT(worldIndexator->lastFrame.farRegions, 0);
    EXPECT_GT(worldIndexator->lastFrame.regionsDrawn, 0);
    // The coarse land covers the fine one: no pixel shows the sky where
    // full detail shows land (a hole at the border would).
    int holes = 0, land = 0;
    for (size_t i = 0; i + 2 < full.size(); i += 3) {
        land += !sky(full, i);
        holes += sky(mixed, i) && !sky(full, i);
    }
    EXPECT_GT(land, W * H / 3);
    EXPECT_LE(holes, W * H / 1000) << "sky seen through the land";

    // Without culling every region within the far distance is drawn once:
    // in full within the view distance (as the near view alone draws it),
    // coarse beyond.
    settled(eye, angles, false);
    const int nearDrawn = worldIndexator->lastFrame.regionsDrawn;
    const int farDrawn = worldIndexator->lastFrame.farRegions;
    EXPECT_EQ(nearDrawn + farDrawn, regionsWithin(eye, 700.f));
    worldIndexator->farDistance = 0.f;
    frame(eye, angles, false);
    EXPECT_EQ(worldIndexator->lastFrame.regionsDrawn, nearDrawn);
    EXPECT_EQ(worldIndexator->lastFrame.farRegions, 0);

    // A tower in a region beyond the view distance: its coarse mesh is made
    // again and shows it.
    worldIndexator->farDistance = 700.f;
    const Bytes before = settled(eye, angles);
    const int64_t quadsBefore = worldIndexator->lastFrame.farQuads;
    testing::internal::CaptureStdout();
    addColumn(TOWER_X, TOWER_Z, 8, 0, 60, grass);
    testing::internal::GetCapturedStdout();
    const Bytes after = settled(eye, angles);
    keep(after, "far-border-tower-added");
    EXPECT_NE(worldIndexator->lastFrame.farQuads, quadsBefore);
    int changed = 0;
    for (size_t i = 0; i + 2 < after.size(); i += 3)
        changed += before[i] != after[i] || before[i + 1] != after[i + 1] || before[i + 2] != after[i + 2];
    EXPECT_GT(changed, 50) << "the tower shows";
    worldIndexator->setMeshThreads(0);
}

TEST_F(FarMeshPicture, HillsOnTheHorizonFromTheGround) {
    makeHills(32);
    // On the ground at one corner, looking across the landscape (2048 units).
    const Vector3f eye(60.f, 140.f, 60.f), angles(-4.f, -135.f, 0.f);
    worldIndexator->activeDistance = 300.f;
    // First from high above, nothing within the view distance: the coarse
    // meshes are the first meshes made (and make the shared pool).
    worldIndexator->farDistance = 3000.f;
    settled(Vector3f(1024.f, 1500.f, 1024.f), Vector3f(-89.f, 0.f, 0.f));
    EXPECT_EQ(worldIndexator->lastFrame.regionsDrawn, 0);
    EXPECT_GT(worldIndexator->lastFrame.farRegions, 500);
    worldIndexator->farDistance = 0.f;
    const Bytes nearOnly = frame(eye, angles);
    worldIndexator->activeDistance = 300.f;
    worldIndexator->farDistance = 3000.f;
    const Bytes withFar = settled(eye, angles);
    keep(nearOnly, "far-hills-view-300");
    keep(withFar, "far-hills-view-300-far-3000");
    EXPECT_GT(worldIndexator->lastFrame.farRegions, 200);
    // The highest row showing land: far hills stand above the near ones.
    auto horizonRow = [](const Bytes& p) {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (!sky(p, (size_t(y) * W + size_t(x)) * 3)) return y;
        return H;
    };
    int landNear = 0, landFar = 0;
    for (size_t i = 0; i + 2 < withFar.size(); i += 3) {
        landNear += !sky(nearOnly, i);
        landFar += !sky(withFar, i);
    }
    EXPECT_LT(horizonRow(withFar) + 10, horizonRow(nearOnly)) << "hills rise above the near land";
    EXPECT_GT(landFar, landNear + W * H / 20);
}

TEST_F(FarMeshPicture, DemoWorldFrom1500UnitsUp) {
    makeWorld(10.f, 16);  // the demo's cubes and regions
    testing::internal::CaptureStdout();
    world->loadWorldFrom(testsupport::gameDir() + "/world.dat");
    testing::internal::GetCapturedStdout();
    worldIndexator->progressiveLoading = false;
    worldSettings().renderUnderWater = false;
    const Vector3f eye(0.f, 1500.f, 0.f), down(-89.f, 0.f, 0.f);
    // The demo's own distances: view 1200, far 4800, first (nothing lies
    // within the view distance: the coarse meshes are the first made),
    // against full detail to 4800.
    worldIndexator->activeDistance = 1200.f;
    worldIndexator->farDistance = 4800.f;
    const Bytes withFar = settled(eye, down);
    const WorldIndexator::FrameStats f = worldIndexator->lastFrame;
    worldIndexator->farDistance = 0.f;
    const Bytes nearOnly = frame(eye, down);
    worldIndexator->activeDistance = 4800.f;
    const Bytes full = frame(eye, down);
    const int fullDrawn = worldIndexator->lastFrame.regionsDrawn;
    keep(nearOnly, "far-demo-above-view-1200");
    keep(withFar, "far-demo-above-view-1200-far-4800");
    keep(full, "far-demo-above-full-4800");
    EXPECT_GT(f.farRegions, 0);
    // Every region the full-detail view draws is drawn, in full or coarse.
    EXPECT_GE(f.regionsDrawn + f.farRegions, fullDrawn);
    int landFull = 0, landFar = 0, landNear = 0;
    for (size_t i = 0; i + 2 < full.size(); i += 3) {
        landFull += !sky(full, i);
        landFar += !sky(withFar, i);
        landNear += !sky(nearOnly, i);
    }
    EXPECT_GE(landFar, landFull) << "the whole valley and its coast";
    EXPECT_GT(landFar, landNear);
}

}  // namespace
