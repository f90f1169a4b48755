// Finding the ground among the boxes a square generation has filled so far
// (low and high corners in fill order, cube coordinates): settling a new box
// on top of what it meets, and the ground height under a point. Pure
// computation on the two corner lists.
#pragma once

#include "BasicVector.h"

#include <vector>

namespace landscape {

// Lifts the box [low, high) onto the first recorded box it meets, in record
// order, and starts over until nothing blocks it; its height is kept. A
// recorded box blocks when, on every axis, the new high corner is at least
// its low corner and the new low corner is below its high corner, so a box
// touching it from the low side counts.
void settleOnGround(const std::vector<Int3>& cubesPosBeg, const std::vector<Int3>& cubesPosEnd,
                    Int3& low, Int3& high);

// The ground height at (x, z): the high y of the first recorded box, raised
// to the high y of every later box that holds (x, z) strictly inside on x
// and z. The lists must not be empty.
int32_t groundHeightAt(const std::vector<Int3>& cubesPosBeg, const std::vector<Int3>& cubesPosEnd,
                       int32_t x, int32_t z);

}  // namespace landscape
