// The drawable and collidable interface of the 3D scene: OBJ model
// instances, frame-animated models and the world scene implement it, and
// the player collides with the world only through it. position is where the
// owner puts the object (a model's feet); draw() does not apply it, the
// owner translates to it first.
// Relies on BasicVector.
#pragma once

#include "BasicVector.h"

class Object3D {
public:
    Object3D() : position(0.f, 0.f, 0.f) {}
    Object3D(const Object3D&) = delete;
    Object3D& operator=(const Object3D&) = delete;

    // Is the point inside something solid of the object.
    virtual bool collidesPoint(const Vector3f& point);
    // Can a point move from `from` to `to`? On a collision returns true and
    // writes into out the position the mover should take instead; out is
    // left untouched otherwise.
    virtual bool collidesSegment(const Vector3f& from, const Vector3f& to, Vector3f& out) = 0;
    // First point inside the object along the segment a-b, written into out.
    virtual bool firstHitOnSegment(const Vector3f& a, const Vector3f& b, Vector3f& out);
    virtual ~Object3D();
    // Draws with the current matrix and graphics state.
    virtual void draw() = 0;

    Vector3f position;
};
