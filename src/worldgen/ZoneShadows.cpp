// One zone's shadows: every occluder's eight corners are projected from the
// light onto the plane of each face (corners behind a lit side face are
// first flattened onto its plane), the twelve triangles over the projected
// corners make the occluder's shadow there, and each face is sampled in
// cells of 10 x 10 world units against the triangles that can reach the
// cell. Shadow that would lie inside a neighbouring solid zone is dropped.
#include "worldgen/ZoneShadows.h"

#include "FailCheck.h"
#include "worldgen/CellShadow.h"
#include "world/CubeTypeManager.h"
#include "world/CubeZone.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace shadows {

namespace {

// Edge of the sampling cells of a face, world units.
constexpr float CELL_EDGE = 10.f;
constexpr float CELL_HALF = 5.f;
// Lift of a face's triangles off the face for the final filter.
constexpr float FILTER_LIFT = 0.1f;

// The plane axes of each face (shadow direction order): normal, u, v.
const int normalAxis[6] = {0, 0, 1, 1, 2, 2};
const int uAxis[6] = {1, 1, 0, 0, 0, 0};
const int vAxis[6] = {2, 2, 2, 2, 1, 1};

// Signs of the half size of the eight corners c0..c7 of an occluder.
const float cornerSign[8][3] = {{1, 1, 1},   {-1, 1, 1},  {1, -1, 1},  {1, 1, -1},
                                {-1, -1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, -1}};

// The occluder's shadow on a plane: two triangles per face of the occluder
// (-X, +X, -Y, +Y, -Z, +Z) over the projections of its corners.
const int occluderTriangles[12][3] = {{1, 7, 4}, {1, 6, 7}, {0, 2, 5}, {0, 5, 3},
                                      {2, 4, 7}, {2, 7, 5}, {0, 6, 1}, {0, 3, 6},
                                      {3, 5, 7}, {3, 7, 6}, {0, 1, 4}, {0, 4, 2}};

// The sampling cells of one face axis: cell k spans [lo[k], hi[k]].
struct CellAxis {
    std::vector<float> lo, hi;
    void build(float half) {
        lo.clear();
        hi.clear();
        for (float c = -half + CELL_HALF; c < half; c += CELL_EDGE) {
            lo.push_back(c - CELL_HALF);
            hi.push_back(c > half - CELL_HALF ? half : c + CELL_HALF);
        }
    }
    // Cells that may hold a point of [a, b], a few more rather than fewer.
    bool range(double a, double b, float half, size_t& first, size_t& last) const {
        const double n = double(lo.size());
        double i = std::floor((a + half) / CELL_EDGE) - 1.0;
        double j = std::floor((b + half) / CELL_EDGE) + 1.0;
        if (!(j >= 0.0 && i <= n - 1.0)) return false;
        first = size_t(std::max(i, 0.0));
        last = size_t(std::min(j, n - 1.0));
        return true;
    }
};

// Working lists of one thread, kept between zones to spare allocations.
struct Scratch {
    std::vector<Triangle2D> faceTriangles[6];
    std::vector<std::vector<Triangle2D>> cellTriangles;
    CellAxis us, vs;
    std::vector<const ShadowBox*> filterZones;
    std::vector<Vector3f> kept;
};

thread_local Scratch scratch;

// Projects every occluder onto the planes of the faces that are not fully
// shadowed and gathers its twelve triangles there, in the faces' (u, v)
// coordinates relative to the zone's centre.
void gatherShadowTriangles(const ShadowBox& zone, const std::vector<const ShadowBox*>& occluders,
                           const Vector3f& L, const bool fullyShadowed[6]) {
    const Vector3f half = zone.size * 0.5f;
    const Vector3f mn = zone.centre - half, mx = zone.centre + half;
    const Vector3f& c = zone.centre;
    for (int f = 0; f < 6; ++f) scratch.faceTriangles[f].clear();

    for (const ShadowBox* o : occluders) {
        if (o == &zone) continue;
        const Vector3f oHalf = o->size * 0.5f;
        Vector3f P[8];
        for (int k = 0; k < 8; ++k)
            P[k] = o->centre + Vector3f(cornerSign[k][0] * oHalf.x(), cornerSign[k][1] * oHalf.y(),
                                        cornerSign[k][2] * oHalf.z());
        const Vector3f& oMin = P[7];
        const Vector3f& oMax = P[0];

        // Corners behind the plane of a lit side face are flattened onto it
        // (x and z only); a corner off the validity range spoils the face.
        float px[8], pz[8];
        bool valid[6];
        for (int f = 0; f < 6; ++f) valid[f] = !fullyShadowed[f];
        for (int k = 0; k < 8; ++k) {
            float x = P[k].x();
            if (P[k].x() < mx.x() && L.x() > mx.x() && oMax.x() >= mx.x()) x = mx.x();
            if (L.x() < mn.x() && x > mn.x() && oMin.x() <= mn.x()) x = mn.x();
            float z = P[k].z();
            if (P[k].z() < mx.z() && L.z() > mx.z() && oMax.z() >= mx.z()) z = mx.z();
            if (L.z() < mn.z() && z > mn.z() && oMin.z() <= mn.z()) z = mn.z();
            px[k] = x;
            pz[k] = z;
            const float y = P[k].y();
            valid[0] = valid[0] && L.x() <= x && x <= mn.x();
            valid[1] = valid[1] && mx.x() <= x && x <= L.x();
            valid[2] = valid[2] && L.y() <= y && y <= mn.y();
            valid[3] = valid[3] && mx.y() <= y && y <= L.y();
            valid[4] = valid[4] && L.z() <= z && z <= mn.z();
            valid[5] = valid[5] && mx.z() <= z && z <= L.z();
        }

        for (int f = 0; f < 6; ++f) {
            if (!valid[f]) continue;
            Vector2f p[8];
            for (int k = 0; k < 8; ++k) {
                const float dx = (f < 2 ? px[k] : P[k].x()) - L.x();
                const float dy = P[k].y() - L.y();
                const float dz = (f >= 4 ? pz[k] : P[k].z()) - L.z();
                float t;
                switch (f) {
                case 0:
                case 1:
                    t = ((f == 0 ? mn.x() : mx.x()) - L.x()) / dx;
                    p[k] = Vector2f((L.y() + t * dy) - c.y(), (L.z() + t * dz) - c.z());
                    break;
                case 2:
                case 3:
                    t = ((f == 2 ? mn.y() : mx.y()) - L.y()) / dy;
                    p[k] = Vector2f((L.x() + t * dx) - c.x(), (L.z() + t * dz) - c.z());
                    break;
                default:
                    t = ((f == 4 ? mn.z() : mx.z()) - L.z()) / dz;
                    p[k] = Vector2f((L.x() + t * dx) - c.x(), (L.y() + t * dy) - c.y());
                    break;
                }
            }
            std::vector<Triangle2D>& list = scratch.faceTriangles[f];
            for (const int* tri : occluderTriangles) list.push_back(Triangle2D{{p[tri[0]], p[tri[1]], p[tri[2]]}});
        }
    }
}

// Puts each triangle of the face into the cells it may cover. A point can
// only be inside a triangle when its v lies in (min v, max v] and its u is
// at most max u and, up to rounding of the edge crossings, at least min u.
void binTriangles(const std::vector<Triangle2D>& triangles, float H, float V) {
    const size_t nu = scratch.us.lo.size(), nv = scratch.vs.lo.size();
    std::vector<std::vector<Triangle2D>>& cells = scratch.cellTriangles;
    if (cells.size() < nu * nv) cells.resize(nu * nv);
    for (size_t i = 0; i < nu * nv; ++i) cells[i].clear();

    for (const Triangle2D& t : triangles) {
        double minU = t.p[0].x(), maxU = minU, minV = t.p[0].y(), maxV = minV;
        for (int k = 1; k < 3; ++k) {
            minU = std::min(minU, double(t.p[k].x()));
            maxU = std::max(maxU, double(t.p[k].x()));
            minV = std::min(minV, double(t.p[k].y()));
            maxV = std::max(maxV, double(t.p[k].y()));
        }
        size_t u0 = 0, u1 = nu - 1, v0 = 0, v1 = nv - 1;
        if (std::isfinite(minU) && std::isfinite(maxU) && std::isfinite(minV) &&
            std::isfinite(maxV)) {
            const double slack = 0.01 + 1e-4 * std::max(std::fabs(minU), std::fabs(maxU));
            if (!scratch.us.range(minU - slack, maxU + 0.01, H, u0, u1)) continue;
            if (!scratch.vs.range(minV - 0.01, maxV + 0.01, V, v0, v1)) continue;
        }
        for (size_t iu = u0; iu <= u1; ++iu)
            for (size_t iv = v0; iv <= v1; ++iv) cells[iu * nv + iv].push_back(t);
    }
}

// Drops the triangles of face f whose three points, lifted off the face,
// lie inside one and the same solid zone of the list.
void filterInsideZones(const ShadowBox& zone, const std::vector<const ShadowBox*>& occluders, int f,
                       std::vector<Vector3f>& list) {
    if (list.empty()) return;
    Vector3f lift;
    lift[normalAxis[f]] = (f % 2 == 0) ? -FILTER_LIFT : FILTER_LIFT;

    // Only zones that reach the lifted face can hold its points.
    const Vector3f half = zone.size * 0.5f;
    Vector3f lo = zone.centre - half, hi = zone.centre + half;
    const int n = normalAxis[f];
    lo[n] = hi[n] = (f % 2 == 0 ? lo[n] : hi[n]) + lift[n];
    std::vector<const ShadowBox*>& near = scratch.filterZones;
    near.clear();
    for (const ShadowBox* o : occluders) {
        if (!o->solid) continue;
        const Vector3f oHalf = o->size * 0.5f;
        bool overlaps = true;
        for (int a = 0; a < 3 && overlaps; ++a) {
            const float slack = 0.01f + 1e-5f * std::max(std::fabs(lo[a]), std::fabs(hi[a]));
            overlaps = o->centre[a] - oHalf[a] <= hi[a] + slack &&
                       lo[a] - slack <= o->centre[a] + oHalf[a];
        }
        if (overlaps) near.push_back(o);
    }
    if (near.empty()) return;

    std::vector<Vector3f>& kept = scratch.kept;
    kept.clear();
    for (size_t i = 0; i + 3 <= list.size(); i += 3) {
        Vector3f w[3];
        for (int k = 0; k < 3; ++k) w[k] = (list[i + k] + zone.centre) + lift;
        bool inside = false;
        for (const ShadowBox* o : near)
            if (o->containsPoint(w[0]) && o->containsPoint(w[1]) && o->containsPoint(w[2])) {
                inside = true;
                break;
            }
        if (!inside) kept.insert(kept.end(), list.begin() + std::ptrdiff_t(i),
                                 list.begin() + std::ptrdiff_t(i + 3));
    }
    list.assign(kept.begin(), kept.end());
}

}  // namespace

