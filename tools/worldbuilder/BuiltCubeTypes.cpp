#include "BuiltCubeTypes.h"

#include "FailCheck.h"
#include "world/IndexedWorld.h"

#include <string>

namespace {

CubeFaceNames all(const std::string& n) { return CubeFaceNames{n, n, n, n, n, n}; }

CubeFaceNames sides(const std::string& top, const std::string& bottom, const std::string& side) {
    return CubeFaceNames{top, bottom, side, side, side, side};
}

struct Definition {
    CubeFaceNames faces;
    CubeTextureFlags flags;
    bool collidable;
};

// Indexed by CubeKind.
const Definition& definitionOf(CubeKind kind) {
    // Flags: repeatTexture, keepTextureScale, fixedTextureOffset. Tiled
    // textures follow the cube lattice; the shifted ones start at a random
    // offset in every zone so that large areas do not look stamped.
    const CubeTextureFlags tiled = {true, true, true};
    const CubeTextureFlags tiledShifted = {true, true, false};
    // Foliage and water are only drawn: one walks through them.
    static const Definition definitions[CUBE_KIND_COUNT] = {
        {sides("grass_top.png", "dirt.png", "grass_side.png"), tiled, true},
        {all("dirt.png"), tiledShifted, true},
        {all("stone.png"), tiledShifted, true},
        {all("cobblestone.png"), tiled, true},
        {all("sand.png"), tiledShifted, true},
        {sides("wood_rings.png", "wood_rings.png", "wood_bark.png"), tiled, true},
        {all("planks.png"), tiled, true},
        {all("brick.png"), tiled, true},
        {all("snow.png"), tiledShifted, true},
        {all("leaves.png"), tiled, false},
        {sides("roof_tiles.png", "planks.png", "roof_tiles.png"), tiled, true},
        {all("glass.png"), tiled, true},
        {all("water_edge.png"), tiled, false},
    };
    const int index = static_cast<int>(kind);
    CK_CHECK(index >= 0 && index < CUBE_KIND_COUNT);
    return definitions[index];
}

}  // namespace

BuiltCubeTypes BuiltCubeTypes::addTo(IndexedWorld& world, std::initializer_list<CubeKind> order) {
    BuiltCubeTypes types;
    for (CubeKind kind : order) {
        const Definition& d = definitionOf(kind);
        types[kind] = world.addCubeType(d.faces, d.flags, d.collidable);
    }
    return types;
}

int& BuiltCubeTypes::operator[](CubeKind kind) {
    // In the order of CubeKind.
    int* const numbers[CUBE_KIND_COUNT] = {&grass, &dirt, &stone, &cobblestone, &sand,
                                           &wood, &planks, &brick, &snow, &leaves,
                                           &roof, &glass, &water};
    const int index = static_cast<int>(kind);
    CK_CHECK(index >= 0 && index < CUBE_KIND_COUNT);
    return *numbers[index];
}
