// Cube faces of worked materials: cobblestone, brick, planks, roof tiles,
// wood (bark and the rings of a cut log) and glass. All wrap seamlessly.
#include <cmath>

#include "Assets.h"
#include "Noise.h"
#include "TextureTools.h"

namespace assets {
namespace {


Canvas makeCobblestone() {
    Canvas c(kTextureSize, kTextureSize);
    HeightField h(kTextureSize * kTextureSize);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            // Each pixel looks up its cell in cellPattern; the cell's id seeds the stone's tone
            // and tint, so every pixel of one stone shares them.
            CellHit stone = cellPattern(x, y, 5, 800);
            float gap = stone.f2 - stone.f1;  // distance to the joint between stones
            // The square root of gap/7, clamped to 0..1, makes a dome: gap 0 gives 0, gap 1.75
            // gives 0.5, and from gap 7 on the top is flat at 1.
            float rise = std::sqrt(clamp01(gap / 7.0f));  // domed stones
            float tone = hashUnit(int(stone.id), 0, 0, 801);
            float n = tileNoise(x, y, 8, 3, 802);
            RGBA rock = mix(rgb255(118, 116, 110), rgb255(172, 168, 160), 0.6f * tone + 0.4f * n);
            // Stones whose second hash exceeds 0.8 get a brownish tint.
            if (hashUnit(int(stone.id), 1, 0, 803) > 0.8f) rock = mix(rock, rgb255(150, 128, 104), 0.35f);
            RGBA mortar = scaled(rgb255(74, 70, 66), 0.85f + 0.3f * n);
            // Below a gap of 1.0 the pixel is pure mortar, above 2.4 pure rock, with a smooth
            // blend between.
            c.at(x, y) = mix(mortar, rock, smoothstep(1.0f, 2.4f, gap));
            h[size_t(y) * kTextureSize + x] = rise * 2.0f + n * 0.6f;
        }
    // Shading runs only after the loop, once every height in the field has been written.
    shadeRelief(c, h, 0.45f);
    return c;
}

Canvas makeBrick() {
    Canvas c(kTextureSize, kTextureSize);
    HeightField h(kTextureSize * kTextureSize);
    // Each brick is 32 by 16 pixels; the tile wraps without a seam only when kTextureSize is a
    // multiple of 32, which keeps whole bricks across x and an even number of rows, so the
    // half-brick offset repeats.
    const int bw = 32, bh = 16, mortar = 2;
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            int row = y / bh;
            // Odd rows are offset by half a brick, and the modulo wraps the shifted x back into
            // the tile, so a brick cut at the right edge continues at the left.
            int shifted = (x + (row % 2) * (bw / 2)) % kTextureSize;
            int col = shifted / bw;
            int lx = shifted % bw, ly = y % bh;
            // Distance to the nearest mortar joint, inside the brick.
            float inside = float(std::min(std::min(lx, bw - 1 - lx), std::min(ly, bh - 1 - ly)));
            // Tone is hashed per brick from col and row, so a brick keeps one base colour while n
            // and the per-pixel hash add speckle.
            float tone = hashUnit(col, row, 0, 900);
            float n = tileNoise(x, y, 8, 3, 901);
            RGBA brick = mix(rgb255(142, 58, 40), rgb255(182, 86, 58), 0.6f * tone + 0.4f * n);
            brick = scaled(brick, 0.92f + 0.12f * hashUnit(x, y, 0, 902));
            // Large dark patches appear where a coarse noise layer exceeds 0.78.
            if (tileNoise(x, y, 16, 1, 903) > 0.78f) brick = scaled(brick, 0.85f);
            RGBA joint = scaled(rgb255(196, 188, 172), 0.85f + 0.2f * n);
            // With mortar = 2 the test is inside < 1.5, so the outer two pixels of every brick are
            // mortar and a joint between neighbours is four pixels wide; a pixel at lx 26, ly 4
            // has inside = min(26, 5, 4, 11) = 4 and is brick.
            bool isMortar = inside < mortar - 1 + 0.5f;
            c.at(x, y) = isMortar ? joint : brick;
            // Mortar sits at height 0; brick height climbs 0.6 per pixel inward and levels off
            // three pixels in, which bevels each brick face.
            h[size_t(y) * kTextureSize + x] = isMortar ? 0.0f : std::min(inside, 3.0f) * 0.6f + n * 0.3f;
        }
    shadeRelief(c, h, 0.5f);
    return c;
}

