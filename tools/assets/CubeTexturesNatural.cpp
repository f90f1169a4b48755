// Cube faces of natural materials: grass, dirt, stone, sand, snow, leaves
// and water. Every picture wraps seamlessly at its edges (the grass side
// only left to right: its fringe belongs at the top of each cube).
#include <cmath>

#include "Assets.h"
#include "Noise.h"
#include "TextureTools.h"

namespace assets {
namespace {


// Used by the dirt face (seed 100) and by the grass side (seed 110); the offsets seed + 1 to seed
// + 3 give each noise layer its own pattern.
RGBA dirtColour(int x, int y, uint32_t seed) {
    float n = tileNoise(x, y, 8, 4, seed);
    float fine = hashUnit(x, y, 0, seed + 1);
    RGBA c = mix(rgb255(104, 72, 48), rgb255(150, 108, 72), n);
    c = scaled(c, 0.9f + 0.2f * fine);
    // Small pebbles and darker clods.
    CellHit pebble = cellPattern(x, y, 6, seed + 2);
    float kind = hashUnit(int(pebble.id), 0, 0, seed + 3);
    // kind splits the cells: below 0.35 a light pebble whose weight falls from 0.95 when f1 is 0
    // to 0.2 at 1.7, above 0.75 a darker clod out to 2.5, and the rest leave the soil unchanged.
    if (kind < 0.35f && pebble.f1 < 1.7f) c = mix(c, rgb255(150, 140, 128), 0.75f * (1.7f - pebble.f1) / 1.7f + 0.2f);
    else if (kind > 0.75f && pebble.f1 < 2.5f) c = scaled(c, 0.78f);
    return c;
}

Canvas makeDirt() {
    Canvas c(kTextureSize, kTextureSize);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) c.at(x, y) = dirtColour(x, y, 100);
    return c;
}

RGBA grassColour(int x, int y, uint32_t seed) {
    float n = tileNoise(x, y, 4, 4, seed);
    float blades = hashUnit(x, y, 0, seed + 1);
    float streak = tileNoiseXY(x, y, 32, 8, 1, seed + 2);  // short vertical blades
    RGBA c = mix(rgb255(70, 128, 38), rgb255(118, 178, 62), n);
    c = scaled(c, 0.82f + 0.22f * blades + 0.14f * (streak - 0.5f));
    // The extra hash argument 5 keeps the seed heads independent of the per-pixel blades hash.
    if (hashUnit(x, y, 5, seed) > 0.985f) c = mix(c, rgb255(214, 226, 120), 0.6f);  // a few seed heads
    return c;
}

Canvas makeGrassTop() {
    Canvas c(kTextureSize, kTextureSize);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) c.at(x, y) = grassColour(x, y, 200);
    return c;
}

Canvas makeGrassSide() {
    Canvas c(kTextureSize, kTextureSize);
    // Depth is worked out once per column from noise read at y 0, so it varies only across x: 9,
    // plus 5 times the noise, plus 4 on columns whose hash tops 0.8.
    for (int x = 0; x < kTextureSize; ++x) {
        // Fringe depth wraps left to right, with a few longer tufts.
        float depth = 9 + 5 * tileNoise(x, 0, 8, 2, 210) + (hashUnit(x, 0, 0, 211) > 0.8f ? 4 : 0);
        for (int y = 0; y < kTextureSize; ++y) {
            RGBA dirt = dirtColour(x, y, 110);
            // Dirt just under the grass lies in its shade.
            float under = y - depth;
            // Dirt darkens to 0.75 right under the fringe and recovers to full brightness five
            // pixels below it.
            if (under >= 0) dirt = scaled(dirt, 0.75f + 0.25f * smoothstep(0, 5, under));
            // Grass dims from 0.95 at the top to 0.75 at the fringe's bottom.
            RGBA grass = scaled(grassColour(x, y, 220), 0.95f - 0.2f * clamp01(y / depth));
            // cover is 1 above the fringe, 0 below it and fractional in the one row it crosses:
            // with depth 11.3, row 11 gets 0.8 and row 12 none.
            float cover = clamp01(depth - y + 0.5f);
            c.at(x, y) = mix(dirt, grass, cover);
        }
    }
    return c;
}

Canvas makeStone() {
    Canvas c(kTextureSize, kTextureSize);
    HeightField h(kTextureSize * kTextureSize);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            float n = tileNoise(x, y, 4, 5, 300);
            float ridge = 1 - std::fabs(tileNoise(x, y, 4, 3, 301) * 2 - 1);  // crack lines where noise crosses 0.5
            // Only the thin top of the ridge, 0.96 to 0.995, counts, and a second noise lets
            // cracks in only as it passes 0.4 to 0.6, so the cracks break off instead of covering
            // the whole face.
            float crack = smoothstep(0.96f, 0.995f, ridge) * smoothstep(0.4f, 0.6f, tileNoise(x, y, 2, 2, 304));
            RGBA base = mix(rgb255(104, 104, 108), rgb255(150, 150, 152), n);
            base = scaled(base, 0.92f + 0.16f * hashUnit(x, y, 0, 302));
            base = scaled(base, 1 - 0.3f * crack);
            if (tileNoise(x, y, 8, 2, 303) > 0.72f) base = mix(base, rgb255(132, 124, 112), 0.4f);
            c.at(x, y) = base;
            // Cracks lower the height by up to 0.5, and shadeRelief runs only after the loop has
            // filled the field.
            h[size_t(y) * kTextureSize + x] = n * 3 - 0.5f * crack;
        }
    shadeRelief(c, h, 0.5f);
    return c;
}

