// The demo world of the game folder: an 8 x 8-region landscape generated
// from the heightmap, its river valley below the water line (y = 0), a village
// on a paved square at the west edge (houses, a tower with an outside
// stair), a viaduct over the river, trees, and the game's custom objects:
// gems (type 0) and a ferry platform (type 1). Built into an empty world
// container with the box filling and the landscape generator of
// src/worldgen; the same inputs always give the same world.
#pragma once

class IndexedWorld;
struct Heightmap;

// Builds the demo world: the ground by the landscape generation from the
// heightmap (which also places the buildings on it), then the rest.
void buildDemoWorld(IndexedWorld& world, const Heightmap& heightmap);

// Cube coordinates of the ground level the landscape is raised from, and
// the demo's square of regions.
constexpr int DEMO_BASE_Y = -14;
constexpr int DEMO_REGIONS_PER_SIDE = 8;
