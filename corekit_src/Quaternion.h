// Unit quaternions for the camera's orientation: axis-angle construction,
// the Hamilton product and the column-major rotation matrix OpenGL takes.
// Single-precision arithmetic throughout.
// Relies on BasicVector.
#pragma once

#include "BasicVector.h"

// Degrees to radians: pi/180 rounded to single precision, used in double
// arithmetic by the camera and the orbit placement.
constexpr double DEG_TO_RAD = 0.01745329238474369;
// pi/2 rounded to single precision.
constexpr double HALF_PI_F = 1.5707963705062866;

class Quaternion {
public:
    Quaternion() = default;
    Quaternion(float px, float py, float pz, float pw) : x(px), y(py), z(pz), w(pw) {}

    static Quaternion fromAxisAngle(const Vector3f& axis, float radians);
    // The rotation matrix of a unit quaternion, column-major.
    static void toMatrix(const Quaternion& q, float m[16]);

    Quaternion conjugate() const { return Quaternion(-x, -y, -z, w); }
    Quaternion operator*(const Quaternion& b) const;

    float x = 0.f, y = 0.f, z = 0.f, w = 1.f;
};

// Divides each component by the length.
Vector3f normalise(const Vector3f& v);

// (r sin t cos p, r cos t, r sin t sin p)
Vector3f sphericalToCartesian(float r, float t, float p);
