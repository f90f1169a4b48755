// The single camera of the 3D view: a position and an orientation kept both
// as accumulated pitch/yaw angles in degrees (what callers read and save)
// and as a unit quaternion (what the view is built from). Pitch multiplies
// on the right, yaw on the left, so the orientation is always
// yaw(angleY) * pitch(angleX). The angles are never wrapped or limited.
// Relies on Quaternion.
#pragma once

#include "BasicVector.h"
#include "Quaternion.h"

class Camera {
public:
    Camera() = default;
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    void rotateX(float degrees);
    void rotateY(float degrees);
    void setAngleX(float degrees);
    void setAngleY(float degrees);
    // Resets the orientation, then pitch rot.x and yaw rot.y; rot.z must be 0.
    void setRotation(const Vector3f& rot);

    // Places the camera at distance d from target on the sphere given by
    // the angles (third-person orbit); the view itself is built by Scene3D.
    void orbit(const Vector3f& target, float distance);

    Vector3f position;
    Quaternion orientation;
    float angleX = 0.f;
    float angleY = 0.f;
};
