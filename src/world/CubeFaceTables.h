// Per-face offsets shared by the zone and the region mesher: where the
// hidden-face test looks, and how far shadow triangles stand off their face.
// Indexed like the face table of a zone (top, bottom, front, back, left,
// right) and the shadow directions respectively. Relies on BasicVector.
#pragma once

#include "BasicVector.h"

// Outward direction of each drawn face, half a world unit long.
inline const Vector3f faceNormalHalf[6] = {
    Vector3f(0.f, 0.5f, 0.f),  Vector3f(0.f, -0.5f, 0.f), Vector3f(0.f, 0.f, 0.5f),
    Vector3f(0.f, 0.f, -0.5f), Vector3f(-0.5f, 0.f, 0.f), Vector3f(0.5f, 0.f, 0.f)};

// Lift of the shadow triangles off their face, by shadow direction.
inline const Vector3f shadowLift[6] = {Vector3f(-0.1f, 0.f, 0.f), Vector3f(0.1f, 0.f, 0.f),
                                       Vector3f(0.f, -0.1f, 0.f), Vector3f(0.f, 0.1f, 0.f),
                                       Vector3f(0.f, 0.f, -0.1f), Vector3f(0.f, 0.f, 0.1f)};
