// The ground of a heightmap square as few boxes: runs of cells of equal
// height, either down each column of cells (vertical strips, along z) or
// along each row (horizontal strips, along x), whichever gives fewer boxes
// (horizontal on a tie). Pure computation on the square's record.
#pragma once

#include "BasicVector.h"
#include "worldgen/LandscapeGenerator.h"

#include <vector>

namespace landscape {

// A box of cubes between two grid corners, low and high, in cube coordinates.
struct GroundBox {
    Int3 low;
    Int3 high;
};

// The chosen strips of square (which has heights), in fill order. Each box
// spans its cells on x and z and rises from position.y by the cells' height.
std::vector<GroundBox> heightmapStrips(const SquareGeneration& square);

}  // namespace landscape
