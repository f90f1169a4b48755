// Building blocks of the tileable 64 x 64 cube face textures: noise that
// wraps at the picture's edges, a wrapping cell (Voronoi) pattern, relief
// shading from a height field, and saving the normal and shadowed copies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Canvas.h"

namespace assets {

const int kTextureSize = 64;

// Fractal noise in [0, 1] over the texture, `cells` lattice cells across,
// wrapping at the edges.
float tileNoise(float x, float y, int cells, int octaves, uint32_t seed, float gain = 0.5f);
// The same with different cell counts across and down (stretched grain).
float tileNoiseXY(float x, float y, int cellsX, int cellsY, int octaves, uint32_t seed);

// Nearest and second-nearest feature point distances (in pixels) of a
// wrapping cell pattern with cells x cells jittered points, and the id of
// the nearest cell.
struct CellHit {
    float f1, f2;
    uint32_t id;
};
CellHit cellPattern(float x, float y, int cells, uint32_t seed, float stretchY = 1.0f);

// Height field of the texture size, indexed y * 64 + x.
using HeightField = std::vector<float>;
// Lights the picture from the upper left by the slopes of the height field
// (wrapping at the edges); `strength` scales the effect.
void shadeRelief(Canvas& c, const HeightField& h, float strength);

// One cube face picture of the game and how to draw it.
struct CubeFace {
    const char* name;
    Canvas (*make)();
    bool withAlpha;
};
const std::vector<CubeFace>& naturalCubeFaces();
const std::vector<CubeFace>& builtCubeFaces();
// Draws the face picture of that file name (for other pictures to reuse).
Canvas cubeFace(const std::string& name);

// Writes cube_textures/<name> and the darker copy in cube_shadowed_textures/.
void saveCubeTexture(const std::string& dir, const std::string& name, const Canvas& c, bool withAlpha);

}  // namespace assets
