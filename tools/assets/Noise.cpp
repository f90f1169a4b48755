/*
 * Deterministic value noise: integer lattice points are hashed to values in [0, 1) and blended
 * with a smooth fade curve. valueNoise2 can wrap its lattice indices so that pictures tile, while
 * valueNoise3 blends the eight corners of a cube without wrapping. fbm2 and fbm3 add octaves, each
 * with its own seed, and divide by the summed amplitudes. Every function is pure, so the same
 * arguments always give the same value.
 */
#include "Noise.h"

#include <cmath>

namespace assets {

// Unsigned arithmetic wraps, so negative coordinates hash just as well.
uint32_t hash3(int x, int y, int z, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B9u;
    h ^= uint32_t(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= uint32_t(y) * 0xC2B2AE35u;
    h = (h << 17) | (h >> 15);
    h ^= uint32_t(z) * 0x27D4EB2Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float hashUnit(int x, int y, int z, uint32_t seed) {
    // The top 24 bits times 2^-24 fit a float exactly, so the result stays below 1.
    return (hash3(x, y, z, seed) >> 8) * (1.0f / 16777216.0f);
}

// 6t^5 - 15t^4 + 10t^3 runs from 0 to 1, flat at both ends, so neighbouring cells join smoothly; t
// = 0.5 gives 0.5.
static float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// % keeps the dividend's sign: wrap(-1, 4) gives -1, shifted to 3.
static int wrap(int v, int period) {
    if (period <= 0) return v;
    v %= period;
    return v < 0 ? v + period : v;
}

float valueNoise2(float x, float y, uint32_t seed, int period, int periodY) {
    if (periodY < 0) periodY = period;
    // floor sends negatives to the lower cell: x = -0.25 gives ix = -1 and fraction 0.75.
    float fx = std::floor(x), fy = std::floor(y);
    int ix = int(fx), iy = int(fy);
    float tx = fade(x - fx), ty = fade(y - fy);
    // With period 4 and ix = 3, x1 wraps to 0, so the right edge matches the left.
    int x0 = wrap(ix, period), x1 = wrap(ix + 1, period);
    int y0 = wrap(iy, periodY), y1 = wrap(iy + 1, periodY);
    float a = hashUnit(x0, y0, 0, seed), b = hashUnit(x1, y0, 0, seed);
    float c = hashUnit(x0, y1, 0, seed), d = hashUnit(x1, y1, 0, seed);
    float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float valueNoise3(float x, float y, float z, uint32_t seed) {
    float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    int ix = int(fx), iy = int(fy), iz = int(fz);
    float tx = fade(x - fx), ty = fade(y - fy), tz = fade(z - fz);
    float v[2];
    for (int k = 0; k < 2; ++k) {
        float a = hashUnit(ix, iy, iz + k, seed), b = hashUnit(ix + 1, iy, iz + k, seed);
        float c = hashUnit(ix, iy + 1, iz + k, seed), d = hashUnit(ix + 1, iy + 1, iz + k, seed);
        float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
        v[k] = top + (bottom - top) * ty;
    }
    return v[0] + (v[1] - v[0]) * tz;
}

float fbm2(float x, float y, int octaves, uint32_t seed, int period, float gain, int periodY) {
    if (periodY < 0) periodY = period;
    float sum = 0, amplitude = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * valueNoise2(x, y, seed + uint32_t(o) * 101u, period, periodY);
        total += amplitude;
        amplitude *= gain;
        x *= 2;
        y *= 2;
        // Doubling the period with the frequency keeps the repeat at the same original units.
        if (period > 0) period *= 2;
        if (periodY > 0) periodY *= 2;
    }
    return sum / total;
}

float fbm3(float x, float y, float z, int octaves, uint32_t seed, float gain) {
    float sum = 0, amplitude = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * valueNoise3(x, y, z, seed + uint32_t(o) * 101u);
        total += amplitude;
        amplitude *= gain;
        x *= 2.03f;
        y *= 2.03f;
        z *= 2.03f;
    }
    return sum / total;
}

}  // namespace assets
