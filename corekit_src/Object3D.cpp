/*
 * Defaults: an object collides with no point and has no first hit.
 */
#include "Object3D.h"

bool Object3D::collidesPoint(const Vector3f&) { return false; }

bool Object3D::firstHitOnSegment(const Vector3f&, const Vector3f&, Vector3f&) { return false; }

Object3D::~Object3D() = default;
