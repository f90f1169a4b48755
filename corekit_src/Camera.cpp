/*
 * Turns the camera by pitch and yaw in degrees, keeping the quaternion and the summed angles in
 * step; the setters first undo the summed angle, and orbit places the camera around a target using
 * those angles.
 */
#include "Camera.h"

#include "FailCheck.h"

void Camera::rotateX(float degrees) {
    const float radians = static_cast<float>(degrees * DEG_TO_RAD);
    orientation = orientation * Quaternion::fromAxisAngle(Vector3f(1.f, 0.f, 0.f), radians);
    angleX += degrees;
}

void Camera::rotateY(float degrees) {
    const float radians = static_cast<float>(degrees * DEG_TO_RAD);
    orientation = Quaternion::fromAxisAngle(Vector3f(0.f, 1.f, 0.f), radians) * orientation;
    angleY += degrees;
}

void Camera::setAngleX(float degrees) {
    // The summed pitch is undone before the new one is applied: with angleX at 10, setAngleX(30)
    // turns by -10 and then by 30, leaving angleX at 30.
    rotateX(-angleX);
    angleX = 0.f;
    rotateX(degrees);
}

void Camera::setAngleY(float degrees) {
    rotateY(-angleY);
    angleY = 0.f;
    rotateY(degrees);
}

void Camera::setRotation(const Vector3f& rot) {
    CK_CHECK(rot.z() == 0.f);
    orientation = Quaternion();
    angleX = 0.f;
    angleY = 0.f;
    rotateX(rot.x());
    rotateY(rot.y());
}

void Camera::orbit(const Vector3f& target, float distance) {
    position = target;
    const float t = static_cast<float>(angleX * DEG_TO_RAD + HALF_PI_F);
    const float p = static_cast<float>(HALF_PI_F - angleY * DEG_TO_RAD);
    position += sphericalToCartesian(distance, t, p);
}