Canvas makePlanks() {
    Canvas c(kTextureSize, kTextureSize);
    const int ph = 16;
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            int plank = y / ph, ly = y % ph;
            // Each plank has its own joint position and tone.
            int joint = int(hashUnit(plank, 0, 0, 1000) * kTextureSize);
            // Adding kTextureSize before the modulo keeps lx non-negative when x lies left of the
            // joint: with joint 40, x 10 and a 64-pixel tile, (10 - 40 + 64) % 64 = 34.
            int lx = (x - joint + kTextureSize) % kTextureSize;
            // The two boards of a row, split at lx 0 and kTextureSize / 2, hash with 0 or 1, so
            // they differ in tone.
            float tone = hashUnit(plank, lx < kTextureSize / 2 ? 0 : 1, 0, 1001);
            float grain = tileNoiseXY(x, y, 2, 16, 3, 1002);
            // Eight whole sine periods over the tile height keep the stripes seamless top to
            // bottom; grain times six bends the lines.
            float stripes = 0.5f + 0.5f * std::sin((y + grain * 6) * 2 * kPi * 8 / kTextureSize);
            RGBA wood = mix(rgb255(156, 112, 64), rgb255(196, 150, 92), 0.5f * tone + 0.3f * stripes + 0.2f * grain);
            // Bevelled edges: top lit, bottom and joints dark.
            if (ly == 0) wood = scaled(wood, 1.15f);
            if (ly == ph - 1) wood = scaled(wood, 0.55f);
            // The last two rows darken in steps, 0.85 and then 0.55, so the shadow deepens toward
            // the next plank.
            if (ly == ph - 2) wood = scaled(wood, 0.85f);
            if (lx == 0 || lx == kTextureSize / 2) wood = scaled(wood, 0.55f);
            // Nails near each joint.
            int nx = (lx + 3) % (kTextureSize / 2);
            // nx is 0 or 1 at lx = kTextureSize/2 - 3 and - 2 and at kTextureSize - 3 and - 2, so
            // each board gets two-pixel nails just before the next joint, on rows 4 and 11.
            if ((nx == 0 || nx == 1) && (ly == 4 || ly == 11)) wood = rgb255(70, 64, 60);
            c.at(x, y) = wood;
        }
    return c;
}

Canvas makeRoofTiles() {
    Canvas c(kTextureSize, kTextureSize);
    // Tiles are 16 by 16, with odd rows shifted half a tile.
    const int tw = 16, th = 16;
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            int row = y / th;
            float sx = float((x + (row % 2) * tw / 2) % kTextureSize);
            int col = int(sx) / tw;
            // lx is centred on the tile, running from -7.5 to 7.5 across its 16 pixels; tw * tw /
            // 4 is 64, the square of the half width.
            float lx = std::fmod(sx, float(tw)) - tw / 2.0f + 0.5f;
            float ly = float(y % th);
            // Rounded lower edge: the tile ends on an arc; beyond it the row below shows.
            float edge = th - 3 + 3 * std::sqrt(clamp01(1 - (lx * lx) / (tw * tw / 4.0f)));
            float tone = hashUnit(col, row, 0, 1100);
            float n = tileNoise(x, y, 8, 3, 1101);
            RGBA tile = mix(rgb255(150, 62, 44), rgb255(188, 92, 60), 0.6f * tone + 0.4f * n);
            // Curved surface across the tile and darker toward its top (under the row above).
            float curve = 1 - 0.35f * (lx * lx) / (tw * tw / 4.0f);
            // curve falls from 1 at the centre to about 0.69 at lx ±7.5, and the vertical factor
            // rises from 0.72 in the top row to about 1.05 in the bottom row.
            tile = scaled(tile, curve * (0.72f + 0.35f * ly / th));
            // edge is 16 at the middle (lx 0) and about 14.04 at the sides (lx ±7.5), so only the
            // corners of the last row fall past it and show the dark row beneath; pixels within
            // one of the edge form a darker rim.
            if (ly > edge) tile = scaled(rgb255(90, 40, 30), 0.8f + 0.2f * n);
            else if (ly > edge - 1) tile = scaled(tile, 0.7f);
            c.at(x, y) = tile;
        }
    return c;
}

