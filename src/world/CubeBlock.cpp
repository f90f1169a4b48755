/*
 * Builds, compares, turns and mirrors blocks of cube cells, and splits a block's filled cells into
 * boxes of one type each. A single quarter turn builds a new block with the x and z sizes swapped.
 * The counted turn and the mirror start from a copy of the whole block. blockRuns reads the cells
 * by the block's own x-fastest index and marks the cells it has covered, so each filled cell lands
 * in exactly one run.
 */
#include "world/CubeBlock.h"

#include <algorithm>

CubeBlock::CubeBlock(const Int3& size) {
    const int64_t n = int64_t(size.x()) * size.y() * size.z();
    // The product is taken in 64 bits, so 300 x 300 x 300 = 27,000,000 cells is refused rather
    // than wrapped. A refused size leaves the extent at 0, 0, 0 and the cells empty.
    if (size.x() <= 0 || size.y() <= 0 || size.z() <= 0 || n > MAX_CELLS) return;
    extent = size;
    cells.assign(size_t(n), NONE);
}

bool CubeBlock::operator==(const CubeBlock& other) const {
    // Objects are compared by offset and id, position by position, so the same objects in another
    // order count as different.
    if (extent != other.extent || cells != other.cells) return false;
    if (objects.size() != other.objects.size()) return false;
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].offset != other.objects[i].offset || objects[i].id != other.objects[i].id)
            return false;
    return true;
}

int64_t CubeBlock::cubeCount() const {
    return int64_t(std::count_if(cells.begin(), cells.end(), [](int32_t t) { return t != NONE; }));
}

CubeBlock CubeBlock::turned() const {
    // Example: a 2 x 1 x 3 block becomes 3 x 1 x 2, and its cell (0, 0, 0) goes to (0, 0, 1).
    CubeBlock out(Int3(extent.z(), extent.y(), extent.x()));
    if (empty()) return out;
    // (x, z) goes to (z, sx - 1 - x): +x becomes -z, +z becomes +x.
    for (int32_t z = 0; z < extent.z(); ++z)
        for (int32_t y = 0; y < extent.y(); ++y)
            for (int32_t x = 0; x < extent.x(); ++x)
                out.set(Int3(z, y, extent.x() - 1 - x), at(Int3(x, y, z)));
    // Offsets use sx - x, not sx - 1 - x, because an offset is a point and not a cell index. An
    // object at x = 0.5 in a block 2 wide goes to z = 1.5.
    const float sx = float(extent.x());
    for (const Object& o : objects)
        out.objects.push_back(Object{Vector3f(o.offset.z(), o.offset.y(), sx - o.offset.x()), o.id});
    return out;
}

CubeBlock CubeBlock::turned(int quarterTurns) const {
    // Brings any count into 0..3. For -1 this gives ((-1 % 4) + 4) % 4 = 3, so one clockwise turn
    // is three counter-clockwise ones.
    const int n = ((quarterTurns % 4) + 4) % 4;
    CubeBlock out = *this;
    for (int i = 0; i < n; ++i) out = out.turned();
    return out;
}

CubeBlock CubeBlock::mirrored(int axis) const {
    CubeBlock out = *this;
    if (empty() || (axis != 0 && axis != 2)) return out;
    for (int32_t z = 0; z < extent.z(); ++z)
        for (int32_t y = 0; y < extent.y(); ++y)
            for (int32_t x = 0; x < extent.x(); ++x) {
                Int3 to(x, y, z);
                // In a block 4 wide, cell x = 0 goes to 3, while an object offset of 0.5 goes to
                // 3.5 in the line below.
                to[axis] = extent[axis] - 1 - to[axis];
                out.set(to, at(Int3(x, y, z)));
            }
    for (Object& o : out.objects) o.offset[axis] = float(extent[axis]) - o.offset[axis];
    return out;
}

std::vector<CubeRun> blockRuns(const CubeBlock& block) {
    std::vector<CubeRun> runs;
    if (block.empty()) return runs;
    const Int3 s = block.size();
    // Marks the cells already inside a run, so each filled cell is taken only once.
    std::vector<bool> covered(block.cells.size(), false);
    auto index = [&](int32_t x, int32_t y, int32_t z) {
        return size_t(x) + size_t(s.x()) * (size_t(y) + size_t(s.y()) * size_t(z));
    };
    auto free = [&](int32_t x, int32_t y, int32_t z, int32_t type) {
        const size_t i = index(x, y, z);
        return !covered[i] && block.cells[i] == type;
    };
    for (int32_t y = 0; y < s.y(); ++y)
        for (int32_t z = 0; z < s.z(); ++z)
            for (int32_t x = 0; x < s.x(); ++x) {
                const int32_t type = block.cells[index(x, y, z)];
                if (type == CubeBlock::NONE || covered[index(x, y, z)]) continue;
                // Example: a full 2 x 1 x 2 block of one type gives w = 2, then d = 2 because the
                // row at z = 1 is free, and h = 1. That is one run of size (2, 1, 2).
                int32_t w = 1, d = 1, h = 1;
                while (x + w < s.x() && free(x + w, y, z, type)) ++w;
                auto rowFree = [&](int32_t zz, int32_t yy) {
                    for (int32_t i = 0; i < w; ++i)
                        if (!free(x + i, yy, zz, type)) return false;
                    return true;
                };
                while (z + d < s.z() && rowFree(z + d, y)) ++d;
                auto slabFree = [&](int32_t yy) {
                    for (int32_t k = 0; k < d; ++k)
                        if (!rowFree(z + k, yy)) return false;
                    return true;
                };
                while (y + h < s.y() && slabFree(y + h)) ++h;
                // The whole box is marked covered, so the scan skips its later cells.
                for (int32_t k = 0; k < h; ++k)
                    for (int32_t j = 0; j < d; ++j)
                        for (int32_t i = 0; i < w; ++i) covered[index(x + i, y + k, z + j)] = true;
                runs.push_back(CubeRun{Int3(x, y, z), Int3(w, h, d), type});
            }
    return runs;
}
