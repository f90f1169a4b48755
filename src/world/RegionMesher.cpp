/*
 * Builds one region's mesh geometry from copied zones, so it can run on a worker thread.
 * currentSettings and drawShifts run first, on the frame thread: one copies the world settings and
 * each type's collidable flag and texture layout, the other draws the random texture shifts. build
 * then walks the zones and computes the six faces of each. It drops a face hidden by a single
 * neighbouring box or by the union of several, gathers lattice-aligned faces into groups by key
 * and plane, and emits the rest as quads. emitMerged finally cuts each group into as few
 * rectangles as it finds. The zones and settings pointers, boxes, solid, index, groups, groupOf
 * and candidates are scratch state, filled at the start of build and used only during that call.
 */
#include "world/RegionMesher.h"

#include "world/CubeFaceTables.h"
#include "world/CubeTypeManager.h"
#include "world/WorldSettings.h"
#include "GameRandom.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Per face: the axis of its normal, whether it faces the positive side, and
// the two axes of its plane.
const int normalAxis[6] = {1, 1, 2, 2, 0, 0};
// Picks the box side that carries the face: hi for positive faces, lo for the others. emitMerged
// also uses it to choose the side of the plane for its probe and for the box one cube deep.
const bool facesPositive[6] = {true, false, true, false, false, true};
// The u and v axes order the face's extent in unionCovers and the cell grid in emitMerged.
const int planeAxisU[6] = {0, 0, 0, 0, 2, 2};
const int planeAxisV[6] = {2, 2, 1, 1, 1, 1};

// Corners of each face in drawing order: per axis, 0 the low side of the
// box, 1 the high side (the face table of a zone).
const int cornerSide[6][4][3] = {
    {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}},  // top
    {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},  // bottom
    {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},  // front
    {{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}},  // back
    {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}},  // left
    {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}   // right
};

// The whole-cube texture coordinates that go with those corners (before the
// v flip), as multiples of the box's cube counts: per corner, which count
// (0 x, 1 y, 2 z, -1 none) gives u and v.
const int cornerU[6][4] = {{-1, -1, 0, 0}, {-1, 0, 0, -1}, {-1, 0, 0, -1},
                           {0, -1, -1, 0}, {-1, 2, 2, -1}, {2, 2, -1, -1}};
// For example, the top face's corner 0 has no u count (u = 0), and its v is the box's z count;
// emitMerged flips that to 1 - zCount.
const int cornerV[6][4] = {{2, -1, -1, 2}, {-1, -1, 2, 2}, {-1, -1, 1, 1},
                           {1, 1, -1, -1}, {-1, -1, 1, 1}, {-1, 1, 1, -1}};

// Largest lattice coordinate handled exactly by float arithmetic.
constexpr double MAX_LATTICE = double(1 << 22);

// Gives the whole number of cubes that value stands for. With cube 0.5, a value of 3.0 gives 6,
// while 3.1 gives 6.2, which is off by 0.2 and refused. Infinite, NaN or very large ratios are
// refused as well.
bool onLattice(float value, float cube, int64_t& out) {
    double r = double(value) / double(cube);
    if (!std::isfinite(r) || std::fabs(r) > MAX_LATTICE) return false;
    double n = std::nearbyint(r);
    // A thousandth of a cube absorbs float rounding in positions that are whole multiples of the
    // cube size.
    if (std::fabs(r - n) > 1e-3) return false;
    out = int64_t(n);
    return true;
}

// Most collidable neighbours tested together for one face.
constexpr size_t MAX_UNION_CANDIDATES = 64;

}  // namespace

// Copies the global world settings and per-type data into a value, so build reads nothing shared.
RegionMesher::Settings RegionMesher::currentSettings() {
    Settings s;
    s.coverAndMerge = worldSettings().meshCoverAndMerge;
    s.sizeOneCube = getSizeOneCube();
    s.staticShadows = worldSettings().staticShadows;
    // With no manager the type list stays empty, so every zone id falls outside it.
    if (cubeTypeManager == nullptr) return s;
    s.types.resize(cubeTypeManager->cubeTypes.size());
    for (size_t i = 0; i < s.types.size(); ++i) {
        const CubeType* t = cubeTypeManager->cubeTypes[i];
        TypeInfo& info = s.types[i];
        info.valid = t != nullptr;
        if (!info.valid) continue;
        info.collidable = t->collidable;
        info.layout = CubeTextureLayout{t->repeatTexture, t->keepTextureScale,
                                        t->fixedTextureOffset};
    }
    return s;
}