Canvas makeWoodBark() {
    Canvas c(kTextureSize, kTextureSize);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            float warp = tileNoiseXY(x, y, 4, 2, 2, 1200);
            // The warp noise shifts x by six times its value before the ridge noise is read, so
            // the ridges wander.
            float ridges = tileNoiseXY(x + 6 * warp, y, 16, 2, 3, 1201);
            float n = tileNoise(x, y, 8, 3, 1202);
            RGBA bark = mix(rgb255(70, 50, 32), rgb255(124, 92, 60), ridges);
            bark = scaled(bark, 0.85f + 0.25f * n);
            // Below 0.35 the colour is scaled again by 0.6 + ridges, e.g. ridges 0.1 gives 0.7,
            // cutting deep grooves.
            if (ridges < 0.35f) bark = scaled(bark, 0.6f + ridges);
            c.at(x, y) = bark;
        }
    return c;
}

Canvas makeWoodRings() {
    Canvas c(kTextureSize, kTextureSize);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            // dx and dy measure from the tile centre to the pixel centre, hence the 0.5 offsets.
            float dx = x + 0.5f - kTextureSize / 2.0f, dy = y + 0.5f - kTextureSize / 2.0f;
            float wobble = 2.0f * (tileNoise(x, y, 4, 2, 1300) - 0.5f);
            float r = std::sqrt(dx * dx + dy * dy) + wobble;
            // One ring every 4.2 pixels of radius; wobble bends r so the rings are not perfect
            // circles.
            float rings = 0.5f + 0.5f * std::cos(r * 2 * kPi / 4.2f);
            RGBA wood = mix(rgb255(214, 174, 116), rgb255(176, 128, 76), rings * 0.8f);
            wood = scaled(wood, 0.94f + 0.08f * hashUnit(x, y, 0, 1301));
            // The bark ring around the edge (square log end, as cubes are).
            float border = std::min(std::min(float(x), float(kTextureSize - 1 - x)), std::min(float(y), float(kTextureSize - 1 - y)));
            // border is the distance to the nearest tile edge: the outer four pixels become bark
            // and the fifth a darkened ring.
            if (border < 4) wood = mix(rgb255(84, 60, 38), rgb255(110, 80, 50), tileNoise(x, y, 16, 1, 1302));
            else if (border < 5) wood = scaled(wood, 0.7f);
            // A few radial drying cracks.
            float angle = std::atan2(dy, dx);
            // |sin(3 * angle + 0.7)| is near zero along six directions, since 3 * angle spans
            // three turns; with the 0.03 limit and 6 < r < 24 these become six thin radial cracks
            // that stop short of the centre.
            if (r > 6 && r < 24 && std::fabs(std::sin(angle * 3 + 0.7f)) < 0.03f) wood = scaled(wood, 0.6f);
            c.at(x, y) = wood;
        }
    return c;
}

Canvas makeGlass() {
    Canvas c(kTextureSize, kTextureSize);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            float border = std::min(std::min(float(x), float(kTextureSize - 1 - x)), std::min(float(y), float(kTextureSize - 1 - y)));
            // The pane is a mostly transparent pale blue at alpha 0.12.
            RGBA p(0.75f, 0.88f, 0.95f, 0.12f);
            // Two diagonal glints.
            float d = std::fmod(float(x + y), float(kTextureSize));
            // d = (x + y) mod kTextureSize is constant along anti-diagonals, so the two ranges
            // give a three-pixel and a one-pixel glint that wrap across the edges.
            if ((d > 18 && d < 22) || (d > 26 && d < 27.5f)) p = RGBA(1, 1, 1, 0.42f);
            // The frame overrides the glints: two opaque pixels at each edge, then a third at
            // alpha 0.8.
            if (border < 2) p = rgb255(208, 222, 230);
            else if (border < 3) p = RGBA(0.5f, 0.6f, 0.65f, 0.8f);
            c.at(x, y) = p;
        }
    return c;
}

}  // namespace

const std::vector<CubeFace>& builtCubeFaces() {
    // The list is built once, on the first call; glass is the only face saved with alpha.
    static const std::vector<CubeFace> faces = {
        {"cobblestone.png", makeCobblestone, false}, {"brick.png", makeBrick, false},
        {"planks.png", makePlanks, false},           {"roof_tiles.png", makeRoofTiles, false},
        {"wood_bark.png", makeWoodBark, false},      {"wood_rings.png", makeWoodRings, false},
        {"glass.png", makeGlass, true},
    };
    return faces;
}

void makeBuiltCubeTextures(const std::string& dir) {
    // Each face is drawn afresh by f.make() and handed to saveCubeTexture under its name.
    for (const CubeFace& f : builtCubeFaces()) saveCubeTexture(dir, f.name, f.make(), f.withAlpha);
}

}  // namespace assets
