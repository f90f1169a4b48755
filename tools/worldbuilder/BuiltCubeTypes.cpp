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

Definition definitionOf(CubeKind kind) {
    // Flags: repeatTexture, keepTextureScale, fixedTextureOffset. Tiled
    // textures follow the cube lattice; the shifted ones start at a random
    // offset in every zone so that large areas do not look stamped.
    const CubeTextureFlags tiled = {true, true, true};
    const CubeTextureFlags tiledShifted = {true, true, false};
    switch (kind) {
    case CubeKind::grass:
        return {sides("grass_top.png", "dirt.png", "grass_side.png"), tiled, true};
    case CubeKind::dirt: return {all("dirt.png"), tiledShifted, true};
    case CubeKind::stone: return {all("stone.png"), tiledShifted, true};
    case CubeKind::cobblestone: return {all("cobblestone.png"), tiled, true};
    case CubeKind::sand: return {all("sand.png"), tiledShifted, true};
    case CubeKind::wood:
        return {sides("wood_rings.png", "wood_rings.png", "wood_bark.png"), tiled, true};
    case CubeKind::planks: return {all("planks.png"), tiled, true};
    case CubeKind::brick: return {all("brick.png"), tiled, true};
    case CubeKind::snow: return {all("snow.png"), tiledShifted, true};
    // Foliage and water are only drawn: one walks through them.
    case CubeKind::leaves: return {all("leaves.png"), tiled, false};
    case CubeKind::roof:
        return {sides("roof_tiles.png", "planks.png", "roof_tiles.png"), tiled, true};
    case CubeKind::glass: return {all("glass.png"), tiled, true};
    case CubeKind::water: return {all("water_edge.png"), tiled, false};
    }
    CK_FAIL_MSG("no such built cube type");
}

}  // namespace

BuiltCubeTypes BuiltCubeTypes::addTo(IndexedWorld& world, std::initializer_list<CubeKind> order) {
    BuiltCubeTypes types;
    for (CubeKind kind : order) {
        const Definition d = definitionOf(kind);
        types[kind] = world.addCubeType(d.faces, d.flags, d.collidable);
    }
    return types;
}

int& BuiltCubeTypes::operator[](CubeKind kind) {
    int* const numbers[CUBE_KIND_COUNT] = {&grass, &dirt,   &stone, &cobblestone, &sand,
                                     &wood,  &planks, &brick, &snow,        &leaves,
                                     &roof,  &glass,  &water};
    const int index = static_cast<int>(kind);
    CK_CHECK(index >= 0 && index < CUBE_KIND_COUNT);
    return *numbers[index];
}
