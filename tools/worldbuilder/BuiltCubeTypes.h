// The cube types the built worlds are made of, defined once: textures,
// texture flags and whether one collides with them. Each world adds the
// ones it uses in its own order, and that order is part of its world file.
// Relies on IndexedWorld::addCubeType.
#pragma once

#include <initializer_list>

class IndexedWorld;

enum class CubeKind {
    grass, dirt, stone, cobblestone, sand, wood, planks, brick, snow, leaves, roof, glass, water
};
constexpr int CUBE_KIND_COUNT = 13;

// The type numbers given to the cube types in a world; -1 for the ones it
// does not have.
struct BuiltCubeTypes {
    // Adds the cube types of the kinds to the world, in that order.
    static BuiltCubeTypes addTo(IndexedWorld& world, std::initializer_list<CubeKind> order);

    // The number of a kind's type in the world.
    int& operator[](CubeKind kind);

    int grass = -1, dirt = -1, stone = -1, cobblestone = -1, sand = -1, wood = -1, planks = -1,
        brick = -1, snow = -1, leaves = -1, roof = -1, glass = -1, water = -1;
};
