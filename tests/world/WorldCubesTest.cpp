// Single cubes of a world made of zones: reading the type at a cube,
// emptying boxes (zones cut into the pieces around the box, across region
// borders) and picking the first cube on a ray through the region grid,
// each checked against a cube-by-cube model of the same world.
#include "world/CubePicker.h"
#include "world/WorldCubes.h"
#include "worldgen/CubeBoxFill.h"
#include "WorldTestSupport.h"

#include <cmath>
#include <map>
#include <random>
#include <tuple>

using worldtest::HeadlessWorld;

namespace {

// Cubes of 10 units, regions of 4 cubes: small boxes cross region borders.
constexpr float CUBE = 10.f;
constexpr int PER_REGION = 4;

// The world cube by cube: type per cube coordinate.
using Model = std::map<std::tuple<int, int, int>, int>;

void fillModel(Model& m, const Int3& a, const Int3& b, int type) {
    for (int x = std::min(a.x(), b.x()); x < std::max(a.x(), b.x()); ++x)
        for (int y = std::min(a.y(), b.y()); y < std::max(a.y(), b.y()); ++y)
            for (int z = std::min(a.z(), b.z()); z < std::max(a.z(), b.z()); ++z)
                m[std::make_tuple(x, y, z)] = type;
}

void emptyModel(Model& m, const Int3& a, const Int3& b) {
    for (int x = std::min(a.x(), b.x()); x < std::max(a.x(), b.x()); ++x)
        for (int y = std::min(a.y(), b.y()); y < std::max(a.y(), b.y()); ++y)
            for (int z = std::min(a.z(), b.z()); z < std::max(a.z(), b.z()); ++z)
                m.erase(std::make_tuple(x, y, z));
}

int modelAt(const Model& m, int x, int y, int z) {
    auto it = m.find(std::make_tuple(x, y, z));
    return it == m.end() ? -1 : it->second;
}

struct Fill {
    Int3 a, b;
    int type;
};

}  // namespace

class WorldCubesTest : public HeadlessWorld {
protected:
    void SetUp() override { makeWorld(CUBE, PER_REGION); }
    void fill(Model& m, const Fill& f) {
        ASSERT_TRUE(fillBoxWithCubes(*world, f.a, f.b, f.type));
        fillModel(m, f.a, f.b, f.type);
    }
    // Every cube of the box lo..hi reads what the model holds.
    void expectLikeModel(const Model& m, const Int3& lo, const Int3& hi, const std::string& what) {
        WorldCubes cubes(*worldIndexator, CUBE);
        int wrong = 0;
        for (int x = lo.x(); x < hi.x(); ++x)
            for (int y = lo.y(); y < hi.y(); ++y)
                for (int z = lo.z(); z < hi.z(); ++z)
                    if (cubes.cubeAt(Int3(x, y, z)) != modelAt(m, x, y, z) && ++wrong <= 3)
                        ADD_FAILURE() << what << ": cube " << x << ", " << y << ", " << z
                                      << " reads " << cubes.cubeAt(Int3(x, y, z)) << ", model "
                                      << modelAt(m, x, y, z);
        EXPECT_EQ(wrong, 0) << what;
    }
    size_t zoneCount() {
        size_t n = 0;
        for (WorldRegion* r : worldIndexator->tableRegions) n += r->zones.size();
        return n;
    }
};

TEST_F(WorldCubesTest, RemovingBoxesLeavesExactlyTheCubesAroundThem) {
    struct Case {
        const char* name;
        Fill fill;
        Int3 removeA, removeB;
        bool changes;
    };
    const Case cases[] = {
        {"one cube inside a box", {{0, 0, 0}, {3, 3, 3}, 0}, {1, 1, 1}, {2, 2, 2}, true},
        {"corners given high first", {{0, 0, 0}, {3, 3, 3}, 0}, {2, 2, 2}, {1, 1, 1}, true},
        {"across region borders", {{-3, 0, -3}, {6, 2, 6}, 1}, {2, 1, 2}, {5, 3, 5}, true},
        {"box larger than the zone", {{1, 1, 1}, {3, 2, 3}, 0}, {-5, -5, -5}, {9, 9, 9}, true},
        {"a slab through the middle", {{0, 0, 0}, {8, 4, 2}, 0}, {3, 0, 0}, {5, 4, 2}, true},
        {"touching a face only", {{0, 0, 0}, {2, 2, 2}, 0}, {2, 0, 0}, {4, 2, 2}, false},
        {"corners sharing a plane", {{0, 0, 0}, {2, 2, 2}, 0}, {0, 0, 0}, {2, 0, 2}, false},
        {"far outside the table", {{0, 0, 0}, {2, 2, 2}, 0}, {900, 900, 900}, {901, 901, 901}, false},
    };
    for (const Case& c : cases) {
        makeWorld(CUBE, PER_REGION);
        Model m;
        fill(m, c.fill);
        world->addObject(Vector3f(15.f, 15.f, 15.f), 3);
        const int changed = WorldCubes(*worldIndexator, CUBE).removeBox(c.removeA, c.removeB);
        EXPECT_EQ(changed > 0, c.changes) << c.name;
        if (c.removeA.x() != c.removeB.x() && c.removeA.y() != c.removeB.y() &&
            c.removeA.z() != c.removeB.z())
            emptyModel(m, c.removeA, c.removeB);
        expectLikeModel(m, Int3(-6, -3, -6), Int3(10, 6, 10), c.name);
        // Objects stay where they were.
        EXPECT_EQ(regionAtAbsolute(Int3(0, 0, 0))->customObjects.size(), 1u) << c.name;
    }
}

