// Region meshing without a window: the indexed hidden-face rule against the
// zone-by-zone rule it replaces, and the covered and merged mesh against the
// plain one-quad-per-face mesh, point by point, on random boxes, terrain
// columns and the starter world.
#include "WorldTestSupport.h"

#include "GameRandom.h"
#include "world/RegionMesher.h"

#include <cmath>
#include <map>
#include <string>

using worldtest::HeadlessWorld;
using worldtest::sameNames;

namespace {

// A drawn quad as the tests see it: an axis-aligned rectangle in a plane,
// facing one way, with texture coordinates that are affine over it.
struct FlatQuad {
    int face;
    int32_t key;
    int axisN, axisU, axisV;
    float plane, u0, u1, v0, v1;
    Vector3f corners[4];
    Vector2f uv[4];

    bool holds(float u, float v) const { return u0 <= u && u <= u1 && v0 <= v && v <= v1; }
    // Texture coordinates at (u, v), from the corners.
    Vector2f uvAt(float u, float v) const {
        // Two corners that differ along u, and two along v.
        Vector2f base = uv[0];
        float bu = corners[0][axisU], bv = corners[0][axisV];
        Vector2f du, dv;
        for (int c = 1; c < 4; ++c) {
            float cu = corners[c][axisU] - bu, cv = corners[c][axisV] - bv;
            if (cu != 0.f && cv == 0.f) du = (uv[c] - base) / cu;
            if (cv != 0.f && cu == 0.f) dv = (uv[c] - base) / cv;
        }
        return base + du * (u - bu) + dv * (v - bv);
    }
};

const int normalOf[6] = {1, 1, 2, 2, 0, 0};
const int uOf[6] = {0, 0, 0, 0, 2, 2};
const int vOf[6] = {2, 2, 1, 1, 1, 1};

std::vector<FlatQuad> quadsOf(const RegionMeshData& data) {
    std::vector<FlatQuad> quads;
    for (const auto& entry : data.batches) {
        int slot = RegionMeshData::slotOfKey(entry.first);
        if (slot == RegionMeshData::SHADOW_SLOT) continue;
        const RegionMeshData::Batch& b = entry.second;
        for (size_t q = 0; q + 4 <= b.quadPositions.size(); q += 4) {
            FlatQuad f;
            f.face = slot / 2;
            f.key = entry.first;
            f.axisN = normalOf[f.face];
            f.axisU = uOf[f.face];
            f.axisV = vOf[f.face];
            f.plane = b.quadPositions[q][f.axisN];
            f.u0 = f.u1 = b.quadPositions[q][f.axisU];
            f.v0 = f.v1 = b.quadPositions[q][f.axisV];
            for (int c = 0; c < 4; ++c) {
                f.corners[c] = b.quadPositions[q + size_t(c)];
                f.uv[c] = b.quadTexCoords[q + size_t(c)];
                f.u0 = std::min(f.u0, f.corners[c][f.axisU]);
                f.u1 = std::max(f.u1, f.corners[c][f.axisU]);
                f.v0 = std::min(f.v0, f.corners[c][f.axisV]);
                f.v1 = std::max(f.v1, f.corners[c][f.axisV]);
            }
            quads.push_back(f);
        }
    }
    return quads;
}

bool sameTexel(const Vector2f& a, const Vector2f& b) {
    for (int i = 0; i < 2; ++i) {
        float d = a[i] - b[i];
        if (std::fabs(d - std::nearbyint(d)) > 1e-3f) return false;
    }
    return true;
}

class RegionMeshing : public HeadlessWorld {
protected:
    void SetUp() override {
        makeWorld(10.f, 16);
        // Tiled types (merged), a shifted one and a stretched one (never
        // merged), and foliage that is only drawn.
        stone = solid;
        brick = world->addCubeType(sameNames("brick.png"), {true, true, true}, true);
        shifted = world->addCubeType(sameNames("dirt.png"), {true, true, false}, true);
        stretched = world->addCubeType(sameNames("sand.png"), {false, false, true}, true);
    }

