// Cube zones without a window: face geometry and texture coordinates, the
// random texture shift, the hidden-face test and the point and segment
// tests of collision.
#include "WorldTestSupport.h"

#include "world/CubeZone.h"

using worldtest::HeadlessWorld;

namespace {

// Each test starts from a world of 10-unit cubes and 16-cube regions, built by SetUp.
class CubeZoneFixture : public HeadlessWorld {
protected:
    void SetUp() override { makeWorld(10.f, 16); }
    // A type with the three texture flags.
    int typeWith(bool repeat, bool keep, bool fixed) {
        // Each call registers a new collidable type and returns its index, so every case gets a
        // type with its own flags.
        return world->addCubeType(worldtest::sameNames("stone.png"), {repeat, keep, fixed},
                                  true);
    }
};

// Compares the four corners one component at a time with float tolerance; want must hold at least
// four entries.
void expectUV(const Vector2f (&uv)[4], const std::vector<Vector2f>& want, const char* what) {
    for (int c = 0; c < 4; ++c) {
        EXPECT_FLOAT_EQ(uv[c].x(), want[size_t(c)].x()) << what << " corner " << c;
        EXPECT_FLOAT_EQ(uv[c].y(), want[size_t(c)].y()) << what << " corner " << c;
    }
}

TEST_F(CubeZoneFixture, FacesOfAFourByTwoByOneZone) {
    // 4 x 2 x 1 cubes of edge 10 centred at (100, 50, 30).
    const Vector3f size(40.f, 20.f, 10.f), centre(100.f, 50.f, 30.f);
    struct Case {
        const char* what;
        bool repeat, keep;
        int face;
        std::vector<Vector2f> uv;
    };
    // With 4 x 2 x 1 cubes, the top spans x and z, so repeating gives u 0..4 and v 0..1, and the
    // front spans x and y, giving u 0..4 and v 1..-1. Stretching maps any face to 0..1. Without
    // keep scale, the values are the kept ones divided by 25: top 1 becomes 0.04, and left's
    // counts 1 and 2 become 0.04 and 0.08.
    const Case cases[] = {
        {"top, repeated", true, true, FACE_TOP, {{0, 0}, {0, 1}, {4, 1}, {4, 0}}},
        {"front, repeated", true, true, FACE_FRONT, {{0, 1}, {4, 1}, {4, -1}, {0, -1}}},
        {"right, repeated", true, true, FACE_RIGHT, {{1, 1}, {1, -1}, {0, -1}, {0, 1}}},
        {"back, repeated", true, true, FACE_BACK, {{4, -1}, {0, -1}, {0, 1}, {4, 1}}},
        {"top, stretched", false, true, FACE_TOP, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
        {"top, stretched and divided", false, false, FACE_TOP,
         {{0, 0.96f}, {0, 1}, {0.04f, 1}, {0.04f, 0.96f}}},
        {"left, repeated and divided", true, false, FACE_LEFT,
         {{0, 1}, {0.04f, 1}, {0.04f, 0.92f}, {0, 0.92f}}},
    };
    for (const Case& c : cases) {
        // Fixed offset is set so the random shift is left out and the coordinates can be compared
        // exactly.
        CubeZone zone(size, centre, typeWith(c.repeat, c.keep, true));
        CubeZoneFaces faces;
        zone.computeFaces(faces);
        expectUV(faces.texCoords[c.face], c.uv, c.what);
    }

    CubeZone zone(size, centre, solid);
    CubeZoneFaces faces;
    zone.computeFaces(faces);
    // Centre 100 plus half of 40 gives x 80..120, the top lies at y 50 + 10 = 60, and z runs
    // 25..35. The left face sits at x = 80 and spans y 40..60.
    const Vector3f top[4] = {{80, 60, 25}, {80, 60, 35}, {120, 60, 35}, {120, 60, 25}};
    const Vector3f left[4] = {{80, 40, 25}, {80, 40, 35}, {80, 60, 35}, {80, 60, 25}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(faces.corners[FACE_TOP][k], top[k]) << k;
        EXPECT_EQ(faces.corners[FACE_LEFT][k], left[k]) << k;
    }
}

TEST_F(CubeZoneFixture, RandomShiftIsSharedByOppositeFacesAndRedrawnEachTime) {
    // Fixed offset is false here, so computeFaces adds a random shift to the texture coordinates.
    CubeZone zone(Vector3f(40.f, 20.f, 10.f), Vector3f(20.f, 10.f, 5.f),
                  typeWith(true, true, false));
    CubeZoneFaces a, b;
    // The same zone computes its faces twice so the two draws can be compared.
    zone.computeFaces(a);
    zone.computeFaces(b);
    for (const CubeZoneFaces* f : {&a, &b}) {
        // u of the corners with base u = 0, and v of the corners with base v = 0.
        const float su[3] = {f->texCoords[FACE_TOP][0].x(), f->texCoords[FACE_FRONT][0].x(),
                             f->texCoords[FACE_LEFT][0].x()};
        // V is stored flipped, so the shift is 1 minus the stored v. For the top, corner 1 is the
        // one whose base v is 0.
        const float sv[3] = {1.f - f->texCoords[FACE_TOP][1].y(),
                             1.f - f->texCoords[FACE_FRONT][0].y(),
                             1.f - f->texCoords[FACE_LEFT][0].y()};
        // Each opposite face must carry the same shift, read at its corner with the same base
        // coordinate: bottom corner 0 for top, back corners 1 and 2 for front, right corners 2 and
        // 0 for left.
        EXPECT_FLOAT_EQ(f->texCoords[FACE_BOTTOM][0].x(), su[0]);
        EXPECT_FLOAT_EQ(1.f - f->texCoords[FACE_BOTTOM][0].y(), sv[0]);
        EXPECT_FLOAT_EQ(f->texCoords[FACE_BACK][1].x(), su[1]);
        EXPECT_FLOAT_EQ(1.f - f->texCoords[FACE_BACK][2].y(), sv[1]);
        EXPECT_FLOAT_EQ(f->texCoords[FACE_RIGHT][2].x(), su[2]);
        EXPECT_FLOAT_EQ(1.f - f->texCoords[FACE_RIGHT][0].y(), sv[2]);
        // Each shift lies within its repeat count (sx 4, sy 2, sz 1).
        const float uMax[3] = {4.f, 4.f, 1.f}, vMax[3] = {1.f, 2.f, 2.f};
        // The top runs along x and z, the front along x and y, and the left along z and y, which
        // sets these bounds.
        for (int p = 0; p < 3; ++p) {
            EXPECT_GE(su[p], 0.f);
            EXPECT_LE(su[p], uMax[p]);
            EXPECT_GE(sv[p], 0.f);
            EXPECT_LE(sv[p], vMax[p]);
        }
    }
    // The shift is drawn again on each computeFaces call, so the top's first corner differs
    // between a and b.
    EXPECT_NE(a.texCoords[FACE_TOP][0], b.texCoords[FACE_TOP][0]);
}

TEST_F(CubeZoneFixture, HiddenFacesNeedOneCollidableNeighbourCoveringAllOfThem) {
    // Rebuilds the world with 1-unit cubes so the zone sizes and centres below are in world units.
    makeWorld(1.f, 32);
    struct Zone {
        Vector3f size, centre;
        bool collidable;
    };
    struct Case {
        const char* what;
        std::vector<Zone> zones;  // zone 0 is tested
        int face;
        bool hidden;
    };
    // Spans 8..12 on every axis. A 2-cube zone centred at (13, 9, 9) spans x 12..14 and y, z
    // 8..10, so its left face at x = 12 lies inside big's right face.
    const Zone big{{4, 4, 4}, {10, 10, 10}, true};
    // In the two-neighbours case, zone 0's right face at x = 11 spans y 8..12. Each neighbour
    // covers only y 8..10 or 10..12, so the face stays visible. In the copy case, the overlapping
    // twin leaves the front face visible.
    const Case cases[] = {
        {"small face inside a big neighbour",
         {{{2, 2, 2}, {13, 9, 9}, true}, big}, FACE_LEFT, true},
        {"big face only partly covered", {big, {{2, 2, 2}, {13, 9, 9}, true}}, FACE_RIGHT, false},
        {"face away from the neighbour", {{{2, 2, 2}, {13, 9, 9}, true}, big}, FACE_RIGHT, false},
        {"non-collidable neighbour hides nothing",
         {{{2, 2, 2}, {13, 9, 9}, true}, {{4, 4, 4}, {10, 10, 10}, false}}, FACE_LEFT, false},
        {"non-collidable zone is hidden by a collidable one",
         {{{2, 2, 2}, {13, 9, 9}, false}, big}, FACE_LEFT, true},
        {"covered by two neighbours together only",
         {{{2, 4, 2}, {10, 10, 9}, true},
          {{2, 2, 2}, {12, 9, 9}, true},
          {{2, 2, 2}, {12, 11, 9}, true}},
         FACE_RIGHT, false},
        {"equal neighbour on top", {{{2, 2, 2}, {0, 0, 0}, true}, {{2, 2, 2}, {0, 2, 0}, true}},
         FACE_TOP, true},
        {"copy of itself", {{{2, 2, 2}, {0, 0, 0}, true}, {{2, 2, 2}, {0, 0, 0}, true}},
         FACE_FRONT, false},
        {"alone", {{{2, 2, 2}, {0, 0, 0}, true}}, FACE_TOP, false},
    };
    for (const Case& c : cases) {
        std::vector<CubeZone> zones;
        // Collidable zones get the fixture's solid type and the others its ghost type.
        for (const Zone& z : c.zones) zones.emplace_back(z.size, z.centre, z.collidable ? solid : ghost);
        CubeZoneFaces faces;
        zones[0].computeFaces(faces);
        // Zone 0 is tested against the whole list, itself included; the alone and copy cases show
        // that itself alone hides nothing.
        EXPECT_EQ(zones[0].isFaceHidden(c.face, faces, zones), c.hidden) << c.what;
    }
}

TEST_F(CubeZoneFixture, PointAndSegmentTests) {
    makeWorld(1.f, 32);
    // Size 2 centred at x = 10 spans 9..11 on x and -1..1 on y and z.
    CubeZone box(Vector3f(2.f, 2.f, 2.f), Vector3f(10.f, 0.f, 0.f), solid);
    CubeZone ghostBox(Vector3f(2.f, 2.f, 2.f), Vector3f(10.f, 0.f, 0.f), ghost);
    CubeZone orphan(Vector3f(2.f, 2.f, 2.f), Vector3f(10.f, 0.f, 0.f), 5);  // no such type

    struct PointCase {
        Vector3f p;
        bool inside;
    };
    // Points on the box's surface count as inside, while 0.001 past a face does not.
    const PointCase points[] = {{{10, 0, 0}, true},  {{9, -1, 1}, true},   {{11, 1, -1}, true},
                                {{11.001f, 0, 0}, false}, {{10, 1.001f, 0}, false}};
    for (const PointCase& c : points) {
        EXPECT_EQ(box.containsPoint(c.p), c.inside) << c.p.x() << " " << c.p.y();
        // A non-collidable zone, or one with an unregistered type index, never contains a point.
        EXPECT_FALSE(ghostBox.containsPoint(c.p));
        EXPECT_FALSE(orphan.containsPoint(c.p));
    }

    struct SegmentCase {
        const char* what;
        Vector3f from, to;
        bool hits;
        Vector3f hit;
    };
    const SegmentCase segments[] = {
        {"through the box", {0, 0, 0}, {20, 0, 0}, true, {9, 0, 0}},
        {"toward the box, ending before it", {0, 0, 0}, {1, 0, 0}, true, {9, 0, 0}},
        {"toward -X", {20, 0, 0}, {0, 0, 0}, false, {}},
        {"straight up", {10, -20, 0}, {10, 20, 0}, false, {}},
        {"passing beside the box", {0, 5, 0}, {20, 5, 0}, false, {}},
        {"from far away, missing", {-1e6f, 5, 0}, {0, 5, 0}, false, {}},
    };
    for (const SegmentCase& c : segments) {
        // Preset to a value no case expects, so an output left unset cannot pass.
        Vector3f hit(-1.f, -1.f, -1.f);
        EXPECT_EQ(box.firstHitOnSegment(c.from, c.to, hit), c.hits) << c.what;
        if (c.hits) {
            EXPECT_EQ(hit, c.hit) << c.what;
        }
        // The ghost zone is never hit, whatever the segment.
        EXPECT_FALSE(ghostBox.firstHitOnSegment(c.from, c.to, hit)) << c.what;
    }
}

TEST_F(CubeZoneFixture, ShadowTrianglesLiveOutOfLineAndCopyDeeply) {
    CubeZone plain(Vector3f(10.f, 10.f, 10.f), Vector3f(5.f, 5.f, 5.f), solid);
    // Sets only a flag, which the next checks show needs no storage beyond the zone itself.
    plain.setFaceFullyShadowed(SHADOW_NEG_Z, true);
    // Flags alone hold no memory outside the record.
    EXPECT_FALSE(plain.hasShadowTriangles());
    EXPECT_EQ(plain.shadowBytes(), 0u);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(plain.shadowTriangles(i).empty()) << i;

    // Copied before any triangles are set, so plain stays without lists, as checked below.
    CubeZone shaded = plain;
    const std::vector<Vector3f> top = {{1, 5, 1}, {2, 5, 1}, {1, 5, 2}};
    const std::vector<Vector3f> side = {{-5, 1, 1}, {-5, 2, 1}, {-5, 1, 2}};
    shaded.setShadowTriangles(SHADOW_POS_Y, top);
    shaded.setShadowTriangles(SHADOW_NEG_X, side);
    EXPECT_TRUE(shaded.hasShadowTriangles());
    EXPECT_GE(shaded.shadowBytes(), 6 * sizeof(Vector3f));
    EXPECT_FALSE(plain.hasShadowTriangles());

    // A copy (made or assigned) has equal lists of its own.
    CubeZone copy = shaded;
    CubeZone assigned = plain;
    // Assigning over a zone that has no lists exercises the assignment path separately from the
    // copy constructor.
    assigned = shaded;
    for (CubeZone* z : {&copy, &assigned}) {
        EXPECT_TRUE(z->isFaceFullyShadowed(SHADOW_NEG_Z));
        EXPECT_EQ(z->shadowTriangles(SHADOW_POS_Y), top);
        EXPECT_EQ(z->shadowTriangles(SHADOW_NEG_X), side);
        // Different addresses show each copy holds its own lists rather than sharing the source's.
        EXPECT_NE(&z->shadowTriangles(SHADOW_POS_Y), &shaded.shadowTriangles(SHADOW_POS_Y));
    }
    // Emptying one copy's list leaves the source and the other copy untouched.
    copy.setShadowTriangles(SHADOW_POS_Y, {});
    EXPECT_EQ(shaded.shadowTriangles(SHADOW_POS_Y), top);
    EXPECT_EQ(assigned.shadowTriangles(SHADOW_POS_Y), top);

    // Emptying the last list gives the memory back.
    copy.setShadowTriangles(SHADOW_NEG_X, {});
    EXPECT_FALSE(copy.hasShadowTriangles());
    EXPECT_EQ(copy.shadowBytes(), 0u);
}

using CubeZoneDeathTest = CubeZoneFixture;

// The DeathTest suffix makes googletest run this suite before the others.
TEST_F(CubeZoneDeathTest, NegativeTypeIndexIsAnInternalError) {
    CubeZone zone(Vector3f(1.f, 1.f, 1.f), Vector3f(), -1);
    // The check runs in a child process; it must exit with code 1, and its stderr must match the
    // pattern id >= 0.
    EXPECT_EXIT(zone.containsPoint(Vector3f()), ::testing::ExitedWithCode(1), "id >= 0");
}

}  // namespace