TEST_F(WorldCubesTest, ManyRemovalsKeepTheWorldEqualToTheModel) {
    Model m;
    fill(m, Fill{{-8, 0, -8}, {8, 3, 8}, 0});
    fill(m, Fill{{-2, 3, -2}, {2, 6, 2}, 1});
    std::mt19937 random(7);
    auto coordinate = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    for (int i = 0; i < 60; ++i) {
        Int3 a(coordinate(-9, 9), coordinate(-1, 7), coordinate(-9, 9));
        Int3 b(a.x() + coordinate(1, 3), a.y() + coordinate(1, 2), a.z() + coordinate(1, 3));
        WorldCubes(*worldIndexator, CUBE).removeBox(a, b);
        emptyModel(m, a, b);
    }
    expectLikeModel(m, Int3(-10, -1, -10), Int3(10, 8, 10), "after 60 removals");
    // Pieces are whole cubes: the zones still add up to the model's cubes.
    double volume = 0;
    for (WorldRegion* r : worldIndexator->tableRegions)
        for (const CubeZone& z : r->zones) volume += double(z.size.x()) * z.size.y() * z.size.z();
    EXPECT_NEAR(volume / (CUBE * CUBE * CUBE), double(m.size()), 1e-3);
}

TEST_F(WorldCubesTest, CubeTypeIsReadAtItsCoordinatesOnly) {
    Model m;
    fill(m, Fill{{-1, -1, -1}, {1, 1, 1}, 1});
    WorldCubes cubes(*worldIndexator, CUBE);
    EXPECT_EQ(cubes.cubeAt(Int3(-1, -1, -1)), 1);
    EXPECT_EQ(cubes.cubeAt(Int3(0, 0, 0)), 1);
    EXPECT_EQ(cubes.cubeAt(Int3(1, 0, 0)), -1);
    EXPECT_EQ(cubes.cubeAt(Int3(-2, 0, 0)), -1);
    EXPECT_EQ(cubes.cubeAt(Int3(2000000000, 0, -2000000000)), -1);
}

// The pick against a walk of small steps through the model.
class CubePickerTest : public WorldCubesTest {
protected:
    // The first model cube a fine march along the ray enters.
    bool marchModel(const Model& m, const Vector3f& o, const Vector3f& d, float maxDistance,
                    Int3& cube) {
        // The cube holding the origin is not met.
        int last[3];
        for (int a = 0; a < 3; ++a) last[a] = int(std::floor(o[a] / CUBE));
        for (float t = 0; t <= maxDistance; t += 0.01f) {
            int c[3];
            for (int a = 0; a < 3; ++a) c[a] = int(std::floor((o[a] + d[a] * t) / CUBE));
            if (c[0] == last[0] && c[1] == last[1] && c[2] == last[2]) continue;
            std::copy(c, c + 3, last);
            if (modelAt(m, c[0], c[1], c[2]) >= 0) {
                cube = Int3(c[0], c[1], c[2]);
                return true;
            }
        }
        return false;
    }
};

