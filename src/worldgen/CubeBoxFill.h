// Filling a box of the cube grid with cubes of one type, as the editor's
// Space key, the landscape generator and the script's createCube do it:
// the box is cut along region borders so that every zone lies inside one
// region. Relies on IndexedWorld and its region grid, whose bounds refuse
// a box out of reach.
#pragma once

#include "BasicVector.h"

#include <cstdint>

class IndexedWorld;

// Fills the box between two grid corners (spanning [min, max) on each
// axis) with cubes of type `cubeType`. False when a piece could not be
// added (no further pieces are added then).
bool fillBoxWithCubes(IndexedWorld& world, const Int3& cornerA, const Int3& cornerB,
                      int32_t cubeType);
