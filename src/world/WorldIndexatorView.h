// The view volume of the camera, as the region grid's drawing tests
// regions and blocks against it (shared by the full and the far walk).
// Relies on WorldIndexator and the vector types.
#pragma once

#include "world/WorldIndexator.h"

// The six planes of the view volume from the projection and view matrices
// (column-major): a box is outside when it lies wholly behind one of them.
struct WorldIndexator::ViewVolume {
    float planes[6][4];
    bool valid = false;

    void set(const float projection[16], const float view[16]) {
        float m[16];
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                float sum = 0.f;
                for (int k = 0; k < 4; ++k) sum += projection[k * 4 + r] * view[c * 4 + k];
                m[c * 4 + r] = sum;
            }
        for (int i = 0; i < 3; ++i)
            for (int sign = 0; sign < 2; ++sign) {
                float* p = planes[i * 2 + sign];
                for (int c = 0; c < 4; ++c)
                    p[c] = m[c * 4 + 3] + (sign == 0 ? m[c * 4 + i] : -m[c * 4 + i]);
            }
        // A degenerate matrix (no view set up) culls nothing.
        valid = false;
        for (auto& p : planes)
            if (p[0] != 0.f || p[1] != 0.f || p[2] != 0.f) valid = true;
    }
    bool outside(const Vector3f& lo, const Vector3f& hi) const {
        if (!valid) return false;
        for (const auto& p : planes) {
            float x = p[0] >= 0.f ? hi.x() : lo.x();
            float y = p[1] >= 0.f ? hi.y() : lo.y();
            float z = p[2] >= 0.f ? hi.z() : lo.z();
            if (p[0] * x + p[1] * y + p[2] * z + p[3] < 0.f) return true;
        }
        return false;
    }
    // Wholly inside every plane (always without a view).
    bool contains(const Vector3f& lo, const Vector3f& hi) const {
        if (!valid) return true;
        for (const auto& p : planes) {
            float x = p[0] >= 0.f ? lo.x() : hi.x();
            float y = p[1] >= 0.f ? lo.y() : hi.y();
            float z = p[2] >= 0.f ? lo.z() : hi.z();
            if (p[0] * x + p[1] * y + p[2] * z + p[3] < 0.f) return false;
        }
        return true;
    }
};