    // Every face the zone-by-zone rule hides is found hidden by the index.
    // Returns the number of hidden faces.
    int expectSameSingleZoneRule(const std::vector<CubeZone>& zones, const std::string& what) {
        RegionMesher::Settings settings = RegionMesher::currentSettings();
        RegionMesher mesher;
        mesher.build(zones, settings, RegionMesher::drawShifts(zones, settings));
        int hidden = 0;
        for (size_t i = 0; i < zones.size(); ++i) {
            if (!zones[i].hasValidType()) continue;
            CubeZoneFaces faces;
            const int none[6] = {0, 0, 0, 0, 0, 0};
            zones[i].computeFaces(faces, settings.sizeOneCube, CubeTextureLayout(), none);
            for (int f = 0; f < 6; ++f) {
                bool old = zones[i].isFaceHidden(f, faces, zones);
                hidden += old;
                EXPECT_EQ(mesher.hiddenBySingleZone(i, f), old)
                    << what << ": zone " << i << " face " << f;
            }
        }
        return hidden;
    }

    // The covered and merged mesh draws exactly the visible part of the
    // plain mesh, with the same texture and texel at every sample point.
    void expectSamePicture(const std::vector<CubeZone>& zones, const std::string& what,
                           size_t* plainQuads = nullptr, size_t* mergedQuads = nullptr) {
        RegionMesher::Settings settings = RegionMesher::currentSettings();
        // The same random shifts for both meshes.
        std::vector<int> shifts = RegionMesher::drawShifts(zones, settings);
        RegionMesher mesher;
        settings.coverAndMerge = false;
        std::vector<FlatQuad> plain = quadsOf(mesher.build(zones, settings, shifts));
        settings.coverAndMerge = true;
        std::vector<FlatQuad> merged = quadsOf(mesher.build(zones, settings, shifts));
        if (plainQuads) *plainQuads += plain.size();
        if (mergedQuads) *mergedQuads += merged.size();

        // A point of a face is hidden when a collidable zone holds the point
        // half a unit outward.
        auto covered = [&](const FlatQuad& q, const Vector3f& p) {
            Vector3f probe = p;
            probe[q.axisN] += (q.face == 0 || q.face == 2 || q.face == 5) ? 0.49f : -0.49f;
            for (const CubeZone& z : zones)
                if (z.containsPoint(probe)) return true;
            return false;
        };
        auto findIn = [](const std::vector<FlatQuad>& list, const FlatQuad& q, float u, float v,
                         const Vector2f& texel) {
            for (const FlatQuad& o : list)
                if (o.key == q.key && o.plane == q.plane && o.holds(u, v) &&
                    sameTexel(o.uvAt(u, v), texel))
                    return true;
            return false;
        };
        const int steps = 4;
        for (int pass = 0; pass < 2; ++pass) {
            const std::vector<FlatQuad>& from = pass == 0 ? plain : merged;
            const std::vector<FlatQuad>& to = pass == 0 ? merged : plain;
            for (const FlatQuad& q : from) {
                int nu = std::max(1, int((q.u1 - q.u0) / 10.f * steps));
                int nv = std::max(1, int((q.v1 - q.v0) / 10.f * steps));
                for (int i = 0; i < nu; ++i)
                    for (int k = 0; k < nv; ++k) {
                        float u = q.u0 + (q.u1 - q.u0) * (float(i) + 0.5f) / float(nu);
                        float v = q.v0 + (q.v1 - q.v0) * (float(k) + 0.5f) / float(nv);
                        Vector3f p;
                        p[q.axisN] = q.plane;
                        p[q.axisU] = u;
                        p[q.axisV] = v;
                        if (pass == 0 && covered(q, p)) continue;
                        ASSERT_TRUE(findIn(to, q, u, v, q.uvAt(u, v)))
                            << what << (pass == 0 ? ": visible point lost at " : ": point added at ")
                            << p.x() << ", " << p.y() << ", " << p.z() << " face " << q.face;
                    }
            }
        }
    }

