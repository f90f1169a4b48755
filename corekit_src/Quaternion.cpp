/*
 * Unit-quaternion rotations as (x, y, z, w), their product, their conversion to an OpenGL
 * column-major matrix, and small vector helpers.
 */
#include "Quaternion.h"

#include <cmath>

// Example: axis (0, 0, 2) and pi give half = pi/2 and s = 1, which yields (0, 0, 1, 0).
Quaternion Quaternion::fromAxisAngle(const Vector3f& axis, float radians) {
    const Vector3f a = normalise(axis);
    const float half = radians * 0.5f;
    const float s = std::sin(half);
    return Quaternion(a.x() * s, a.y() * s, a.z() * s, std::cos(half));
}

// Hamilton product: rotating by a*b applies b first, then a.
Quaternion Quaternion::operator*(const Quaternion& b) const {
    const Quaternion& a = *this;
    return Quaternion(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                      a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                      a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

// Valid only for unit quaternions. Example: (0, 0, 1, 0) gives m[0] = -1, m[5] = -1 and m[10] = 1,
// a half turn about z.
void Quaternion::toMatrix(const Quaternion& q, float m[16]) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    m[0] = 1.f - 2.f * (y * y + z * z);
    m[1] = 2.f * (x * y + w * z);
    m[2] = 2.f * (x * z - w * y);
    m[3] = 0.f;
    m[4] = 2.f * (x * y - w * z);
    m[5] = 1.f - 2.f * (x * x + z * z);
    m[6] = 2.f * (y * z + w * x);
    m[7] = 0.f;
    m[8] = 2.f * (x * z + w * y);
    m[9] = 2.f * (y * z - w * x);
    m[10] = 1.f - 2.f * (x * x + y * y);
    m[11] = 0.f;
    m[12] = 0.f;
    m[13] = 0.f;
    m[14] = 0.f;
    m[15] = 1.f;
}

Vector3f normalise(const Vector3f& v) {
    const float len = std::sqrt(v.x() * v.x() + v.y() * v.y() + v.z() * v.z());
    return Vector3f(v.x() / len, v.y() / len, v.z() / len);
}

// y is up: t is measured from +y, and p turns in the x-z plane. Example: r = 1, t = 0 gives (0, 1,
// 0).
Vector3f sphericalToCartesian(float r, float t, float p) {
    return Vector3f(r * std::sin(t) * std::cos(p), r * std::cos(t), r * std::sin(t) * std::sin(p));
}
