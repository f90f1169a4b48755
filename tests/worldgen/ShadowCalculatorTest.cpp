// Static shadows in a world without window: faces turned away from the
// light, the shadow a box casts on a floor compared with its exact outline,
// what casts nothing, the console lines, and the same world file whatever
// the number of threads.
#include "GenerationTestWorld.h"

#include "TestSupport.h"
#include "worldgen/CellShadow.h"
#include "worldgen/CubeBoxFill.h"
#include "worldgen/GenerationSettings.h"
#include "worldgen/Heightmap.h"
#include "worldgen/LandscapeGenerator.h"
#include "worldgen/ShadowCalculator.h"

#include <algorithm>
#include <cmath>

using worldgentest::GenerationWorld;
using worldgentest::WorkingDirectory;
using worldgentest::noProgress;

namespace {


// The face's triangles in its plane coordinates (y, z / x, z / x, y).
std::vector<shadows::Triangle2D> planeTriangles(const CubeZone& zone, int face) {
    // Points come in groups of three, one triangle each; a group is read only when all three of
    // its points exist.
    const std::vector<Vector3f>& points = zone.shadowTriangles(face);
    // Faces 0 and 1 keep y, z (u = 1, v = 2), faces 2 and 3 keep x, z (u = 0, v = 2), and faces 4
    // and 5 keep x, y (u = 0, v = 1).
    const int u = face < 2 ? 1 : 0, v = face < 4 ? 2 : 1;
    std::vector<shadows::Triangle2D> triangles;
    for (size_t i = 0; i + 3 <= points.size(); i += 3)
        triangles.push_back(shadows::Triangle2D{{Vector2f(points[i][u], points[i][v]),
                                                 Vector2f(points[i + 1][u], points[i + 1][v]),
                                                 Vector2f(points[i + 2][u], points[i + 2][v])}});
    return triangles;
}

// The exact shadow of a box on a horizontal plane from a point light: the
// convex hull of its projected corners, with the distance of a point to
// its outline.
class ProjectedHull {
public:
    // Bits 0, 1 and 2 of k choose hi or lo for x, y and z, so the loop visits each of the eight
    // corners once.
    ProjectedHull(const Vector3f& light, const Vector3f& lo, const Vector3f& hi, double planeY) {
        std::vector<std::pair<double, double>> p;
        for (int k = 0; k < 8; ++k) {
            double x = (k & 1) ? hi.x() : lo.x(), y = (k & 2) ? hi.y() : lo.y(),
                   z = (k & 4) ? hi.z() : lo.z();
            // t stretches the ray from the light through the corner down to planeY. With the
            // test's light, the top corner (60, 50, 60) gets t = -10070 / -10030 ≈ 1.004 and lands
            // near (71.9, 71.9). Bottom corners at y = 10 get t = 1 and stay put.
            double t = (planeY - light.y()) / (y - light.y());
            p.emplace_back(light.x() + t * (x - light.x()), light.z() + t * (z - light.z()));
        }
        // The monotone chain needs the points sorted by x, then by z.
        std::sort(p.begin(), p.end());
        // Monotone chain, counter-clockwise.
        auto cross = [](const std::pair<double, double>& o, const std::pair<double, double>& a,
                        const std::pair<double, double>& b) {
            return (a.first - o.first) * (b.second - o.second) -
                   (a.second - o.second) * (b.first - o.first);
        };
        // The first pass builds the lower chain over ascending points and the second the upper
        // chain over the reversed ones. Each pass drops its last point, which is the other chain's
        // first.
        for (int pass = 0; pass < 2; ++pass) {
            size_t start = hull.size();
            for (const auto& q : p) {
                // A clockwise or straight turn (cross <= 0) pops the previous point, so duplicates
                // and collinear points go and the outline turns only left.
                while (hull.size() >= start + 2 && cross(hull[hull.size() - 2], hull.back(), q) <= 0)
                    hull.pop_back();
                hull.push_back(q);
            }
            hull.pop_back();
            std::reverse(p.begin(), p.end());
        }
    }
    // For a counter-clockwise hull, a point is inside when it lies left of or on every edge; a
    // negative cross product for any edge puts it outside.
    bool inside(double x, double z) const {
        for (size_t i = 0; i < hull.size(); ++i) {
            const auto &a = hull[i], &b = hull[(i + 1) % hull.size()];
            if ((b.first - a.first) * (z - a.second) - (b.second - a.second) * (x - a.first) < 0)
                return false;
        }
        return true;
    }
    // For each edge, the point is projected onto the edge's line and t is clamped to the segment;
    // the shortest distance to that foot is kept.
    double distanceToOutline(double x, double z) const {
        double best = 1e30;
        for (size_t i = 0; i < hull.size(); ++i) {
            const auto &a = hull[i], &b = hull[(i + 1) % hull.size()];
            double dx = b.first - a.first, dz = b.second - a.second;
            double t = ((x - a.first) * dx + (z - a.second) * dz) / (dx * dx + dz * dz);
            t = std::max(0.0, std::min(1.0, t));
            best = std::min(best, std::hypot(x - a.first - t * dx, z - a.second - t * dz));
        }
        return best;
    }
    // Distance to the nearest hull vertex, used to skip samples where the shadow is only exact to
    // a cell.
    double distanceToCorner(double x, double z) const {
        double best = 1e30;
        for (const auto& a : hull) best = std::min(best, std::hypot(x - a.first, z - a.second));
        return best;
    }

private:
    std::vector<std::pair<double, double>> hull;
};

}  // namespace