// Draws six numbers for each zone with a valid type and a non-fixed offset, in zone order. build
// takes six for each such zone in the same order, so both calls need the same zones and settings
// or the shifts land on the wrong zones. gameRand runs on the calling thread, and build itself
// draws nothing.
std::vector<int> RegionMesher::drawShifts(const std::vector<CubeZone>& zones,
                                          const Settings& settings) {
    std::vector<int> draws;
    for (const CubeZone& zone : zones) {
        if (zone.id < 0 || size_t(zone.id) >= settings.types.size()) continue;
        const TypeInfo& type = settings.types[size_t(zone.id)];
        if (!type.valid || type.layout.fixedTextureOffset) continue;
        for (int k = 0; k < 6; ++k) draws.push_back(gameRand());
    }
    return draws;
}

// Only the candidates at the first point are asked for, because a box that holds all four points
// must hold the first one. The zone's own box is skipped.
bool RegionMesher::singleZoneCovers(size_t zone, const Vector3f testPoints[4]) const {
    bool hidden = false;
    index.forCandidatesAt(testPoints[0], [&](int32_t j) {
        if (hidden || size_t(j) == zone) return;
        const ZoneIndex::Box& b = boxes[size_t(j)];
        bool all = true;
        for (int c = 0; c < 4 && all; ++c) all = b.contains(testPoints[c]);
        hidden = all;
    });
    return hidden;
}

// Projects the face onto its plane and gathers the neighbouring boxes that reach the probe plane.
// The face counts as hidden when their clipped rectangles together cover it. The candidates member
// is reused between calls.
bool RegionMesher::unionCovers(size_t zone, int face, const Vector3f testPoints[4]) {
    const int n = normalAxis[face], ua = planeAxisU[face], va = planeAxisV[face];
    float q = testPoints[0][n];
    float u0 = testPoints[0][ua], u1 = u0, v0 = testPoints[0][va], v1 = v0;
    for (int c = 1; c < 4; ++c) {
        u0 = std::min(u0, testPoints[c][ua]);
        u1 = std::max(u1, testPoints[c][ua]);
        v0 = std::min(v0, testPoints[c][va]);
        v1 = std::max(v1, testPoints[c][va]);
    }
    // A face of zero width or height is never treated as covered here, so it stays drawn.
    if (!(u0 < u1 && v0 < v1)) return false;
    Vector3f lo, hi;
    lo[n] = hi[n] = q;
    lo[ua] = u0;
    hi[ua] = u1;
    lo[va] = v0;
    hi[va] = v1;
    index.candidatesInBox(lo, hi, candidates);

    // The rectangles of the neighbours that reach the probe plane, clipped
    // to the face.
    struct R {
        float u0, u1, v0, v1;
    };
    std::vector<R> rects;
    std::vector<float> us{u0, u1}, vs{v0, v1};
    for (int32_t j : candidates) {
        if (size_t(j) == zone) continue;
        const ZoneIndex::Box& b = boxes[size_t(j)];
        if (!(b.lo[n] <= q && q <= b.hi[n])) continue;
        R r{std::max(u0, b.lo[ua]), std::min(u1, b.hi[ua]), std::max(v0, b.lo[va]),
            std::min(v1, b.hi[va])};
        if (!(r.u0 <= r.u1 && r.v0 <= r.v1)) continue;
        // Past 64 rectangles the face is conservatively kept drawn rather than tested.
        if (rects.size() == MAX_UNION_CANDIDATES) return false;
        rects.push_back(r);
        us.push_back(r.u0);
        us.push_back(r.u1);
        vs.push_back(r.v0);
        vs.push_back(r.v1);
    }
    if (rects.empty()) return false;
    std::sort(us.begin(), us.end());
    us.erase(std::unique(us.begin(), us.end()), us.end());
    std::sort(vs.begin(), vs.end());
    vs.erase(std::unique(vs.begin(), vs.end()), vs.end());
    // Closed rectangles cover the face when they cover the middle of every
    // cell between consecutive edges.
    for (size_t i = 0; i + 1 < us.size(); ++i)
        for (size_t k = 0; k + 1 < vs.size(); ++k) {
            float mu = us[i] + (us[i + 1] - us[i]) * 0.5f;
            float mv = vs[k] + (vs[k + 1] - vs[k]) * 0.5f;
            bool covered = false;
            for (const R& r : rects)
                if (r.u0 <= mu && mu <= r.u1 && r.v0 <= mv && mv <= r.v1) {
                    covered = true;
                    break;
                }
            if (!covered) return false;
        }
    return true;
}

