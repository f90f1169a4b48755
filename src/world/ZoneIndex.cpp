#include "world/ZoneIndex.h"

#include "world/CubeZone.h"

#include <algorithm>
#include <cmath>

namespace {

// Cells per axis at most; a region rarely holds more than a few hundred
// zones, and big zones would otherwise fill too many cells.
constexpr int MAX_CELLS_PER_AXIS = 16;

bool finiteBox(const ZoneIndex::Box& b) {
    for (int a = 0; a < 3; ++a)
        if (!std::isfinite(b.lo[a]) || !std::isfinite(b.hi[a]) || b.lo[a] > b.hi[a]) return false;
    return true;
}

}  // namespace

void ZoneIndex::build(const std::vector<Box>& boxes, const std::vector<bool>& indexed) {
    unbinned.clear();
    items.clear();
    cellStart.clear();
    seenStamp.assign(boxes.size(), 0);
    stamp = 0;

    bool any = false;
    Vector3f lo, hi;
    int32_t binned = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (!indexed[i]) continue;
        if (!finiteBox(boxes[i])) {
            unbinned.push_back(int32_t(i));
            continue;
        }
        ++binned;
        for (int a = 0; a < 3; ++a) {
            lo[a] = any ? std::min(lo[a], boxes[i].lo[a]) : boxes[i].lo[a];
            hi[a] = any ? std::max(hi[a], boxes[i].hi[a]) : boxes[i].hi[a];
        }
        any = true;
    }
    if (!any) {
        cells[0] = cells[1] = cells[2] = 0;
        cellStart.assign(1, 0);
        return;
    }
    // About two zones per cell along each axis, at most 16 cells.
    int perAxis = 1;
    while (perAxis < MAX_CELLS_PER_AXIS && perAxis * perAxis * perAxis * 2 < binned) perAxis *= 2;
    origin = lo;
    for (int a = 0; a < 3; ++a) {
        float extent = hi[a] - lo[a];
        cells[a] = extent > 0.f ? perAxis : 1;
        cellSize[a] = extent > 0.f ? extent / float(cells[a]) : 1.f;
        if (!(cellSize[a] > 0.f) || !std::isfinite(cellSize[a])) {
            cells[a] = 1;
            cellSize[a] = 1.f;
        }
    }

    // Counting pass, then filling pass (cells as one flat array).
    size_t total = size_t(cells[0]) * size_t(cells[1]) * size_t(cells[2]);
    cellStart.assign(total + 1, 0);
    int from[3], to[3];
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<uint32_t> fill;
        if (pass == 1) {
            for (size_t c = 0; c < total; ++c) cellStart[c + 1] += cellStart[c];
            items.resize(cellStart[total]);
            fill.assign(cellStart.begin(), cellStart.end() - 1);
        }
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (!indexed[i] || !finiteBox(boxes[i])) continue;
            cellRange(boxes[i].lo, boxes[i].hi, from, to);
            for (int z = from[2]; z <= to[2]; ++z)
                for (int y = from[1]; y <= to[1]; ++y)
                    for (int x = from[0]; x <= to[0]; ++x) {
                        size_t cell = flat(x, y, z);
                        if (pass == 0)
                            ++cellStart[cell + 1];
                        else
                            items[fill[cell]++] = int32_t(i);
                    }
        }
    }
}

bool ZoneIndex::cellOf(const Vector3f& p, int c[3]) const {
    if (cells[0] == 0) return false;
    for (int a = 0; a < 3; ++a) {
        float t = (p[a] - origin[a]) / cellSize[a];
        // Also false for NaN: such a point is in no box.
        if (!(t >= 0.f && t <= float(cells[a]))) {
            // Points beyond the last box edge are in no binned box.
            return false;
        }
        c[a] = std::min(int(t), cells[a] - 1);
    }
    return true;
}

void ZoneIndex::cellRange(const Vector3f& lo, const Vector3f& hi, int from[3], int to[3]) const {
    for (int a = 0; a < 3; ++a) {
        float n = float(cells[a]);
        float t0 = (lo[a] - origin[a]) / cellSize[a];
        float t1 = (hi[a] - origin[a]) / cellSize[a];
        // The same floor-and-clamp as cellOf, so a point inside the box
        // falls in a cell of this range (division and rounding are monotone).
        // A box wholly before or after the grid gives an empty range.
        if (t1 < 0.f || t0 > n) {
            from[a] = 0;
            to[a] = -1;
            continue;
        }
        from[a] = t0 <= 0.f ? 0 : std::min(int(t0), cells[a] - 1);
        to[a] = std::min(int(std::min(t1, n)), cells[a] - 1);
    }
}

void ZoneIndex::candidatesInBox(const Vector3f& lo, const Vector3f& hi,
                                std::vector<int32_t>& out) const {
    out.clear();
    if (++stamp == 0) {
        std::fill(seenStamp.begin(), seenStamp.end(), 0);
        stamp = 1;
    }
    auto add = [&](int32_t i) {
        if (seenStamp[size_t(i)] == stamp) return;
        seenStamp[size_t(i)] = stamp;
        out.push_back(i);
    };
    for (int32_t i : unbinned) add(i);
    if (cells[0] == 0) return;
    for (int a = 0; a < 3; ++a)
        if (!(lo[a] <= hi[a])) return;
    int from[3], to[3];
    cellRange(lo, hi, from, to);
    for (int z = from[2]; z <= to[2]; ++z)
        for (int y = from[1]; y <= to[1]; ++y)
            for (int x = from[0]; x <= to[0]; ++x) {
                size_t cell = flat(x, y, z);
                for (uint32_t k = cellStart[cell]; k < cellStart[cell + 1]; ++k) add(items[k]);
            }
}

ZoneIndex::Box ZoneIndex::boxOf(const CubeZone& zone) {
    Box b;
    for (int a = 0; a < 3; ++a) {
        const float half = zone.size[a] * 0.5f;
        b.lo[a] = zone.position[a] - half;
        b.hi[a] = zone.position[a] + half;
    }
    return b;
}
