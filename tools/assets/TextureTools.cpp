/*
 * Helpers for the tileable 64 x 64 face textures. The noise functions turn pixel coordinates into
 * lattice units, so the texture spans exactly `cells` cells, and pass the cell counts on to fbm2
 * as its repeat. cellPattern finds the nearest and second-nearest jittered points, taking the
 * jitter from wrapped cell indices so the pattern repeats at the edges. shadeRelief brightens or
 * darkens pixels by the height-field slopes. cubeFace looks up a generator in the two face lists,
 * and saveCubeTexture writes each picture twice: as it is and darkened.
 */
#include "TextureTools.h"

#include <cmath>

#include "Noise.h"

namespace assets {

namespace {
const float kShadowBrightness = 0.55f;
}

float tileNoise(float x, float y, int cells, int octaves, uint32_t seed, float gain) {
    // With cells 4, k is 1/16, so pixel 64 maps to 4, one full period.
    float k = float(cells) / kTextureSize;
    return fbm2(x * k, y * k, octaves, seed, cells, gain);
}

float tileNoiseXY(float x, float y, int cellsX, int cellsY, int octaves, uint32_t seed) {
    return fbm2(x * cellsX / kTextureSize, y * cellsY / kTextureSize, octaves, seed, cellsX, 0.5f, cellsY);
}

CellHit cellPattern(float x, float y, int cells, uint32_t seed, float stretchY) {
    float size = float(kTextureSize) / cells;
    int cx = int(std::floor(x / size)), cy = int(std::floor(y / size));
    // The 1e9 values are passed by any real distance.
    CellHit hit{1e9f, 1e9f, 0};
    for (int j = -2; j <= 2; ++j) {
        for (int i = -2; i <= 2; ++i) {
            int gx = cx + i, gy = cy + j;
            // The jitter hash uses the wrapped index, so cells gx and gx + cells get the same
            // point. Positions use the unwrapped gx, so distances stay continuous across the edge.
            int wx = ((gx % cells) + cells) % cells, wy = ((gy % cells) + cells) % cells;
            float px = (gx + 0.15f + 0.7f * hashUnit(wx, wy, 1, seed)) * size;
            float py = (gy + 0.15f + 0.7f * hashUnit(wx, wy, 2, seed)) * size;
            float dx = x - px, dy = (y - py) * stretchY;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d < hit.f1) {
                // The old nearest becomes the second nearest, which keeps f1 <= f2.
                hit.f2 = hit.f1;
                hit.f1 = d;
                hit.id = uint32_t(wy * cells + wx);
            } else if (d < hit.f2) {
                hit.f2 = d;
            }
        }
    }
    return hit;
}

void shadeRelief(Canvas& c, const HeightField& h, float strength) {
    const int n = kTextureSize;
    // The index wraps, so x = -1 reads column 63.
    auto H = [&](int x, int y) { return h[size_t(((y + n) % n) * n + ((x + n) % n))]; };
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            float dx = H(x + 1, y) - H(x - 1, y);
            float dy = H(x, y + 1) - H(x, y - 1);
            // Light comes from the upper left: rising toward it brightens.
            float light = 1.0f + strength * (-dx - dy) * 0.5f;
            RGBA& p = c.at(x, y);
            p = RGBA(clamp01(p.r * light), clamp01(p.g * light), clamp01(p.b * light), p.a);
        }
    }
}

Canvas cubeFace(const std::string& name) {
    for (const auto* list : {&naturalCubeFaces(), &builtCubeFaces()})
        for (const CubeFace& f : *list)
            if (name == f.name) return f.make();
    // An unknown name gives a plain magenta face.
    return Canvas(kTextureSize, kTextureSize, RGBA(1, 0, 1, 1));
}

void saveCubeTexture(const std::string& dir, const std::string& name, const Canvas& c, bool withAlpha) {
    c.savePng(dir + "cube_textures/" + name, withAlpha);
    // The darker copy keeps each pixel's alpha and scales its colour by 0.55.
    Canvas dark = c;
    for (int y = 0; y < dark.height(); ++y)
        for (int x = 0; x < dark.width(); ++x) dark.at(x, y) = scaled(dark.at(x, y), kShadowBrightness);
    dark.savePng(dir + "cube_shadowed_textures/" + name, withAlpha);
}

}  // namespace assets