// emitMerged rebuilds texture coordinates as whole-cube counts from lattice positions, and it
// draws no shadows. Only types that repeat, keep scale and fix the offset, on faces with no
// shadow, are therefore sent there. lattice receives the face's u and v bounds in cubes, and plane
// its normal coordinate.
bool RegionMesher::mergeable(size_t zoneIndex, int face, int64_t lattice[4],
                             int64_t& plane) const {
    const CubeZone& zone = (*zones)[zoneIndex];
    const TypeInfo& type = settings->types[size_t(zone.id)];
    if (!type.layout.repeatTexture || !type.layout.keepTextureScale ||
        !type.layout.fixedTextureOffset)
        return false;
    int shadow = shadowIndexOfFace[face];
    if (zone.faceFullyShadowed[shadow] || !zone.shadowTriangles(shadow).empty())
        return false;
    const ZoneIndex::Box& b = boxes[zoneIndex];
    float cube = settings->sizeOneCube;
    const int n = normalAxis[face], ua = planeAxisU[face], va = planeAxisV[face];
    // The face's own plane, not the middle of the box.
    float planeValue = facesPositive[face] ? b.hi[n] : b.lo[n];
    return onLattice(planeValue, cube, plane) && onLattice(b.lo[ua], cube, lattice[0]) &&
           onLattice(b.hi[ua], cube, lattice[1]) && onLattice(b.lo[va], cube, lattice[2]) &&
           onLattice(b.hi[va], cube, lattice[3]) && lattice[0] < lattice[1] &&
           lattice[2] < lattice[3];
}

// groupOf finds the group of a (key, plane) pair, and new groups are appended in order of first
// use. A group is therefore never created without its first rectangle, which emitMerged relies on.
void RegionMesher::addMergeable(int32_t key, int face, int64_t plane, const int64_t lattice[4]) {
    auto found = groupOf.find(std::make_pair(key, plane));
    size_t g;
    if (found == groupOf.end()) {
        g = groups.size();
        groupOf.emplace(std::make_pair(key, plane), g);
        groups.push_back(Group{key, face, plane, {}});
    } else {
        g = found->second;
    }
    groups[g].rects.push_back(Rect{lattice[0], lattice[1], lattice[2], lattice[3]});
}

