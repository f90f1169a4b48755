// Moving boxes of cubes between the world and CubeBlocks: reading a box
// (its cubes and the custom objects inside), emptying one, and putting a
// block in place as few zones as its greedy runs make, cut along region
// borders. Everything goes through the region grid, so the editor's undo
// history sees every region that changes. A long write reports how far it
// got through a callback, so the caller can draw a progress display.
// Relies on IndexedWorld, WorldIndexator, WorldRegion, WorldCubes and the
// box fill.
#pragma once

#include "BasicVector.h"
#include "world/CubeBlock.h"
#include "worldgen/ProgressCallback.h"

#include <cstdint>
#include <functional>
#include <string>

class IndexedWorld;

class WorldBlocks {
public:
    explicit WorldBlocks(IndexedWorld& world) : world(world) {}

    // The cubes [low, low + size) and the objects inside, as a block (the
    // first zone holding a cell gives its type, as WorldCubes::cubeAt).
    // An empty block when size is out of CubeBlock's bounds.
    CubeBlock read(const Int3& low, const Int3& size) const;
    // Empties the box: its cubes and the objects inside.
    void clear(const Int3& low, const Int3& size);
    // Whether the grid can hold a box (why says why not).
    bool canHold(const Int3& low, const Int3& size, std::string& why) const;
    // Puts the block with its lower corner at low: the box it covers is
    // emptied, then its cubes and objects are added. Refused as a whole
    // (false, why set) when the grid cannot reach the box. progress, when
    // given, is called now and then with the runs done and their count.
    bool write(const CubeBlock& block, const Int3& low, std::string& why,
               const ProgressCallback& progress = nullptr);
    // Like write, but only the block's filled cells and its objects land:
    // the empty cells leave the world as it is.
    bool writeFilled(const CubeBlock& block, const Int3& low, std::string& why,
                     const ProgressCallback& progress = nullptr);

private:
    bool place(const CubeBlock& block, const Int3& low, bool emptyFirst, std::string& why,
               const ProgressCallback& progress);
    IndexedWorld& world;
};
