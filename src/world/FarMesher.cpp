#include "world/FarMesher.h"

#include "world/ZoneIndex.h"

#include <algorithm>
#include <cmath>

namespace {

// Cube index of a world coordinate along one axis of the region, held to
// [lo, hi] (not a number gives lo).
int32_t cubeIndex(float world, float regionLo, float cube, int32_t lo, int32_t hi) {
    const double i = std::round((double(world) - double(regionLo)) / double(cube));
    if (!(i > double(lo))) return lo;
    return i >= double(hi) ? hi : int32_t(i);
}

// The six faces as CubeZone draws them (top, bottom, front, back, left,
// right): the axis they face along and the direction.
const int faceAxis[6] = {1, 1, 2, 2, 0, 0};
const int faceStep[6] = {1, -1, 1, -1, -1, 1};

}  // namespace

int32_t FarMesher::cellCubesFor(int32_t cubesPerRegion) {
    if (cubesPerRegion >= 8) return 4;
    return cubesPerRegion >= 2 ? 2 : 1;
}

RegionMeshData FarMesher::build(const std::vector<CubeZone>& zones,
                                const RegionMesher::Settings& settings, const Vector3f& regionLo,
                                int32_t n, int32_t k, const std::vector<ZoneIndex::Box>& occluders) {
    RegionMeshData out;
    if (n <= 0 || k <= 0) return out;
    const float cube = settings.sizeOneCube;
    const int32_t c = (n + k - 1) / k;
    const size_t cells = size_t(c) * size_t(c) * size_t(c);
    auto cellAt = [c](int32_t x, int32_t y, int32_t z) {
        return size_t(x) + size_t(c) * (size_t(y) + size_t(c) * size_t(z));
    };
    // Each zone as a range of cubes of the region [lo, hi) per axis.
    struct Span {
        int32_t lo[3], hi[3];
        int32_t type;
    };
    std::vector<Span> spans;
    spans.reserve(zones.size());
    for (const CubeZone& zone : zones) {
        const int32_t id = zone.id;
        if (id < 0 || size_t(id) >= settings.types.size() || !settings.types[size_t(id)].valid) continue;
        const ZoneIndex::Box b = ZoneIndex::boxOf(zone);
        Span s;
        s.type = id;
        bool empty = false;
        for (int a = 0; a < 3; ++a) {
            s.lo[a] = cubeIndex(b.lo[a], regionLo[a], cube, 0, n);
            s.hi[a] = cubeIndex(b.hi[a], regionLo[a], cube, 0, n);
            empty = empty || s.hi[a] <= s.lo[a];
        }
        if (!empty) spans.push_back(s);
    }
    // -1: empty; else the cube type the cell shows.
    std::vector<int32_t> cellType(cells, -1);
    if (spans.empty()) return out;

    // One layer of cells at a time: the topmost cube of every column of
    // cubes within the layer, and its type; a cell shows the type most of
    // its columns have on top (ties: the lowest type index).
    const size_t columns = size_t(n) * size_t(n);
    std::vector<int32_t> top(columns), topType(columns);
    std::vector<std::pair<int32_t, int32_t>> votes;
    for (int32_t cy = 0; cy < c; ++cy) {
        const int32_t yLo = cy * k, yHi = std::min(n, yLo + k);
        std::fill(top.begin(), top.end(), -1);
        for (const Span& s : spans) {
            if (s.hi[1] <= yLo || s.lo[1] >= yHi) continue;
            const int32_t y = std::min(s.hi[1], yHi) - 1;
            for (int32_t z = s.lo[2]; z < s.hi[2]; ++z)
                for (int32_t x = s.lo[0]; x < s.hi[0]; ++x) {
                    const size_t at = size_t(x) + size_t(n) * size_t(z);
                    if (y > top[at]) {
                        top[at] = y;
                        topType[at] = s.type;
                    }
                }
        }
        for (int32_t cz = 0; cz < c; ++cz)
            for (int32_t cx = 0; cx < c; ++cx) {
                votes.clear();
                for (int32_t z = cz * k; z < std::min(n, cz * k + k); ++z)
                    for (int32_t x = cx * k; x < std::min(n, cx * k + k); ++x) {
                        const size_t at = size_t(x) + size_t(n) * size_t(z);
                        if (top[at] < 0) continue;
                        auto v = std::find_if(votes.begin(), votes.end(),
                                              [&](const std::pair<int32_t, int32_t>& p) { return p.first == topType[at]; });
                        if (v == votes.end()) votes.emplace_back(topType[at], 1);
                        else ++v->second;
                    }
                if (votes.empty()) continue;
                std::pair<int32_t, int32_t> best = votes[0];
                for (const auto& v : votes)
                    if (v.second > best.second || (v.second == best.second && v.first < best.first)) best = v;
                cellType[cellAt(cx, cy, cz)] = best.first;
            }
    }
    for (int32_t t : cellType)
        if (t >= 0 && std::find(out.meshedTypes.begin(), out.meshedTypes.end(), t) == out.meshedTypes.end())
            out.meshedTypes.push_back(t);

    // Per face direction: the cubes just beyond the region's border that a
    // neighbour's collidable zone fills, as an n x n bitmap across it.
    std::vector<bool> beyond[6];
    for (int f = 0; f < 6; ++f) {
        const int axis = faceAxis[f];
        const int u = axis == 0 ? 1 : 0, v = axis == 2 ? 1 : 2;
        const int32_t layer = faceStep[f] > 0 ? n : -1;
        for (const ZoneIndex::Box& b : occluders) {
            int32_t lo[3], hi[3];
            for (int a = 0; a < 3; ++a) {
                lo[a] = cubeIndex(b.lo[a], regionLo[a], cube, -1, n + 1);
                hi[a] = cubeIndex(b.hi[a], regionLo[a], cube, -1, n + 1);
            }
            if (!(lo[axis] <= layer && layer < hi[axis])) continue;
            if (beyond[f].empty()) beyond[f].assign(columns, false);
            for (int32_t j = std::max(0, lo[v]); j < std::min(n, hi[v]); ++j)
                for (int32_t i = std::max(0, lo[u]); i < std::min(n, hi[u]); ++i)
                    beyond[f][size_t(i) + size_t(n) * size_t(j)] = true;
        }
    }
    // Whether the neighbour's cubes cover the border face of cell (i, j).
    auto coveredBeyond = [&](int f, int32_t i, int32_t j) {
        if (beyond[f].empty()) return false;
        for (int32_t y = j * k; y < std::min(n, j * k + k); ++y)
            for (int32_t x = i * k; x < std::min(n, i * k + k); ++x)
                if (!beyond[f][size_t(x) + size_t(n) * size_t(y)]) return false;
        return true;
    };

    // Per face direction and layer: a mask of the cells whose face shows
    // (type + 1, 0 for none), merged greedily into rectangles.
    const float cell = cube * float(k);
    const CubeTextureLayout layout{true, true, true};
    const int noShifts[6] = {0, 0, 0, 0, 0, 0};
    std::vector<int32_t> mask(size_t(c) * size_t(c));
    for (int f = 0; f < 6; ++f) {
        const int axis = faceAxis[f];
        const int u = axis == 0 ? 1 : 0, v = axis == 2 ? 1 : 2;
        for (int32_t layer = 0; layer < c; ++layer) {
            std::fill(mask.begin(), mask.end(), 0);
            bool any = false;
            for (int32_t j = 0; j < c; ++j)
                for (int32_t i = 0; i < c; ++i) {
                    int32_t p[3];
                    p[axis] = layer;
                    p[u] = i;
                    p[v] = j;
                    const int32_t t = cellType[cellAt(p[0], p[1], p[2])];
                    if (t < 0) continue;
                    p[axis] += faceStep[f];
                    const bool outside = p[axis] < 0 || p[axis] >= c;
                    const bool open = outside ? !coveredBeyond(f, i, j) : cellType[cellAt(p[0], p[1], p[2])] < 0;
                    if (!open) continue;
                    mask[size_t(i) + size_t(c) * size_t(j)] = t + 1;
                    any = true;
                }
            if (!any) continue;
            for (int32_t j = 0; j < c; ++j)
                for (int32_t i = 0; i < c;) {
                    const int32_t m = mask[size_t(i) + size_t(c) * size_t(j)];
                    if (m == 0) {
                        ++i;
                        continue;
                    }
                    int32_t w = 1;
                    while (i + w < c && mask[size_t(i + w) + size_t(c) * size_t(j)] == m) ++w;
                    int32_t h = 1;
                    for (bool grow = true; grow && j + h < c; ) {
                        for (int32_t d = 0; d < w && grow; ++d)
                            grow = mask[size_t(i + d) + size_t(c) * size_t(j + h)] == m;
                        if (grow) ++h;
                    }
                    for (int32_t dj = 0; dj < h; ++dj)
                        for (int32_t d = 0; d < w; ++d) mask[size_t(i + d) + size_t(c) * size_t(j + dj)] = 0;
                    // The rectangle as a box one cell thick; the last cell of
                    // an axis ends at the region's edge.
                    int32_t lo[3], hi[3];
                    lo[axis] = layer * k;
                    hi[axis] = std::min(n, lo[axis] + k);
                    lo[u] = i * k;
                    hi[u] = std::min(n, (i + w) * k);
                    lo[v] = j * k;
                    hi[v] = std::min(n, (j + h) * k);
                    Vector3f size, centre;
                    for (int a = 0; a < 3; ++a) {
                        size[a] = float(hi[a] - lo[a]) * cube;
                        centre[a] = regionLo[a] + (float(lo[a]) * cube + float(hi[a]) * cube) * 0.5f;
                    }
                    CubeZone box(size, centre, m - 1);
                    CubeZoneFaces faces;
                    box.computeFaces(faces, cell, layout, noShifts);
                    out.addQuad(RegionMeshData::faceKey(m - 1, f, false), faces.corners[f], faces.texCoords[f]);
                    i += w;
                }
        }
    }
    return out;
}
