#include "world/CubePicker.h"

#include "world/CubeZone.h"
#include "world/WorldIndexator.h"
#include "world/WorldRegion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

// The ray's entry into a box [lo, hi]: the distance and the axis of the
// face it enters through (-1 when the ray starts inside or misses).
struct Entry {
    double t = INF;
    int axis = -1;
};

// The ray's entry into the box [lo, hi] of cubes of edge `cube`. A ray that
// starts inside the box enters the next cube of the box it crosses into
// (the cube holding the origin is not met).
Entry enter(const double o[3], const double inv[3], const double lo[3], const double hi[3],
            double cube) {
    double tNear = -INF, tFar = INF;
    int axis = -1;
    for (int a = 0; a < 3; ++a) {
        if (inv[a] == INF || inv[a] == -INF) {
            // Parallel to the slab: inside it or a miss.
            if (o[a] < lo[a] || o[a] > hi[a]) return Entry();
            continue;
        }
        double t1 = (lo[a] - o[a]) * inv[a];
        double t2 = (hi[a] - o[a]) * inv[a];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tNear) {
            tNear = t1;
            axis = a;
        }
        tFar = std::min(tFar, t2);
    }
    if (tNear > tFar || tFar < 0) return Entry();
    if (tNear >= 0 && axis >= 0) return Entry{tNear, axis};
    // Inside the box: the first border of the origin's cube the ray
    // crosses, when the box goes on beyond it.
    Entry next;
    for (int a = 0; a < 3; ++a) {
        if (inv[a] == INF || inv[a] == -INF) continue;
        const double c = std::floor(o[a] / cube);
        const double border = (inv[a] > 0 ? c + 1 : c) * cube;
        const double t = (border - o[a]) * inv[a];
        if (t < next.t) next = Entry{t, a};
    }
    if (next.axis < 0 || next.t >= tFar) return Entry();
    return next;
}

}  // namespace

Vector3f CubePicker::eyeOf(const float m[16]) {
    Vector3f p;
    for (int c = 0; c < 3; ++c)
        p[c] = -(m[c * 4 + 0] * m[12] + m[c * 4 + 1] * m[13] + m[c * 4 + 2] * m[14]);
    return p;
}

Vector3f CubePicker::directionThrough(const float m[16], float fieldOfView, float aspect, float x,
                                      float y, float width, float height) {
    const double tanHalf = std::tan(double(fieldOfView) * 0.5 * M_PI / 180.0);
    const double eye[3] = {(2.0 * x / width - 1.0) * tanHalf * aspect,
                           (1.0 - 2.0 * y / height) * tanHalf, -1.0};
    double d[3];
    double length = 0;
    for (int c = 0; c < 3; ++c) {
        d[c] = m[c * 4 + 0] * eye[0] + m[c * 4 + 1] * eye[1] + m[c * 4 + 2] * eye[2];
        length += d[c] * d[c];
    }
    length = std::sqrt(length);
    return Vector3f(float(d[0] / length), float(d[1] / length), float(d[2] / length));
}

