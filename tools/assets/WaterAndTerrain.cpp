// The sea's pictures and the landscape heightmap: a tileable water surface
// (alpha about 180), a tileable bluish layer for the depths, and a 256 x 256
// grey heightmap of gentle hills with a winding valley (the landscape
// generator reads its red channel as the height).
#include <cmath>

#include "Assets.h"
#include "Canvas.h"
#include "Noise.h"

namespace assets {
namespace {


// Tileable fractal noise over a square picture of `size` pixels.
float wrapNoise(float x, float y, int size, int cells, int octaves, uint32_t seed) {
    return fbm2(x * cells / size, y * cells / size, octaves, seed, cells);
}

void makeWaterSurface(const std::string& path) {
    const int n = 256;
    Canvas c(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float base = wrapNoise(x, y, n, 4, 4, 1500);
            // Ripples: noise warped by noise, sharpened into bright crests.
            float warp = wrapNoise(x, y, n, 8, 2, 1501);
            float ripple = wrapNoise(x + 14 * warp, y + 14 * warp, n, 16, 3, 1502);
            float crest = smoothstep(0.56f, 0.8f, ripple);
            RGBA col = mix(rgb255(22, 78, 128), rgb255(44, 120, 170), base);
            col = mix(col, rgb255(150, 206, 232), crest * 0.55f);
            col = scaled(col, 0.9f + 0.2f * (1 - std::fabs(ripple - 0.5f) * 2) * 0.5f);
            col.a = (170 + 40 * crest) / 255.0f;
            c.at(x, y) = col;
        }
    c.savePng(path, true);
}

void makeWaterLayer(const std::string& path) {
    const int n = 128;
    Canvas c(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Soft caustic-like web: the thin bands where noise crosses its middle.
            float v = wrapNoise(x, y, n, 8, 3, 1600);
            float web = 1 - smoothstep(0.0f, 0.08f, std::fabs(v - 0.5f));
            RGBA col = mix(rgb255(10, 52, 100), rgb255(40, 110, 160), 0.3f * wrapNoise(x, y, n, 4, 2, 1601) + 0.3f * web);
            col.a = (110 + 30 * web) / 255.0f;
            c.at(x, y) = col;
        }
    c.savePng(path, true);
}

void makeHeightmap(const std::string& path) {
    const int n = 256;
    Canvas c(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float hills = fbm2(x / 64.0f, y / 64.0f, 5, 1700, 0, 0.45f);
            float broad = fbm2(x / 160.0f + 3.7f, y / 160.0f, 2, 1701);
            float h = 0.15f + 0.55f * hills + 0.35f * broad;
            // A valley winding from the top edge to the bottom edge.
            float a = y * 2 * kPi / n;
            float centre = n * 0.5f + 40 * std::sin(a) + 10 * std::sin(2 * a + 1);
            float slope = (40 * std::cos(a) + 20 * std::cos(2 * a + 1)) * 2 * kPi / n;
            float d = std::fabs(x - centre) / std::sqrt(1 + slope * slope);
            float valley = smoothstep(6.0f, 60.0f, d);
            h = 0.08f + (h - 0.08f) * (0.25f + 0.75f * valley);
            float grey = clamp01(h * 0.85f);
            c.at(x, y) = RGBA(grey, grey, grey, 1);
        }
    c.savePng(path, false);
}

}  // namespace

void makeWaterAndTerrain(const std::string& dir) {
    makeWaterSurface(dir + "water.png");
    makeWaterLayer(dir + "water_sub.png");
    makeHeightmap(dir + "world_heightmap.png");
}

}  // namespace assets
