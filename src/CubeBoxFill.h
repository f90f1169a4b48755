// Filling a box of the cube grid with cubes of one type, as the editor's
// Space key, the landscape generator and the script's createCube do it:
// the box is cut along region borders so that every zone lies inside one
// region. Also the hooks through which the editor serves the script's
// interactive cube creation. Relies on IndexedWorld.
#pragma once

#include "BasicVector.h"

#include <cstdint>

class IndexedWorld;

// Fills the box between two grid corners (spanning [min, max) on each
// axis) with cubes of type `cubeType`. False when a piece could not be
// added (no further pieces are added then).
bool fillBoxWithCubes(IndexedWorld& world, const Int3& cornerA, const Int3& cornerB,
                      int32_t cubeType);

// Script-driven cube creation, served by the editor when it installs these
// (null: no editor; starting does nothing and polling reports nothing).
// startCreation begins a creation at a world position; pollCreation gives
// the fixed and the moving corner and returns true once the user confirmed.
extern void (*editorStartCreation)(const Vector3f& worldPosition);
extern bool (*editorPollCreation)(Int3& creationStart, Int3& creationEnd);