bool CubePicker::pick(const Vector3f& origin, const Vector3f& direction, float maxDistance,
                      CubePick& out) const {
    double o[3], d[3], inv[3], length = 0;
    for (int a = 0; a < 3; ++a) length += double(direction[a]) * direction[a];
    length = std::sqrt(length);
    if (!(length > 0) || !(maxDistance > 0)) return false;
    for (int a = 0; a < 3; ++a) {
        o[a] = origin[a];
        d[a] = direction[a] / length;
        inv[a] = d[a] == 0 ? INF : 1.0 / d[a];
    }

    // Only the part of the ray inside the table can meet a zone.
    const double rs = grid.sizeOneRegion;
    double tableLo[3], tableHi[3];
    for (int a = 0; a < 3; ++a) {
        tableLo[a] = double(grid.tableRegionOrigin[a]) * rs;
        tableHi[a] = double(grid.tableRegionOrigin[a] + grid.tableRegionSize[a]) * rs;
    }
    double tStart = 0, tEnd = maxDistance;
    for (int a = 0; a < 3; ++a) {
        if (d[a] == 0) {
            if (o[a] < tableLo[a] || o[a] > tableHi[a]) return false;
            continue;
        }
        double t1 = (tableLo[a] - o[a]) * inv[a], t2 = (tableHi[a] - o[a]) * inv[a];
        if (t1 > t2) std::swap(t1, t2);
        tStart = std::max(tStart, t1);
        tEnd = std::min(tEnd, t2);
    }
    if (tStart > tEnd) return false;

    // The region walk, from the region holding the ray's first point in
    // the table.
    int64_t cell[3], step[3];
    double tMax[3], tDelta[3];
    for (int a = 0; a < 3; ++a) {
        const double p = o[a] + d[a] * tStart;
        int64_t c = int64_t(std::floor(p / rs));
        c = std::max<int64_t>(grid.tableRegionOrigin[a],
                              std::min<int64_t>(c, grid.tableRegionOrigin[a] + grid.tableRegionSize[a] - 1));
        cell[a] = c;
        step[a] = d[a] > 0 ? 1 : (d[a] < 0 ? -1 : 0);
        tDelta[a] = d[a] == 0 ? INF : rs * std::fabs(inv[a]);
        if (d[a] > 0) tMax[a] = (double(c + 1) * rs - o[a]) * inv[a];
        else if (d[a] < 0) tMax[a] = (double(c) * rs - o[a]) * inv[a];
        else tMax[a] = INF;
    }
    double tEnter = tStart;
    while (tEnter <= tEnd) {
        const Int3 local(int32_t(cell[0] - grid.tableRegionOrigin.x()),
                         int32_t(cell[1] - grid.tableRegionOrigin.y()),
                         int32_t(cell[2] - grid.tableRegionOrigin.z()));
        if (!grid.isInsideTable(local)) break;
        const WorldRegion* region = grid.tableRegions[size_t(local.x()) +
                                                      (size_t(local.y()) +
                                                       size_t(local.z()) * size_t(grid.tableRegionSize.y())) *
                                                          size_t(grid.tableRegionSize.x())];
        Entry best;
        const CubeZone* bestZone = nullptr;
        for (const CubeZone& zone : region->zones) {
            if (!zone.hasValidType()) continue;
            double lo[3], hi[3];
            for (int a = 0; a < 3; ++a) {
                lo[a] = double(zone.position[a]) - double(zone.size[a]) * 0.5;
                hi[a] = double(zone.position[a]) + double(zone.size[a]) * 0.5;
            }
            const Entry e = enter(o, inv, lo, hi, cube);
            if (e.axis >= 0 && e.t < best.t) {
                best = e;
                bestZone = &zone;
            }
        }
        // Zones lie inside their region: one met here comes before any
        // zone of the regions further on.
        if (bestZone != nullptr) {
            if (best.t > maxDistance) return false;
            out.distance = float(best.t);
            out.normal = Int3(0, 0, 0);
            out.normal[best.axis] = d[best.axis] > 0 ? -1 : 1;
            for (int a = 0; a < 3; ++a) {
                const double lo = double(bestZone->position[a]) - double(bestZone->size[a]) * 0.5;
                const double hi = double(bestZone->position[a]) + double(bestZone->size[a]) * 0.5;
                const int64_t first = int64_t(std::llround(lo / cube));
                const int64_t last = std::max(first, int64_t(std::llround(hi / cube)) - 1);
                const double p = o[a] + d[a] * best.t;
                int64_t c;
                // On the entry axis the point is on a cube border: the cube
                // beyond it in the ray's direction.
                if (a == best.axis) c = int64_t(std::llround(p / cube)) - (d[a] < 0 ? 1 : 0);
                else c = int64_t(std::floor(p / cube));
                c = std::max(first, std::min(last, c));
                out.cube[a] = int32_t(c);
            }
            return true;
        }
        int k = 0;
        if (tMax[1] < tMax[k]) k = 1;
        if (tMax[2] < tMax[k]) k = 2;
        if (step[k] == 0) break;
        cell[k] += step[k];
        tEnter = tMax[k];
        tMax[k] += tDelta[k];
    }
    return false;
}
