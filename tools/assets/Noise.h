// Deterministic value noise for the generated pictures: integer hashing,
// smooth 2D noise that can wrap with a period (tileable textures), 3D noise
// (sky directions) and fractal sums of octaves.
#pragma once

#include <cstdint>

namespace assets {

uint32_t hash3(int x, int y, int z, uint32_t seed);
// Uniform in [0, 1).
float hashUnit(int x, int y, int z, uint32_t seed);

// Smooth noise in [0, 1]; lattice cells of size 1. With period > 0 the noise
// repeats every `period` units along x and y.
// periodY below 0 means the same period as along x.
float valueNoise2(float x, float y, uint32_t seed, int period = 0, int periodY = -1);
float valueNoise3(float x, float y, float z, uint32_t seed);

// Sums of octaves, each twice the frequency and `gain` times the amplitude,
// normalised to [0, 1]. The tileable form keeps the period at every octave.
float fbm2(float x, float y, int octaves, uint32_t seed, int period = 0, float gain = 0.5f,
           int periodY = -1);
float fbm3(float x, float y, float z, int octaves, uint32_t seed, float gain = 0.5f);

}  // namespace assets
