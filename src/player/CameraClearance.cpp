#include "player/CameraClearance.h"

#include <cmath>
#include <limits>

Vector3f CameraClearance::clearPosition(const Vector3f& target, const Vector3f& wanted,
                                        float step, float groundY, const SolidTest& solid) {
    const Vector3f line = wanted - target;
    const float length =
        std::sqrt(line.x() * line.x() + line.y() * line.y() + line.z() * line.z());
    if (!(length > 0.f) || !(step > 0.f)) return wanted;
    auto blocked = [&](const Vector3f& p) { return p.y() < groundY || solid(p); };
    const int nbTests = static_cast<int>(std::ceil(length / step));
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