    CubeZone box(Int3 lo, Int3 hi, int type) {
        Vector3f size = Vector3f(float(hi.x() - lo.x()), float(hi.y() - lo.y()),
                                 float(hi.z() - lo.z())) * 10.f;
        Vector3f centre = Vector3f(float(lo.x() + hi.x()), float(lo.y() + hi.y()),
                                   float(lo.z() + hi.z())) * 5.f;
        return CubeZone(size, centre, type);
    }

    // Random boxes of every type in one region of 16 cubes, some on the
    // cube lattice and some off it, overlapping freely.
    std::vector<CubeZone> randomBoxes(int count, bool offLattice) {
        std::vector<CubeZone> zones;
        const int types[5] = {stone, brick, shifted, stretched, ghost};
        for (int i = 0; i < count; ++i) {
            Int3 lo(gameRand() % 14, gameRand() % 14, gameRand() % 14);
            Int3 hi = lo + Int3(1 + gameRand() % 3, 1 + gameRand() % 3, 1 + gameRand() % 3);
            CubeZone z = box(lo, hi, types[gameRand() % 5]);
            if (offLattice && i % 3 == 0) z.position += Vector3f(0.25f, 3.f, -0.5f);
            zones.push_back(z);
        }
        return zones;
    }

    // Heightmap columns the way landscape strips are made: a body of one
    // type under a top layer of another, one column per 2 x 2 cubes.
    std::vector<CubeZone> terrainColumns() {
        std::vector<CubeZone> zones;
        for (int x = 0; x < 16; x += 2)
            for (int z = 0; z < 16; z += 2) {
                int h = 2 + (x * 3 + z * 5 + (x * z) % 7) % 12;
                zones.push_back(box(Int3(x, 0, z), Int3(x + 2, h - 1, z + 2), stone));
                zones.push_back(box(Int3(x, h - 1, z), Int3(x + 2, h, z + 2), brick));
            }
        return zones;
    }

