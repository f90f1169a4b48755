// Keeps the third-person camera where it can see the player: when the orbit
// position lies in solid space, behind a wall, below the ground the player
// stands on or under the water while the player is above it, the camera is
// pulled in along the line to the player until the whole line is free, and
// rests where no cube lies within a small radius (so the near plane of the
// view never cuts into a wall beside it). Relies only on a point test of
// the world.
#pragma once

#include "BasicVector.h"

#include <functional>

class CameraClearance {
public:
    using SolidTest = std::function<bool(const Vector3f&)>;

    // step: spacing of the point tests along the line and the margin kept
    // from the first blocked point (world units). floorY: points below it
    // count as blocked (the ground under the player or the water's surface,
    // see floorFor; -infinity for none). radius: a point counts as blocked
    // when a solid point lies within this distance along each axis (0 tests
    // the point alone; it must stay below the cube size, so that testing
    // the corners of the box around the point finds any cube reaching it).
    // Returns `wanted` itself when the line is free.
    static Vector3f clearPosition(const Vector3f& target, const Vector3f& wanted, float step,
                                  float floorY, float radius, const SolidTest& solid);

    // The top of the ground the player's feet rest on: feet.y when a solid
    // point lies within `reach` below the feet, otherwise -infinity.
    static float groundUnder(const Vector3f& feet, float reach, const SolidTest& solid);

    // The height below which the camera may not go: the ground under the
    // player, or the water's surface when the point the camera looks at is
    // above it (whichever is higher). waterY: -infinity without water.
    static float floorFor(float groundY, float waterY, float targetY);
};