RegionMeshData RegionMesher::build(const std::vector<CubeZone>& parZones,
                                   const Settings& parSettings,
                                   const std::vector<int>& shiftDraws,
                                   const std::vector<ZoneIndex::Box>& occluders) {
    zones = &parZones;
    settings = &parSettings;
    const size_t n = parZones.size();
    // The occluders follow the zones in the index: they hide faces and are
    // never drawn themselves.
    boxes.resize(n + occluders.size());
    solid.assign(n + occluders.size(), true);
    std::copy(occluders.begin(), occluders.end(), boxes.begin() + std::ptrdiff_t(n));
    for (size_t i = 0; i < n; ++i) {
        const CubeZone& z = parZones[i];
        boxes[i] = ZoneIndex::boxOf(z);
        solid[i] = typeValid(z.id) && settings->types[size_t(z.id)].collidable;
    }
    index.build(boxes, solid);
    // Cleared on every build so flags from an earlier region do not remain.
    singleHidden.assign(n * 6, false);
    groups.clear();
    groupOf.clear();

    RegionMeshData out;
    // typeSeen makes meshedTypes list each type once, in order of first zone.
    std::vector<bool> typeSeen(settings->types.size(), false);
    const float cube = settings->sizeOneCube;
    size_t shiftAt = 0;
    for (size_t i = 0; i < n; ++i) {
        const CubeZone& zone = parZones[i];
        // A zone whose type was removed afterwards is not drawn.
        if (!typeValid(zone.id)) continue;
        const TypeInfo& type = settings->types[size_t(zone.id)];
        if (!typeSeen[size_t(zone.id)]) {
            typeSeen[size_t(zone.id)] = true;
            out.meshedTypes.push_back(zone.id);
        }
        int draws[6] = {0, 0, 0, 0, 0, 0};
        if (!type.layout.fixedTextureOffset) {
            // Takes six draws, matching the six drawShifts made for this zone. A list that runs
            // short leaves the remaining draws at 0.
            for (int k = 0; k < 6 && shiftAt < shiftDraws.size(); ++k) draws[k] = shiftDraws[shiftAt++];
        }
        CubeZoneFaces faces;
        zone.computeFaces(faces, cube, type.layout, draws);

        for (int f = 0; f < 6; ++f) {
            Vector3f testPoints[4];
            // Each corner is moved by faceNormalHalf, then pulled 0.9999 of the way back toward
            // the zone position, so a neighbour that exactly touches the face still contains the
            // points.
            for (int c = 0; c < 4; ++c)
                testPoints[c] = zone.position +
                                (faces.corners[f][c] + faceNormalHalf[f] - zone.position) * 0.9999f;
            // A face hidden by one box is dropped before merging, so it never enters a group.
            if (singleZoneCovers(i, testPoints)) {
                singleHidden[i * 6 + size_t(f)] = true;
                continue;
            }
            bool shadowed = zone.faceFullyShadowed[shadowIndexOfFace[f]];
            int32_t key = RegionMeshData::faceKey(zone.id, f, shadowed);
            if (settings->coverAndMerge) {
                int64_t lattice[4], plane;
                // A mergeable face skips unionCovers, because emitMerged works out its cover
                // itself in whole cubes.
                if (mergeable(i, f, lattice, plane)) {
                    addMergeable(key, f, plane, lattice);
                    continue;
                }
                if (unionCovers(i, f, testPoints)) continue;
            }
            out.addQuad(key, faces.corners[f], faces.texCoords[f]);
        }

        if (settings->staticShadows) {
            int32_t key = RegionMeshData::shadowKey(zone.id);
            out.batches[key];  // the shadow batch exists even without triangles
            const Vector2f shadowUV[3] = {Vector2f(0.f, 0.f), Vector2f(1.f, 0.f),
                                          Vector2f(0.f, 1.f)};
            for (int s = 0; s < 6; ++s) {
                const std::vector<Vector3f>& points = zone.shadowTriangles(s);
                // A trailing incomplete triangle is ignored.
                for (size_t p = 0; p + 3 <= points.size(); p += 3) {
                    Vector3f tri[3];
                    for (int k = 0; k < 3; ++k)
                        tri[k] = zone.position + (shadowLift[s] + points[p + k]);
                    out.addTriangle(key, tri, shadowUV);
                }
            }
        }
    }
    // Must run after the loop, once every zone has added its rectangles to the groups, and while
    // settings is still set.
    if (settings->coverAndMerge) emitMerged(out);
    zones = nullptr;
    return out;
}

