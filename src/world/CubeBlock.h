// A box of cubes lifted out of the world: the cube type of every cell (or
// none) and the custom objects inside, placed relative to the box's lower
// corner. The editor's clipboard and the parts kept as files are blocks.
// Turning and mirroring are done here, on the block alone, so they can be
// tested without a world. Relies on nothing but the vector types.
#pragma once

#include "BasicVector.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CubeBlock {
public:
    // An empty cell.
    static constexpr int32_t NONE = -1;
    // A block never holds more cells than this (a 256 x 256 x 256 box).
    static constexpr int64_t MAX_CELLS = int64_t(1) << 24;

    struct Object {
        // In cubes from the block's lower corner (not rounded: an object
        // keeps its place inside its cube).
        Vector3f offset;
        int32_t id = 0;
    };

    CubeBlock() = default;
    // All cells empty; a size outside 1..MAX_CELLS cells makes an empty block.
    explicit CubeBlock(const Int3& size);

    const Int3& size() const { return extent; }
    bool empty() const { return cells.empty(); }
    int64_t cellCount() const { return int64_t(cells.size()); }
    // Filled cells.
    int64_t cubeCount() const;

    int32_t at(const Int3& c) const { return cells[indexOf(c)]; }
    void set(const Int3& c, int32_t type) { cells[indexOf(c)] = type; }
    bool contains(const Int3& c) const {
        return c.x() >= 0 && c.y() >= 0 && c.z() >= 0 && c.x() < extent.x() &&
               c.y() < extent.y() && c.z() < extent.z();
    }

    // A quarter turn about the vertical axis, counter-clockwise seen from
    // above (+x goes to -z): the size's x and z swap; cubes and objects
    // keep their places relative to each other.
    CubeBlock turned() const;
    // quarterTurns quarter turns (any integer; negative turns clockwise).
    CubeBlock turned(int quarterTurns) const;
    // The mirror image along x (axis 0) or z (axis 2).
    CubeBlock mirrored(int axis) const;

    // Same size, cells and objects (in the same order).
    bool operator==(const CubeBlock& other) const;
    bool operator!=(const CubeBlock& other) const { return !(*this == other); }
    // Bytes the cells and objects take.
    size_t bytes() const { return cells.size() * sizeof(int32_t) + objects.size() * sizeof(Object); }

    // Cells in x-fastest order: x + (y + z * size.y) * size.x.
    std::vector<int32_t> cells;
    std::vector<Object> objects;

private:
    size_t indexOf(const Int3& c) const {
        return size_t(c.x()) + size_t(extent.x()) * (size_t(c.y()) + size_t(extent.y()) * size_t(c.z()));
    }
    Int3 extent{0, 0, 0};
};

// A box of cubes [low, low + size) on the cube grid, as a block's zones
// would cover it.
struct CubeRun {
    Int3 low;
    Int3 size;
    int32_t type;
};

// The filled cells of a block as few boxes of one type each, greedily:
// from each cell not yet covered, along x as far as the type goes, then
// the row grows along z, then the slab along y. Positions are in the
// block's cells.
std::vector<CubeRun> blockRuns(const CubeBlock& block);
