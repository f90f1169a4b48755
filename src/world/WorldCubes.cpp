#include "world/WorldCubes.h"

#include "world/CubeZone.h"
#include "world/WorldIndexator.h"
#include "world/WorldRegion.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A box in world units, as low and high corners (doubles: the pieces of a
// cut zone must meet exactly where the zone was).
struct Box {
    double lo[3], hi[3];
};

Box boxOf(const CubeZone& zone) {
    Box b;
    for (int a = 0; a < 3; ++a) {
        b.lo[a] = double(zone.position[a]) - double(zone.size[a]) * 0.5;
        b.hi[a] = double(zone.position[a]) + double(zone.size[a]) * 0.5;
    }
    return b;
}

// True when the boxes share a volume (touching faces do not count). The
// tolerance keeps a zone that ends on the box's border out of it whatever
// the rounding of its float corners.
bool overlaps(const Box& a, const Box& b, double tolerance) {
    for (int k = 0; k < 3; ++k)
        if (a.hi[k] <= b.lo[k] + tolerance || b.hi[k] <= a.lo[k] + tolerance) return false;
    return true;
}

CubeZone pieceOf(const CubeZone& zone, const Box& b) {
    Vector3f size, centre;
    for (int a = 0; a < 3; ++a) {
        size[a] = static_cast<float>(b.hi[a] - b.lo[a]);
        centre[a] = static_cast<float>((b.lo[a] + b.hi[a]) * 0.5);
    }
    CubeZone piece(size, centre, zone.id);
    piece.reserved = zone.reserved;
    return piece;
}

// The pieces of z outside r (r overlaps z): slabs below and above r along
// X over the whole zone, then along Y within r's X range, then along Z
// within both.
void cutAround(const CubeZone& zone, const Box& r, double tolerance,
               std::vector<CubeZone>& pieces) {
    Box rest = boxOf(zone);
    for (int a = 0; a < 3; ++a) {
        if (rest.lo[a] < r.lo[a] - tolerance) {
            Box below = rest;
            below.hi[a] = r.lo[a];
            pieces.push_back(pieceOf(zone, below));
            rest.lo[a] = r.lo[a];
        }
        if (rest.hi[a] > r.hi[a] + tolerance) {
            Box above = rest;
            above.lo[a] = r.hi[a];
            pieces.push_back(pieceOf(zone, above));
            rest.hi[a] = r.hi[a];
        }
    }
}

}  // namespace

int32_t WorldCubes::cubeAt(const Int3& c) const {
    const Vector3f centre((float(c.x()) + 0.5f) * cube, (float(c.y()) + 0.5f) * cube,
                          (float(c.z()) + 0.5f) * cube);
    const Int3 local = grid.toLocalIndex(centre);
    if (!grid.isInsideTable(local)) return -1;
    for (const CubeZone& zone : grid.getRegion(local)->zones) {
        if (!zone.hasValidType()) continue;
        bool inside = true;
        for (int a = 0; a < 3 && inside; ++a)
            inside = std::fabs(centre[a] - zone.position[a]) < zone.size[a] * 0.5f;
        if (inside) return zone.id;
    }
    return -1;
}

int WorldCubes::removeBox(const Int3& cornerA, const Int3& cornerB) {
    Box r;
    Int3 regionLo, regionHi;
    const double regionSize = double(grid.sizeOneRegion);
    for (int a = 0; a < 3; ++a) {
        if (cornerA[a] == cornerB[a]) return 0;
        r.lo[a] = double(std::min(cornerA[a], cornerB[a])) * cube;
        r.hi[a] = double(std::max(cornerA[a], cornerB[a])) * cube;
        // The regions the box reaches, within the table (a zone lies
        // inside its region, so no other region can hold a zone in it).
        const double lo = std::floor(r.lo[a] / regionSize) - grid.tableRegionOrigin[a];
        const double hi = std::floor(r.hi[a] / regionSize) - grid.tableRegionOrigin[a];
        regionLo[a] = int32_t(std::max(lo, 0.0));
        regionHi[a] = int32_t(std::min(hi, double(grid.tableRegionSize[a] - 1)));
        if (regionLo[a] > regionHi[a]) return 0;
    }
    const double tolerance = cube * 1e-3;
    int changed = 0;
    std::vector<CubeZone> pieces;
    for (int32_t x = regionLo.x(); x <= regionHi.x(); ++x)
        for (int32_t y = regionLo.y(); y <= regionHi.y(); ++y)
            for (int32_t z = regionLo.z(); z <= regionHi.z(); ++z) {
                const Int3 local(x, y, z);
                WorldRegion* region = grid.getRegion(local);
                bool touched = false;
                for (const CubeZone& zone : region->zones)
                    if (overlaps(boxOf(zone), r, tolerance)) touched = true;
                if (!touched) continue;
                grid.regionWillChange(local);
                std::vector<CubeZone> kept;
                kept.reserve(region->zones.size() + 6);
                for (CubeZone& zone : region->zones) {
                    if (!overlaps(boxOf(zone), r, tolerance)) {
                        kept.push_back(std::move(zone));
                        continue;
                    }
                    ++changed;
                    pieces.clear();
                    cutAround(zone, r, tolerance, pieces);
                    for (CubeZone& piece : pieces) kept.push_back(std::move(piece));
                }
                region->zones.swap(kept);
                region->zonesChanged();
            }
    return changed;
}