    int stone = 0, brick = 0, shifted = 0, stretched = 0;
};

TEST_F(RegionMeshing, IndexedRuleHidesExactlyWhatThePairwiseRuleHides) {
    for (int round = 0; round < 20; ++round)
        EXPECT_GT(expectSameSingleZoneRule(randomBoxes(40 + round * 10, round % 2 == 1),
                                           "random boxes " + std::to_string(round)),
                  0);
    EXPECT_GT(expectSameSingleZoneRule(terrainColumns(), "terrain columns"), 0);
}

TEST_F(RegionMeshing, CoveredAndMergedMeshDrawsTheSameVisibleArea) {
    for (int round = 0; round < 10; ++round)
        expectSamePicture(randomBoxes(30 + round * 10, round % 2 == 1),
                          "random boxes " + std::to_string(round));
    size_t plain = 0, merged = 0;
    expectSamePicture(terrainColumns(), "terrain columns", &plain, &merged);
    EXPECT_LT(merged, plain) << "terrain columns merge into fewer quads";
}

TEST_F(RegionMeshing, FacesCoveredOnlyTogetherAreHiddenAndPartlyCoveredStay) {
    // A 4 x 4 face at x = 40 against: two halves (hidden together), one half
    // (the other half stays), and a shifted type (kept whole, not cut).
    struct Case {
        const char* what;
        std::vector<std::pair<Int3, Int3>> neighbours;
        int type;
        bool faceDrawn;
    };
    const Case cases[] = {
        {"two halves", {{Int3(4, 0, 0), Int3(6, 2, 4)}, {Int3(4, 2, 0), Int3(6, 4, 4)}}, 0, false},
        {"one half", {{Int3(4, 0, 0), Int3(6, 2, 4)}}, 0, true},
        {"two halves, shifted", {{Int3(4, 0, 0), Int3(6, 2, 4)}, {Int3(4, 2, 0), Int3(6, 4, 4)}}, 2,
         false},
        {"one half, shifted", {{Int3(4, 0, 0), Int3(6, 2, 4)}}, 2, true},
    };
    for (const Case& c : cases) {
        int type = c.type == 0 ? stone : shifted;
        std::vector<CubeZone> zones{box(Int3(0, 0, 0), Int3(4, 4, 4), type)};
        for (const auto& n : c.neighbours) zones.push_back(box(n.first, n.second, brick));
        RegionMesher::Settings settings = RegionMesher::currentSettings();
        RegionMesher mesher;
        RegionMeshData data = mesher.build(zones, settings, RegionMesher::drawShifts(zones, settings));
        float drawnArea = 0.f;
        for (const FlatQuad& q : quadsOf(data))
            if (q.face == FACE_RIGHT && q.plane == 40.f && RegionMeshData::typeOfKey(q.key) == type)
                drawnArea += (q.u1 - q.u0) * (q.v1 - q.v0);
        EXPECT_EQ(drawnArea > 0.f, c.faceDrawn) << c.what;
        if (c.faceDrawn) {
            EXPECT_GE(drawnArea, 800.f) << c.what << ": the uncovered half stays";
        }
        expectSamePicture(zones, c.what);
    }
}

TEST_F(RegionMeshing, FacesWithStaticShadowsAreNeverMerged) {
    std::vector<CubeZone> zones{box(Int3(0, 0, 0), Int3(2, 1, 2), stone),
                                box(Int3(2, 0, 0), Int3(4, 1, 2), stone)};
    zones[0].faceFullyShadowed[SHADOW_POS_Y] = true;
    zones[1].setShadowTriangles(SHADOW_POS_Y, {{0, 5, 0}, {1, 5, 0}, {0, 5, 1}});
    RegionMesher::Settings settings = RegionMesher::currentSettings();
    RegionMesher mesher;
    RegionMeshData data = mesher.build(zones, settings, {});
    int tops = 0;
    for (const FlatQuad& q : quadsOf(data)) tops += q.face == FACE_TOP;
    EXPECT_EQ(tops, 2);
    EXPECT_EQ(data.batches[RegionMeshData::faceKey(stone, FACE_TOP, true)].quadPositions.size(), 4u);
    EXPECT_EQ(data.batches[RegionMeshData::shadowKey(stone)].triPositions.size(), 3u);
    // The bottoms carry no shadow data and become one quad.
    int bottoms = 0;
    for (const FlatQuad& q : quadsOf(data)) bottoms += q.face == FACE_BOTTOM;
    EXPECT_EQ(bottoms, 1);
}

TEST_F(RegionMeshing, StarterWorldRegionsKeepTheirPicture) {
    testing::internal::CaptureStdout();
    world->loadWorldFrom(testsupport::gameDir() + "/world.dat");
    testing::internal::GetCapturedStdout();
    size_t plain = 0, merged = 0;
    int regions = 0, hidden = 0;
    for (WorldRegion* r : worldIndexator->tableRegions) {
        if (r->zones.empty()) continue;
        ++regions;
        hidden += expectSameSingleZoneRule(r->zones, "starter world region");
        expectSamePicture(r->zones, "starter world region", &plain, &merged);
    }
    EXPECT_GT(regions, 4);
    EXPECT_GT(hidden, 0);
    EXPECT_LT(merged, plain);
}

}  // namespace

// Area of the quads that lies against one of the boxes (in the face's plane,
// with the box on the side the face looks to).
float areaAgainst(const std::vector<FlatQuad>& quads, const std::vector<ZoneIndex::Box>& boxes) {
    const bool positive[6] = {true, false, true, false, false, true};
    float area = 0.f;
    for (const FlatQuad& q : quads)
        for (const ZoneIndex::Box& b : boxes) {
            const float touching = positive[q.face] ? b.lo[q.axisN] : b.hi[q.axisN];
            if (touching != q.plane) continue;
            const float du = std::min(q.u1, b.hi[q.axisU]) - std::max(q.u0, b.lo[q.axisU]);
            const float dv = std::min(q.v1, b.hi[q.axisV]) - std::max(q.v0, b.lo[q.axisV]);
            if (du > 0.f && dv > 0.f) area += du * dv;
        }
    return area;
}