TEST_F(CubePickerTest, PicksTheFirstCubeAndTheFaceEntered) {
    Model m;
    fill(m, Fill{{0, 0, 0}, {4, 1, 4}, 0});    // a floor across regions
    fill(m, Fill{{9, 0, 0}, {10, 5, 1}, 1});   // a pillar further on +X
    CubePicker picker(*worldIndexator, CUBE);
    struct Case {
        const char* name;
        Vector3f origin, direction;
        float maxDistance;
        bool hit;
        Int3 cube, normal;
    };
    const Case cases[] = {
        {"down onto the floor", {15, 50, 25}, {0, -1, 0}, 1000, true, {1, 0, 2}, {0, 1, 0}},
        {"up from below", {35, -40, 5}, {0, 1, 0}, 1000, true, {3, 0, 0}, {0, -1, 0}},
        {"along +X to the pillar", {-200, 25, 5}, {1, 0, 0}, 1000, true, {9, 2, 0}, {-1, 0, 0}},
        {"along -X into the floor's side", {200, 5, 15}, {-1, 0, 0}, 1000, true, {3, 0, 1}, {1, 0, 0}},
        {"slanted down", {-25, 40, -25}, {1, -1, 1}, 1000, true, {0, 0, 0}, {0, 1, 0}},
        {"short of the floor", {15, 50, 25}, {0, -1, 0}, 30, false, {}, {}},
        {"missing everything", {15, 50, 25}, {0, 1, 0}, 1000, false, {}, {}},
        {"from inside the pillar", {95, 25, 5}, {0, 1, 0}, 1000, true, {9, 3, 0}, {0, -1, 0}},
        {"from inside its top cube", {95, 45, 5}, {0, 1, 0}, 1000, false, {}, {}},
        {"from inside the floor, out sideways", {5, 5, 5}, {-1, 0, 0}, 1000, false, {}, {}},
        {"from far outside the table", {5000, 5, 5}, {-1, 0, 0}, 6000, true, {9, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        CubePick p;
        const bool hit = picker.pick(c.origin, c.direction, c.maxDistance, p);
        EXPECT_EQ(hit, c.hit) << c.name;
        if (!hit || !c.hit) continue;
        EXPECT_EQ(p.cube, c.cube) << c.name;
        EXPECT_EQ(p.normal, c.normal) << c.name;
    }
}

TEST_F(CubePickerTest, RandomRaysPickWhatAFineWalkMeets) {
    Model m;
    fill(m, Fill{{-8, 0, -8}, {8, 2, 8}, 0});
    fill(m, Fill{{-3, 2, 2}, {-1, 6, 4}, 1});
    fill(m, Fill{{5, 2, -6}, {6, 3, 7}, 0});
    WorldCubes(*worldIndexator, CUBE).removeBox(Int3(-2, 1, -2), Int3(2, 2, 2));
    emptyModel(m, Int3(-2, 1, -2), Int3(2, 2, 2));
    CubePicker picker(*worldIndexator, CUBE);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coordinate(-90.f, 90.f), height(25.f, 90.f),
        unit(-1.f, 1.f);
    int hits = 0, mismatches = 0;
    for (int i = 0; i < 200; ++i) {
        const Vector3f o(coordinate(random), height(random), coordinate(random));
        Vector3f d(unit(random), unit(random) - 0.6f, unit(random));
        d = d * (1.f / d.length());
        Int3 expected;
        const bool expectHit = marchModel(m, o, d, 300.f, expected);
        CubePick p;
        const bool hit = picker.pick(o, d, 300.f, p);
        // A ray grazing an edge may meet either cube by a hundredth of a
        // unit of the walk: a few such rays are allowed, not more.
        if (hit != expectHit || (hit && p.cube != expected)) {
            ++mismatches;
            continue;
        }
        if (!hit) continue;
        ++hits;
        // The face entered faces the ray's origin.
        const Vector3f n(float(p.normal.x()), float(p.normal.y()), float(p.normal.z()));
        EXPECT_LT(n.x() * d.x() + n.y() * d.y() + n.z() * d.z(), 0.f) << "ray " << i;
        EXPECT_EQ(std::abs(p.normal.x()) + std::abs(p.normal.y()) + std::abs(p.normal.z()), 1);
    }
    EXPECT_GT(hits, 60);
    EXPECT_LE(mismatches, 3);
}

TEST(CubePickerRays, TheWindowCentreLooksAlongTheViewAndCornersSpreadByTheFieldOfView) {
    // A view looking along -Z from (1, 2, 3): the identity rotation and the
    // translation -eye.
    float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -3, 1};
    const Vector3f eye = CubePicker::eyeOf(view);
    EXPECT_FLOAT_EQ(eye.x(), 1.f);
    EXPECT_FLOAT_EQ(eye.y(), 2.f);
    EXPECT_FLOAT_EQ(eye.z(), 3.f);
    Vector3f d = CubePicker::directionThrough(view, 90.f, 4.f / 3.f, 400, 300, 800, 600);
    EXPECT_NEAR(d.x(), 0, 1e-6);
    EXPECT_NEAR(d.y(), 0, 1e-6);
    EXPECT_NEAR(d.z(), -1, 1e-6);
    // Top edge's middle at 90 degrees: 45 degrees up.
    d = CubePicker::directionThrough(view, 90.f, 4.f / 3.f, 400, 0, 800, 600);
    EXPECT_NEAR(d.y(), -d.z(), 1e-5);
    EXPECT_GT(d.y(), 0);
    // Right edge: tan = aspect.
    d = CubePicker::directionThrough(view, 90.f, 4.f / 3.f, 800, 300, 800, 600);
    EXPECT_NEAR(d.x() / -d.z(), 4.f / 3.f, 1e-5);
    // A view turned 90 degrees about Y (looking along -X): the centre ray
    // turns with it.
    float turned[16] = {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1};
    d = CubePicker::directionThrough(turned, 60.f, 1.f, 50, 50, 100, 100);
    EXPECT_NEAR(d.x(), -1, 1e-6);
}
