// A uniform grid over the collidable zones of one region, so that the
// zones around a point or a rectangle are found without testing every zone
// of the region. Boxes are binned with the same closed-box arithmetic as
// CubeZone::containsPoint, so a zone that contains a point is always found
// in the point's cell. Relies on CubeZone for the box of a zone.
#pragma once

#include "BasicVector.h"

#include <cstdint>
#include <vector>

class CubeZone;

class ZoneIndex {
public:
    // Closed box of a zone: position -/+ size * 0.5 on every axis.
    struct Box {
        Vector3f lo, hi;
        bool contains(const Vector3f& p) const {
            for (int a = 0; a < 3; ++a)
                if (!(lo[a] <= p[a] && p[a] <= hi[a])) return false;
            return true;
        }
    };

    // The closed box of a zone.
    static Box boxOf(const CubeZone& zone);

    // boxes[i] is entered under index i when indexed[i] is true.
    void build(const std::vector<Box>& boxes, const std::vector<bool>& indexed);

    // Indices of the boxes that may contain p (a superset; call contains).
    template <typename Visit>
    void forCandidatesAt(const Vector3f& p, Visit visit) const {
        for (int32_t i : unbinned) visit(i);
        int c[3];
        if (!cellOf(p, c)) return;
        size_t cell = flat(c[0], c[1], c[2]);
        for (uint32_t k = cellStart[cell]; k < cellStart[cell + 1]; ++k) visit(items[k]);
    }

    // Indices of the boxes that may meet the box lo..hi, each once.
    void candidatesInBox(const Vector3f& lo, const Vector3f& hi, std::vector<int32_t>& out) const;

private:
    bool cellOf(const Vector3f& p, int c[3]) const;
    // Cell range of a box, clamped to the grid.
    void cellRange(const Vector3f& lo, const Vector3f& hi, int from[3], int to[3]) const;
    size_t flat(int x, int y, int z) const {
        return size_t(x) + size_t(cells[0]) * (size_t(y) + size_t(cells[1]) * size_t(z));
    }

    Vector3f origin;
    Vector3f cellSize{1.f, 1.f, 1.f};
    int cells[3] = {0, 0, 0};
    std::vector<uint32_t> cellStart;
    std::vector<int32_t> items;
    // Boxes with coordinates that are not finite: always candidates.
    std::vector<int32_t> unbinned;
    mutable std::vector<uint32_t> seenStamp;
    mutable uint32_t stamp = 0;
};