// The quads of one cube type, as sorted rectangles.
std::vector<std::vector<float>> rectanglesOf(const std::vector<FlatQuad>& quads, int type) {
    std::vector<std::vector<float>> out;
    for (const FlatQuad& q : quads)
        if (RegionMeshData::typeOfKey(q.key) == type)
            out.push_back({float(q.face), q.plane, q.u0, q.u1, q.v0, q.v1});
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(RegionMeshing, FacesAgainstANeighbouringRegionsSolidCubesAreHiddenAsWithinOne) {
    // Regions of 16 cubes of 10 units: the region holds boxes below x = 160
    // (cube 16), the neighbour's boxes lie beyond a border. The region's
    // quads with the neighbour's boxes as occluders are the ones it would
    // have if those boxes were its own.
    struct Case {
        const char* what;
        std::vector<std::pair<Int3, Int3>> own, neighbours;
        float areaHiddenAtLeast;
        // Every face against the neighbour is wholly covered by one box:
        // nothing of the region's faces lies against its boxes (a partly
        // covered face may run over the covered part when merged, as within
        // a region; the plain mesh hides only faces one box covers).
        bool wholeFaces;
    };
    const Case cases[] = {
        {"box against box across x", {{Int3(12, 0, 0), Int3(16, 4, 4)}},
         {{Int3(16, 0, 0), Int3(20, 4, 4)}}, 1600.f, true},
        {"stacked across y", {{Int3(0, 12, 0), Int3(4, 16, 4)}}, {{Int3(0, 16, 0), Int3(4, 18, 4)}},
         1600.f, true},
        {"small box against a large face across z", {{Int3(0, 0, 8), Int3(8, 8, 16)}},
         {{Int3(2, 2, 16), Int3(4, 4, 17)}}, 0.f, false},
        {"terrain step: a column against a taller one",
         {{Int3(14, 0, 0), Int3(16, 3, 2)}, {Int3(12, 0, 0), Int3(14, 5, 2)}},
         {{Int3(16, 0, 0), Int3(18, 6, 2)}}, 600.f, true},
        {"two neighbours together cover a face",
         {{Int3(12, 0, 0), Int3(16, 4, 4)}},
         {{Int3(16, 0, 0), Int3(18, 2, 4)}, {Int3(16, 2, 0), Int3(18, 4, 4)}}, 1600.f, false},
        {"touching at an edge only", {{Int3(12, 12, 0), Int3(16, 16, 4)}},
         {{Int3(16, 16, 0), Int3(20, 20, 4)}}, 0.f, true},
    };
    auto total = [](const std::vector<FlatQuad>& quads) {
        float a = 0.f;
        for (const FlatQuad& q : quads) a += (q.u1 - q.u0) * (q.v1 - q.v0);
        return a;
    };
    for (const Case& c : cases)
        for (bool merge : {true, false}) {
            const std::string what = std::string(c.what) + (merge ? ", merged" : ", plain");
            std::vector<CubeZone> zones, together;
            for (const auto& b : c.own) zones.push_back(box(b.first, b.second, stone));
            together = zones;
            std::vector<ZoneIndex::Box> occluders;
            for (const auto& b : c.neighbours) {
                together.push_back(box(b.first, b.second, brick));
                occluders.push_back(ZoneIndex::boxOf(together.back()));
            }
            RegionMesher::Settings settings = RegionMesher::currentSettings();
            settings.coverAndMerge = merge;
            RegionMesher mesher;
            const std::vector<FlatQuad> alone = quadsOf(mesher.build(zones, settings, {}));
            const std::vector<FlatQuad> beside = quadsOf(mesher.build(zones, settings, {}, occluders));
            const std::vector<FlatQuad> within = quadsOf(mesher.build(together, settings, {}));
            EXPECT_EQ(rectanglesOf(beside, stone), rectanglesOf(within, stone)) << what;
            if (c.wholeFaces) {
                EXPECT_EQ(areaAgainst(beside, occluders), 0.f) << what;
            }
            if (merge || c.wholeFaces) {
                EXPECT_GE(total(alone) - total(beside), c.areaHiddenAtLeast) << what;
            }
            if (c.areaHiddenAtLeast == 0.f && c.wholeFaces) {
                EXPECT_EQ(total(alone), total(beside)) << what;
            }
        }
}
