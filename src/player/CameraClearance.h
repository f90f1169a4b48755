// Keeps the third-person camera where it can see the player: when the orbit
// position lies in solid space, behind a wall or below the ground the
// player stands on, the camera is pulled in along the line to the player
// until the whole line is free. Relies only on a point test of the world.
#pragma once

#include "BasicVector.h"

#include <functional>

class CameraClearance {
public:
    using SolidTest = std::function<bool(const Vector3f&)>;

    // step: spacing of the point tests along the line and the margin kept
    // from the first blocked point (world units). groundY: points below it
    // count as blocked; pass -infinity when the player stands on nothing.
    // Returns `wanted` itself when the line is free.
    static Vector3f clearPosition(const Vector3f& target, const Vector3f& wanted, float step,
                                  float groundY, const SolidTest& solid);

    // The top of the ground the player's feet rest on: feet.y when a solid
    // point lies within `reach` below the feet, otherwise -infinity.
    static float groundUnder(const Vector3f& feet, float reach, const SolidTest& solid);
};