Canvas makeSand() {
    Canvas c(kTextureSize, kTextureSize);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            float n = tileNoise(x, y, 4, 3, 400);
            // Gentle wind ripples along x, wrapping over the tile.
            float ripple = std::sin((y + 3 * tileNoise(x, y, 2, 2, 401)) * 2 * 3.14159265f * 6 / kTextureSize);
            RGBA col = mix(rgb255(206, 186, 128), rgb255(232, 216, 160), n);
            col = scaled(col, 0.96f + 0.05f * ripple + 0.08f * (hashUnit(x, y, 0, 402) - 0.5f));
            // Pixels whose hash tops 0.97 become darker grains.
            if (hashUnit(x, y, 1, 403) > 0.97f) col = scaled(col, 0.8f);
            c.at(x, y) = col;
        }
    return c;
}

Canvas makeSnow() {
    Canvas c(kTextureSize, kTextureSize);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            float n = tileNoise(x, y, 4, 4, 500);
            // The smoothstep from 0.25 to 0.75 pushes the noise toward its two colours, giving
            // broad drifts instead of an even tint.
            RGBA col = mix(rgb255(206, 220, 240), rgb255(250, 252, 255), smoothstep(0.25f, 0.75f, n));
            col = scaled(col, 0.98f + 0.03f * hashUnit(x, y, 0, 501));
            if (hashUnit(x, y, 1, 502) > 0.992f) col = RGBA(1, 1, 1);  // sparkles
            c.at(x, y) = col;
        }
    return c;
}

Canvas makeLeaves() {
    Canvas c(kTextureSize, kTextureSize);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            CellHit leaf = cellPattern(x, y, 10, 600, 1.6f);
            // The shade is hashed from the cell id, so each leaf keeps a single green.
            float shade = hashUnit(int(leaf.id), 0, 0, 601);
            float n = tileNoise(x, y, 4, 3, 602);
            RGBA col = mix(rgb255(34, 92, 26), rgb255(88, 150, 48), 0.55f * shade + 0.45f * n);
            // A light vein and darker leaf edges.
            float edge = leaf.f2 - leaf.f1;
            // Edges darken to 0.7 where edge is 0 and reach full brightness from edge 2.5 on.
            col = scaled(col, 0.7f + 0.3f * smoothstep(0.0f, 2.5f, edge));
            // Holes where the clusters thin out, fully transparent for clean cut-outs.
            bool hole = n < 0.36f && edge < 2.2f;
            if (tileNoise(x, y, 8, 2, 603) < 0.3f) hole = true;
            // Alpha is only ever 0 or 1; holes come from low n near leaf borders, or from anywhere
            // a coarser noise drops below 0.3.
            col.a = hole ? 0.0f : 1.0f;
            c.at(x, y) = col;
        }
    return c;
}

Canvas makeWaterEdge() {
    Canvas c(kTextureSize, kTextureSize);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            float n = tileNoise(x, y, 4, 4, 700);
            // x is pushed by eight times n and y is doubled, so wave crests bend; crests above 0.6
            // lighten toward a pale blue, at most 55%.
            float waves = tileNoise(x + 8 * n, y * 2.0f, 8, 2, 701);
            RGBA col = mix(rgb255(30, 84, 140), rgb255(54, 130, 180), n);
            col = mix(col, rgb255(150, 200, 228), smoothstep(0.6f, 0.85f, waves) * 0.55f);
            c.at(x, y) = col;
        }
    return c;
}

}  // namespace

const std::vector<CubeFace>& naturalCubeFaces() {
    // The list is built on the first call; leaves is the only face saved with alpha, which keeps
    // its holes.
    static const std::vector<CubeFace> faces = {
        {"dirt.png", makeDirt, false},   {"grass_top.png", makeGrassTop, false},
        {"grass_side.png", makeGrassSide, false}, {"stone.png", makeStone, false},
        {"sand.png", makeSand, false},   {"snow.png", makeSnow, false},
        {"leaves.png", makeLeaves, true}, {"water_edge.png", makeWaterEdge, false},
    };
    return faces;
}

void makeNaturalCubeTextures(const std::string& dir) {
    // Each face is drawn afresh and written under its own name.
    for (const CubeFace& f : naturalCubeFaces()) saveCubeTexture(dir, f.name, f.make(), f.withAlpha);
}

}  // namespace assets