ShadowBox ShadowBox::of(const CubeZone& zone) {
    ShadowBox box;
    box.centre = zone.position;
    box.size = zone.size;
    box.solid = zone.hasValidType() && cubeTypeManager->getCubeType(zone.id)->collidable;
    return box;
}

bool ShadowBox::containsPoint(const Vector3f& p) const {
    if (!solid) return false;
    for (int a = 0; a < 3; ++a) {
        float half = size[a] * 0.5f;
        if (!(centre[a] - half <= p[a] && p[a] <= centre[a] + half)) return false;
    }
    return true;
}

void computeZoneShadows(const ShadowBox& zone, const std::vector<const ShadowBox*>& occluders,
                        const Vector3f& light, ZoneShadows& out) {
    const Vector3f half = zone.size * 0.5f;
    const Vector3f mn = zone.centre - half, mx = zone.centre + half;
    for (int f = 0; f < 6; ++f) out.triangles[f].clear();
    // A face is fully shadowed when the light is not strictly in front of it.
    out.fullyShadowed[0] = mn.x() <= light.x();
    out.fullyShadowed[1] = light.x() <= mx.x();
    out.fullyShadowed[2] = mn.y() <= light.y();
    out.fullyShadowed[3] = light.y() <= mx.y();
    out.fullyShadowed[4] = mn.z() <= light.z();
    out.fullyShadowed[5] = light.z() <= mx.z();

    gatherShadowTriangles(zone, occluders, light, out.fullyShadowed);

    for (int f = 0; f < 6; ++f) {
        if (out.fullyShadowed[f]) continue;
        const std::vector<Triangle2D>& triangles = scratch.faceTriangles[f];
        CK_CHECK(triangles.size() % 2 == 0);
        if (triangles.empty()) continue;
        const float H = half[uAxis[f]], V = half[vAxis[f]];
        const float offset = (f % 2 == 0) ? -half[normalAxis[f]] : half[normalAxis[f]];
        scratch.us.build(H);
        scratch.vs.build(V);
        const size_t nu = scratch.us.lo.size(), nv = scratch.vs.lo.size();
        if (nu == 0 || nv == 0) continue;
        binTriangles(triangles, H, V);
        for (size_t iu = 0; iu < nu; ++iu)
            for (size_t iv = 0; iv < nv; ++iv)
                cellShadow(out.triangles[f], offset, scratch.cellTriangles[iu * nv + iv], f,
                           scratch.us.lo[iu], scratch.us.hi[iu], scratch.vs.lo[iv],
                           scratch.vs.hi[iv]);
    }

    for (int f = 0; f < 6; ++f) filterInsideZones(zone, occluders, f, out.triangles[f]);
}

}  // namespace shadows