// Each test starts from makeWorld(10, 16); the tests that need other or fresh worlds call
// makeWorld again.
class Shadows : public GenerationWorld {
protected:
    // Cubes of 10 units, regions of 16 cubes, as in the game.
    void SetUp() override { makeWorld(10.f, 16); }

    void fill(const Int3& a, const Int3& b, int type) {
        // The fill's console lines are captured and dropped so they do not reach the test log.
        testing::internal::CaptureStdout();
        ASSERT_TRUE(fillBoxWithCubes(*world, a, b, type));
        testing::internal::GetCapturedStdout();
    }
    // Returns what the computation prints, for the tests that compare console lines.
    std::string cursorShadows(const Int3& cursor, int threads = 1) {
        testing::internal::CaptureStdout();
        shadows::computeCursorRegionShadows(*world, cursor, threads, noProgress);
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(Shadows, LoneZoneHasOnlyTheFacesAwayFromTheLightShadowed) {
    fill(Int3(2, 2, 2), Int3(4, 4, 4), GROUND);
    EXPECT_EQ(cursorShadows(Int3(2, 2, 2)),
              "Calculating shadows for region 1x1x1:\n=\nCalculating shadows done.\n");
    const CubeZone& zone = zonesAtCube(2, 2, 2).at(0);
    // The light lies toward -X, +Y and -Z.
    const bool fully[6] = {false, true, true, false, false, true};
    // With nothing else in the world, no face is partly shadowed, so every triangle list stays
    // empty.
    for (int f = 0; f < 6; ++f) {
        EXPECT_EQ(zone.isFaceFullyShadowed(f), fully[f]) << "face " << f;
        EXPECT_TRUE(zone.shadowTriangles(f).empty()) << "face " << f;
    }
}

TEST_F(Shadows, BoxOnAFloorCastsItsExactShadowTowardPlusXAndPlusZ) {
    // Floor: x, z 0..160, y 0..10. Box: x, z 20..60, y 10..50, on the floor.
    // Light of region (0, 0, 0): its centre (80, 80, 80) + (-3000, 10000, -3000).
    const Vector3f light(-2920.f, 10080.f, -2920.f);
    // The hull lies on y = 10, the floor's top, where the shadow is measured.
    const ProjectedHull hull(light, Vector3f(20, 10, 20), Vector3f(60, 50, 60), 10.0);
    // For GHOST the expected shadow includes the floor under the box, unlike the solid box, which
    // hides that part.
    for (int boxType : {GROUND, GHOST}) {
        SCOPED_TRACE(boxType == GROUND ? "solid box" : "box that is only drawn");
        // A fresh world per box type keeps the first run's cubes and shadows out of the second.
        makeWorld(10.f, 16);
        fill(Int3(0, 0, 0), Int3(16, 1, 16), GROUND);
        fill(Int3(2, 1, 2), Int3(6, 5, 6), boxType);
        cursorShadows(Int3(0, 0, 0));
        const CubeZone& floor = zonesAtCube(0, 0, 0).at(0);
        // Only the floor's top, face 3, may carry shadow triangles.
        for (int f : {0, 1, 2, 4, 5})
            EXPECT_TRUE(floor.shadowTriangles(f).empty()) << "face " << f;
        for (const Vector3f& p : floor.shadowTriangles(3)) ASSERT_EQ(p.y(), 5.f) << "on the top";

        // Sample the floor's top every unit, off the cell borders (cells are
        // emitted with a small gap between them); the part under a solid box
        // is left out, shadow edges are exact to a tenth and corners to a cell.
        std::vector<shadows::Triangle2D> triangles = planeTriangles(floor, 3);
        ASSERT_FALSE(triangles.empty());
        int shadowed = 0;
        // Starting at 0.3 with steps of 1 gives 160 x 160 = 25600 samples, none on a cell border.
        for (double x = 0.3; x < 160; x += 1)
            for (double z = 0.3; z < 160; z += 1) {
                // Skips samples within 0.6 of the exact outline or within 5 of a hull corner, the
                // tolerances named above.
                if (hull.distanceToOutline(x, z) < 0.6 || hull.distanceToCorner(x, z) < 5) continue;
                bool underBox = x > 20 && x < 60 && z > 20 && z < 60;
                bool expected = hull.inside(x, z) && !(underBox && boxType == GROUND);
                // The sample is shifted by -80, the centre of the 160-wide floor, into the
                // coordinates the triangles use.
                bool covered = shadows::pointInShadow(Vector2f(float(x - 80), float(z - 80)), triangles);
                ASSERT_EQ(covered, expected) << "at " << x << ", " << z;
                shadowed += covered;
            }
        // The hull covers about 1600 + 2 x 40 x 12 ≈ 2550 square units. The solid box hides the 40
        // x 40 under it, leaving about 950 before the skipped borders, hence 700 against 2000.
        EXPECT_GT(shadowed, boxType == GROUND ? 700 : 2000);
    }
}

TEST_F(Shadows, WhatCastsNothing) {
    // Each case builds a floor and one caster and checks only whether the floor's top gets any
    // shadow triangles.
    const struct {
        const char* name;
        Int3 floorHigh;     // the floor spans (0, 0, 0) to this, in cubes of 1
        Int3 casterLow, casterHigh;
        bool shadowed;
    } cases[] = {
        {"a wall whose bottom is below the floor's top", Int3(30, 2, 30), Int3(10, 1, 4), Int3(12, 12, 26), false},
        {"the same wall standing on the floor", Int3(30, 2, 30), Int3(10, 2, 4), Int3(12, 12, 26), true},
        {"a roof over a floor 5 units wide", Int3(5, 1, 30), Int3(0, 3, 0), Int3(5, 4, 30), false},
        {"a roof over a floor 6 units wide", Int3(6, 1, 30), Int3(0, 3, 0), Int3(6, 4, 30), true},
        {"a roof over a floor 5 units deep", Int3(30, 1, 5), Int3(0, 3, 0), Int3(30, 4, 5), false},
    };
    for (const auto& c : cases) {
        // Cubes of 1 unit and regions of 32, so each 30-cube floor stays in region (0, 0, 0); each
        // case starts from a new world.
        makeWorld(1.f, 32);
        fill(Int3(0, 0, 0), c.floorHigh, GROUND);
        fill(c.casterLow, c.casterHigh, GROUND);
        cursorShadows(Int3(0, 0, 0));
        const CubeZone& floor = zonesAtCube(0, 0, 0).at(0);
        EXPECT_EQ(!floor.shadowTriangles(3).empty(), c.shadowed) << c.name;
    }
}

TEST_F(Shadows, ComputingAgainGivesTheSameLists) {
    fill(Int3(0, 0, 0), Int3(16, 1, 16), GROUND);
    fill(Int3(2, 1, 2), Int3(6, 5, 6), GROUND);
    fill(Int3(8, 1, 3), Int3(9, 9, 12), TOP);
    cursorShadows(Int3(0, 0, 0));
    // A copy is kept, since the next computation overwrites the zones' shadow lists.
    const std::vector<CubeZone> first = zonesAtCube(0, 0, 0);
    // The second run uses 3 threads, so equal lists also show that the thread count leaves the
    // result unchanged.
    cursorShadows(Int3(0, 0, 0), 3);
    const std::vector<CubeZone>& second = zonesAtCube(0, 0, 0);
    ASSERT_EQ(first.size(), second.size());
    size_t points = 0;
    for (size_t z = 0; z < first.size(); ++z)
        for (int f = 0; f < 6; ++f) {
            EXPECT_EQ(first[z].shadowTriangles(f), second[z].shadowTriangles(f)) << z << " " << f;
            EXPECT_EQ(first[z].isFaceFullyShadowed(f), second[z].isFaceFullyShadowed(f));
            points += first[z].shadowTriangles(f).size();
        }
    // Guards against a pass where neither run produced any shadow points.
    EXPECT_GT(points, size_t(0));
}

TEST_F(Shadows, CursorOutsideTheGridDoesNothing) {
    fill(Int3(0, 0, 0), Int3(16, 1, 16), GROUND);
    fill(Int3(2, 1, 2), Int3(6, 5, 6), GROUND);
    // Both cursors lie outside the grid: nothing is printed, and, as the loop below checks, no
    // face gets shadow data.
    EXPECT_EQ(cursorShadows(Int3(100, 0, 0)), "");
    EXPECT_EQ(cursorShadows(Int3(0, -40, 0)), "");
    for (const CubeZone& z : zonesAtCube(0, 0, 0))
        for (int f = 0; f < 6; ++f) {
            EXPECT_FALSE(z.isFaceFullyShadowed(f));
            EXPECT_TRUE(z.shadowTriangles(f).empty());
        }
}

TEST_F(Shadows, AllRegionsPrintOneLinePerRegionInGridOrder) {
    fill(Int3(2, 2, 2), Int3(4, 4, 4), GROUND);
    fill(Int3(3, 4, 3), Int3(4, 5, 4), GROUND);
    // In these lines the middle region index changes fastest, then the last, then the first.
    const std::string expected =
        "Calculating shadows ... please wait ... (size=BasicVector<3,?(sizeof=4)> (2;2;2;))\n"
        "Region 0x0x0 \nRegion 0x1x0 \nRegion 0x0x1 \nRegion 0x1x1 \n"
        "Region 1x0x0 \nRegion 1x1x0 \nRegion 1x0x1 \nRegion 1x1x1 ==\n"
        "... calculating shadows done.\n";
    // The same text is expected for 1 and 3 threads, so the print order does not follow the
    // threads.
    for (int threads : {1, 3}) {
        int64_t lastDone = -1, lastTotal = -1;
        testing::internal::CaptureStdout();
        // Only the last progress report is kept, and that is the one checked.
        shadows::computeAllShadows(*world, threads, [&](int64_t done, int64_t total) {
            lastDone = done;
            lastTotal = total;
        });
        EXPECT_EQ(testing::internal::GetCapturedStdout(), expected) << threads << " threads";
        EXPECT_EQ(lastDone, 2) << threads << " threads";
        EXPECT_EQ(lastTotal, 2) << threads << " threads";
    }
}

// The count the caller configured (the game's settings, where the
// environment's override is read), else one per core; at most 256.
TEST_F(Shadows, ThreadCountIsTheConfiguredOneWithinItsBounds) {
    // 5 passes through, 100000 is capped at 256, and the default and a negative request both yield
    // at least one thread.
    EXPECT_EQ(shadows::shadowThreadCount(5), 5);
    EXPECT_EQ(shadows::shadowThreadCount(100000), 256);
    EXPECT_GE(shadows::shadowThreadCount(), 1);
    EXPECT_GE(shadows::shadowThreadCount(-3), 1);
}

TEST_F(Shadows, OneAndFourThreadsSaveTheSameWorldFile) {
    // A 4 x 4 landscape with random boxes, saved without shadows.
    testsupport::TempDir dir;
    const std::string plain = dir.file("plain.dat");
    {
        WorkingDirectory in(testsupport::gameDir());
        // The extra random cubes give the shadow pass more geometry to work on.
        generationSettings().nbAdditionalRandomCubes = 20;
        testing::internal::CaptureStdout();
        Heightmap heightmap;
        std::string problem;
        readHeightmap("world_heightmap.png", heightmap, problem);
        bool made = landscape::generateFullWorld(*world, Int3(0, 0, 0), 4, {0, 1, 0}, heightmap,
                                                 noProgress);
        world->saveWorldTo(plain);
        testing::internal::GetCapturedStdout();
        // Settings are reset before the assertion, so a failed generation does not leave the extra
        // cubes for later tests.
        generationSettings() = GenerationSettings();
        ASSERT_TRUE(made);
    }
    std::string files[2], consoles[2];
    const int threads[2] = {1, 4};
    for (int i = 0; i < 2; ++i) {
        const std::string shadowed = dir.file("shadowed" + std::to_string(i) + ".dat");
        testing::internal::CaptureStdout();
        // Each run starts from the same shadowless file, so the two differ only in thread count.
        world->loadWorldFrom(plain);
        testing::internal::GetCapturedStdout();
        testing::internal::CaptureStdout();
        shadows::computeAllShadows(*world, threads[i], noProgress);
        consoles[i] = testing::internal::GetCapturedStdout();
        testing::internal::CaptureStdout();
        world->saveWorldTo(shadowed);
        testing::internal::GetCapturedStdout();
        files[i] = testsupport::readFile(shadowed);
    }
    // At least 10000 extra bytes show that shadow data was written.
    EXPECT_GT(files[0].size(), testsupport::readFile(plain).size() + 10000) << "shadows were saved";
    EXPECT_TRUE(files[0] == files[1]) << "the world files differ";
    EXPECT_EQ(consoles[0], consoles[1]);
    // The shadowed world loads again.
    testing::internal::CaptureStdout();
    // Loads the file from the 4-thread run to show it reads back.
    world->loadWorldFrom(dir.file("shadowed1.dat"));
    testing::internal::GetCapturedStdout();
}

TEST_F(Shadows, TheGridsWatcherIsToldBeforeTheZonesChange) {
    struct Watcher : WorldChangeObserver {
        void regionWillChange(const Int3& local) override {
            // Reads the floor top's shadow list when notified, before the computation replaces it.
            const CubeZone& z = worldIndexator->getRegion(local)->zones.at(0);
            told.push_back(z.shadowTriangles(3).size());
        }
        void allRegionsWillChange() override {}
        void tableWillResize() override {}
        std::vector<size_t> told;  // shadow points of the floor's top when told
    } watcher;
    fill(Int3(0, 0, 0), Int3(16, 1, 16), GROUND);
    fill(Int3(2, 1, 2), Int3(6, 5, 6), GROUND);
    worldIndexator->setChangeObserver(&watcher);
    // The floor has no shadows yet, so this call records 0.
    cursorShadows(Int3(0, 0, 0));
    // The watcher sees the first run's lists, which must equal the final ones because recomputing
    // gives the same lists.
    cursorShadows(Int3(0, 0, 0), 2);
    // Detached before the local watcher goes out of scope.
    worldIndexator->setChangeObserver(nullptr);
    ASSERT_EQ(watcher.told.size(), size_t(2));
    EXPECT_EQ(watcher.told[0], size_t(0));
    EXPECT_EQ(watcher.told[1], zonesAtCube(0, 0, 0).at(0).shadowTriangles(3).size());
    EXPECT_GT(watcher.told[1], size_t(0));
}
