#include "player/CameraClearance.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// True when a solid point lies within radius of p along each axis: the
// eight corners of the box around p are tested, which finds every cube
// reaching into the box as long as cubes are larger than the box.
bool solidNear(const Vector3f& p, float radius, const CameraClearance::SolidTest& solid) {
    if (solid(p)) return true;
    if (!(radius > 0.f)) return false;
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3f offset((corner & 1) ? radius : -radius, (corner & 2) ? radius : -radius,
                              (corner & 4) ? radius : -radius);
        if (solid(p + offset)) return true;
    }
    return false;
}

}  // namespace

Vector3f CameraClearance::clearPosition(const Vector3f& target, const Vector3f& wanted,
                                        float step, float floorY, float radius,
                                        const SolidTest& solid) {
    const Vector3f line = wanted - target;
    const float length =
        std::sqrt(line.x() * line.x() + line.y() * line.y() + line.z() * line.z());
    if (!(length > 0.f) || !(step > 0.f)) return wanted;
    auto blocked = [&](const Vector3f& p) {
        return p.y() - std::max(0.f, radius) < floorY || solidNear(p, radius, solid);
    };
    // A camera placed very far (a script can set any distance) is tested at
    // no more than MAX_TESTS points, spread evenly along the line.
    constexpr double MAX_TESTS = 100000.0;
    const double wantedTests = std::ceil(length / step);
    const int nbTests = static_cast<int>(std::min(wantedTests, MAX_TESTS));
    if (wantedTests > MAX_TESTS) step = length / float(nbTests);
    for (int i = 1; i <= nbTests; ++i) {
        const float along = std::min(length, float(i) * step);
        if (!blocked(target + line * (along / length))) continue;
        // Stay a step short of the obstacle, so that the near plane of the
        // view does not cut into it either.
        const float kept = std::max(0.f, along - 2.f * step);
        return target + line * (kept / length);
    }
    return wanted;
}

float CameraClearance::groundUnder(const Vector3f& feet, float reach, const SolidTest& solid) {
    if (solid(feet - Vector3f(0.f, reach, 0.f))) return feet.y();
    return -std::numeric_limits<float>::infinity();
}

float CameraClearance::floorFor(float groundY, float waterY, float targetY) {
    return targetY > waterY ? std::max(groundY, waterY) : groundY;
}