// For each group: finds the neighbours that cover whole cubes of the plane, builds a grid from
// every rectangle edge, marks each cell as a face, covered, or empty, and emits the cheapest of
// three cuttings as quads. The scratch vectors are reused across groups.
void RegionMesher::emitMerged(RegionMeshData& out) {
    const float cube = settings->sizeOneCube;
    std::vector<int64_t> us, vs;
    std::vector<Rect> covers;
    std::vector<uint8_t> cells;
    for (const Group& g : groups) {
        const int f = g.face, n = normalAxis[f], ua = planeAxisU[f], va = planeAxisV[f];
        Rect box = g.rects[0];
        for (const Rect& r : g.rects) {
            box.u0 = std::min(box.u0, r.u0);
            box.u1 = std::max(box.u1, r.u1);
            box.v0 = std::min(box.v0, r.v0);
            box.v1 = std::max(box.v1, r.v1);
        }

        // Collidable zones that reach half a unit beyond the plane hide
        // what of the faces lies against them.
        float q = float(g.plane) * cube + (facesPositive[f] ? 0.5f : -0.5f) * 0.9999f;
        Vector3f lo, hi;
        lo[n] = hi[n] = q;
        lo[ua] = float(box.u0) * cube;
        hi[ua] = float(box.u1) * cube;
        lo[va] = float(box.v0) * cube;
        hi[va] = float(box.v1) * cube;
        index.candidatesInBox(lo, hi, candidates);
        covers.clear();
        for (int32_t j : candidates) {
            const ZoneIndex::Box& b = boxes[size_t(j)];
            if (!(b.lo[n] <= q && q <= b.hi[n])) continue;
            // Only whole cubes count as covered: round the box inward.
            auto inward = [&](float value, bool low) {
                double r = double(value) / double(cube);
                // For example, a neighbour from 1.2 to 3.9 cubes gives ceil(1.199) = 2 and
                // floor(3.901) = 3, so only cubes 2..3 count as covered. A value of 2.0005 still
                // rounds to 2.
                r = low ? std::ceil(r - 1e-3) : std::floor(r + 1e-3);
                return r;
            };
            double c0 = std::max(double(box.u0), inward(b.lo[ua], true));
            double c1 = std::min(double(box.u1), inward(b.hi[ua], false));
            double d0 = std::max(double(box.v0), inward(b.lo[va], true));
            double d1 = std::min(double(box.v1), inward(b.hi[va], false));
            if (!(c0 < c1 && d0 < d1)) continue;
            covers.push_back(Rect{int64_t(c0), int64_t(c1), int64_t(d0), int64_t(d1)});
        }

        us.clear();
        vs.clear();
        for (const std::vector<Rect>* list : {&g.rects, static_cast<const std::vector<Rect>*>(&covers)})
            for (const Rect& r : *list) {
                us.push_back(r.u0);
                us.push_back(r.u1);
                vs.push_back(r.v0);
                vs.push_back(r.v1);
            }
        std::sort(us.begin(), us.end());
        us.erase(std::unique(us.begin(), us.end()), us.end());
        std::sort(vs.begin(), vs.end());
        vs.erase(std::unique(vs.begin(), vs.end()), vs.end());
        // Each group has at least one rectangle with u0 < u1 and v0 < v1, so both edge lists hold
        // at least two values and neither count can underflow.
        const size_t nu = us.size() - 1, nv = vs.size() - 1;
        // Cell states: nothing there, face to draw, face already drawn, and
        // face covered by a neighbour (hidden either way, so a rectangle
        // may run over it to stay large).
        enum : uint8_t { EMPTY = 0, TODO = 1, DONE = 2, HIDDEN = 3 };
        cells.assign(nu * nv, EMPTY);
        auto span = [](const std::vector<int64_t>& edges, int64_t a, int64_t b, size_t& from,
                       size_t& to) {
            from = size_t(std::lower_bound(edges.begin(), edges.end(), a) - edges.begin());
            to = size_t(std::lower_bound(edges.begin(), edges.end(), b) - edges.begin());
        };
        for (int pass = 0; pass < 2; ++pass)
            for (const Rect& r : pass == 0 ? g.rects : covers) {
                size_t i0, i1, k0, k1;
                span(us, r.u0, r.u1, i0, i1);
                span(vs, r.v0, r.v1, k0, k1);
                for (size_t k = k0; k < k1; ++k)
                    for (size_t i = i0; i < i1; ++i) {
                        uint8_t& c = cells[k * nu + i];
                        if (pass == 0)
                            c = TODO;
                        else if (c == TODO)
                            c = HIDDEN;
                    }
            }

        // Three ways to cut the cells into rectangles; the one with the
        // fewest wins: greedy runs along u grown along v, the same with the
        // axes swapped, and the faces as they were (those with anything
        // left to draw).
        struct CellRect {
            size_t i0, i1, k0, k1;  // inclusive cell ranges
        };
        std::vector<CellRect> best;
        bool haveBest = false;
        for (int way = 0; way < 3; ++way) {
            std::vector<uint8_t> state = cells;
            std::vector<CellRect> found;
            if (way == 2) {
                for (const Rect& r : g.rects) {
                    size_t i0, i1, k0, k1;
                    span(us, r.u0, r.u1, i0, i1);
                    span(vs, r.v0, r.v1, k0, k1);
                    bool any = false;
                    for (size_t k = k0; k < k1 && !any; ++k)
                        for (size_t i = i0; i < i1 && !any; ++i) any = state[k * nu + i] == TODO;
                    if (any) found.push_back(CellRect{i0, i1 - 1, k0, k1 - 1});
                }
            } else {
                // Along a (the run) and b (the growth): u then v, or v then u.
                const bool swap = way == 1;
                const size_t na = swap ? nv : nu, nb = swap ? nu : nv;
                auto at = [&](size_t a, size_t b) -> uint8_t& {
                    return swap ? state[a * nu + b] : state[b * nu + a];
                };
                for (size_t b = 0; b < nb; ++b)
                    for (size_t a = 0; a < na; ++a) {
                        // Each new rectangle starts at a face cell still to draw. It is widened
                        // across any non-empty cell, drawn or hidden, then grown row by row while
                        // the whole span stays non-empty.
                        if (at(a, b) != TODO) continue;
                        size_t a0 = a, a1 = a;
                        while (a0 > 0 && at(a0 - 1, b) != EMPTY) --a0;
                        while (a1 + 1 < na && at(a1 + 1, b) != EMPTY) ++a1;
                        size_t b1 = b;
                        for (;;) {
                            if (b1 + 1 >= nb) break;
                            bool full = true;
                            for (size_t t = a0; t <= a1 && full; ++t) full = at(t, b1 + 1) != EMPTY;
                            if (!full) break;
                            ++b1;
                        }
                        for (size_t bb = b; bb <= b1; ++bb)
                            for (size_t t = a0; t <= a1; ++t)
                                if (at(t, bb) == TODO) at(t, bb) = DONE;
                        found.push_back(swap ? CellRect{b, b1, a0, a1} : CellRect{a0, a1, b, b1});
                    }
            }
            // A tie keeps the earlier way, so u-first wins ties and the faces as they were win
            // only with strictly fewer rectangles.
            if (!haveBest || found.size() < best.size()) {
                best = std::move(found);
                haveBest = true;
            }
        }

        for (const CellRect& cr : best) {
            const size_t i0 = cr.i0, i2 = cr.i1, k = cr.k0, k2 = cr.k1;
            // The rectangle as a face of a box one cube deep.
            int64_t boxLo[3], boxHi[3];
            boxLo[ua] = us[i0];
            boxHi[ua] = us[i2 + 1];
            boxLo[va] = vs[k];
            boxHi[va] = vs[k2 + 1];
            // The box lies just behind the plane: below it for a positive face, above it
            // otherwise. Its face on the plane is the quad drawn. For a top face at plane 5, y
            // runs from 4 to 5.
            boxLo[n] = facesPositive[f] ? g.plane - 1 : g.plane;
            boxHi[n] = boxLo[n] + 1;
            float counts[3];
            for (int a = 0; a < 3; ++a) counts[a] = float(boxHi[a] - boxLo[a]);
            Vector3f corners[4];
            Vector2f uv[4];
            for (int c = 0; c < 4; ++c) {
                for (int a = 0; a < 3; ++a)
                    corners[c][a] =
                        float(cornerSide[f][c][a] ? boxHi[a] : boxLo[a]) * cube;
                float u = cornerU[f][c] < 0 ? 0.f : counts[cornerU[f][c]];
                float v = cornerV[f][c] < 0 ? 0.f : counts[cornerV[f][c]];
                // The coordinates count whole cubes, so the texture repeats once per cube. A top
                // rectangle 3 cubes by 2 gives corner 0 the coordinates (0, 1 - 2) = (0, -1) and
                // corner 2 the coordinates (3, 1).
                uv[c] = Vector2f(u, 1.f - v);
            }
            out.addQuad(g.key, corners, uv);
        }
    }
}
