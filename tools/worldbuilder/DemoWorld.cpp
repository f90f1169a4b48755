#include "DemoWorld.h"

#include "BuiltCubeTypes.h"
#include "FailCheck.h"
#include "world/IndexedWorld.h"
#include "worldgen/ConsoleProgress.h"
#include "worldgen/CubeBoxFill.h"
#include "worldgen/GenerationSettings.h"
#include "worldgen/Heightmap.h"
#include "worldgen/LandscapeGenerator.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Heightmap cells of two cubes, and a grey level of 255 about 52 cubes high.
constexpr int HEIGHTMAP_ACCURACY = 2;
constexpr int HEIGHT_FACTOR = 2;

// The paved village terrace, one cube above the highest ground under it.
constexpr int SQUARE_TOP = 18;
constexpr int SQUARE_X0 = -63, SQUARE_X1 = -27, SQUARE_Z0 = -41, SQUARE_Z1 = -17;

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

using Types = BuiltCubeTypes;

Types addDemoCubeTypes(IndexedWorld& world) {
    // Dirt then grass: the landscape generator takes the body type and the
    // next one for the top layer.
    using K = CubeKind;
    return Types::addTo(world, {K::dirt, K::grass, K::stone, K::cobblestone, K::sand, K::wood,
                                K::planks, K::brick, K::snow, K::leaves, K::roof, K::glass});
}

class DemoBuilder {
public:
    DemoBuilder(IndexedWorld& parWorld, const Heightmap& parHeightmap)
        : world(parWorld), heightmap(parHeightmap), t(addDemoCubeTypes(parWorld)),
          cubesPerRegion(parWorld.getCubesPerRegion()), cube(parWorld.getSizeOneCube()) {}

    void build() {
        generateTerrain();
        buildVillageSquare();
        buildTower(-60, -40);
        addHouse(-38, -40, 8, 7, t.brick, true);
        addHouse(-54, -24, 8, 6, t.planks, false);
        addHouse(-40, -24, 7, 6, t.brick, false);
        buildViaduct();
        plantTrees();
        placeObjects();
    }

    // First free cube above the ground at cube column (x, z): the
    // generator's cell layout for a square of 8 x 8 regions around x = z = 0.
    int groundTop(int x, int z) const {
        const int S = cubesPerRegion, t8 = DEMO_REGIONS_PER_SIDE, u = t8 / 2;
        const int o = S / HEIGHTMAP_ACCURACY;
        auto imageIndex = [&](int c, int size) {
            const int square = floorDiv(c, S);
            const int cell = (c - square * S) / HEIGHTMAP_ACCURACY;
            const int i1 = size * (square + u) / t8, i2 = size * (square + u + 1) / t8;
            return std::clamp(i1 + (cell * (i2 - i1)) / o, 0, size - 1);
        };
        const int red = heightmap.red[size_t(imageIndex(z, heightmap.height)) * heightmap.width +
                                      size_t(imageIndex(x, heightmap.width))];
        return DEMO_BASE_Y + (red * HEIGHT_FACTOR) / 10 + 1;
    }

private:
    void fill(int x0, int y0, int z0, int x1, int y1, int z1, int type) {
        const bool placed = fillBoxWithCubes(world, Int3(x0, y0, z0), Int3(x1, y1, z1), type);
        CK_CHECK_MSG(placed, "a demo world box does not fit the region grid");
    }

    int half() const { return DEMO_REGIONS_PER_SIDE * cubesPerRegion / 2; }

    // The landscape generation over 8 x 8 regions around x = z = 0 from the
    // heightmap: a dirt body under a grass top, with the same cells as
    // groundTop.
    void generateTerrain() {
        GenerationSettings& settings = generationSettings();
        settings.heightmapAccuracy = HEIGHTMAP_ACCURACY;
        settings.heightFactor = HEIGHT_FACTOR;
        settings.nbAdditionalRandomCubes = 0;
        settings.nbAdditionalCustomObjects = 0;
        landscape::GenerationTypes types;
        types.groundType = t.dirt;
        types.topType = t.grass;
        ConsoleProgress progress(std::cout);
        const bool generated =
            landscape::generateFullWorld(world, Int3(0, DEMO_BASE_Y, 0), DEMO_REGIONS_PER_SIDE,
                                         types, heightmap, progress.callback());
        CK_CHECK_MSG(generated, "the demo world needs a heightmap");
    }

    // A paved terrace on a stone retaining wall over the uneven ground at
    // the west edge of the world, with a stair down its south side; the
    // world's edge is left open (whoever walks off it falls). Its sides lie
    // on odd cube coordinates, never on a face of the two-cube ground cells.
    void buildVillageSquare() {
        fill(SQUARE_X0, SQUARE_TOP - 9, SQUARE_Z0, SQUARE_X1, SQUARE_TOP - 1, SQUARE_Z1, t.stone);
        fill(SQUARE_X0, SQUARE_TOP - 1, SQUARE_Z0, SQUARE_X1, SQUARE_TOP, SQUARE_Z1,
             t.cobblestone);
        const int stairX0 = -47, stairX1 = -43;
        for (int step = 0; step < 7; ++step) {
            const int z = SQUARE_Z1 + step, top = SQUARE_TOP - 1 - step;
            fill(stairX0, std::min(groundTop(stairX0, z), top) - 2, z, stairX1, top, z + 1,
                 t.cobblestone);
        }
        // A low parapet along the south side, open above the stair.
        for (int x = SQUARE_X0 + 2; x < SQUARE_X1 - 2; x += 6) {
            if (x + 3 > stairX0 - 1 && x < stairX1 + 1) continue;
            fill(x, SQUARE_TOP, SQUARE_Z1 - 1, x + 3, SQUARE_TOP + 1, SQUARE_Z1, t.stone);
        }
    }

    // A stone tower of 5 x 5 cubes, 12 high, with a stair of single cubes
    // climbing its east and north sides, a paved top and battlements.
    void buildTower(int x0, int z0) {
        const int height = 12, y0 = SQUARE_TOP;
        fill(x0, y0, z0, x0 + 5, y0 + height - 1, z0 + 5, t.stone);
        fill(x0, y0 + height - 1, z0, x0 + 5, y0 + height, z0 + 5, t.cobblestone);
        for (int cx : {x0, x0 + 4})
            for (int cz : {z0, z0 + 4})
                fill(cx, y0 + height, cz, cx + 1, y0 + height + 1, cz + 1, t.stone);
        // The stair: up the east side northwards, then along the north side
        // westwards, one cube higher per step.
        int step = 1;
        for (int z = z0 + 4; z >= z0 - 1 && step < height; --z, ++step)
            fill(x0 + 5, y0, z, x0 + 6, y0 + step, z + 1, t.cobblestone);
        for (int x = x0 + 4; x >= x0 && step < height; --x, ++step)
            fill(x, y0, z0 - 1, x + 1, y0 + step, z0, t.cobblestone);
        towerTop = Int3(x0 + 2, y0 + height, z0 + 2);
    }

    // A house of wall material on the square, with a two-cube door in the
    // wall that faces the square's middle, a glass window opposite, a
    // planks floor and a stepped tiled roof.
    void addHouse(int x0, int z0, int w, int d, int wall, bool doorSouth) {
        const int y = SQUARE_TOP, h = 5;
        const int x1 = x0 + w, z1 = z0 + d;
        const int doorX = x0 + w / 2 - 1;
        const int doorZ = doorSouth ? z1 - 1 : z0, windowZ = doorSouth ? z0 : z1 - 1;
        // Door wall: a gap two wide and three high.
        fill(x0, y, doorZ, doorX, y + h, doorZ + 1, wall);
        fill(doorX + 2, y, doorZ, x1, y + h, doorZ + 1, wall);
        fill(doorX, y + 3, doorZ, doorX + 2, y + h, doorZ + 1, wall);
        // Window wall.
        fill(x0, y, windowZ, doorX, y + h, windowZ + 1, wall);
        fill(doorX + 2, y, windowZ, x1, y + h, windowZ + 1, wall);
        fill(doorX, y, windowZ, doorX + 2, y + 2, windowZ + 1, wall);
        fill(doorX, y + 2, windowZ, doorX + 2, y + 4, windowZ + 1, t.glass);
        fill(doorX, y + 4, windowZ, doorX + 2, y + h, windowZ + 1, wall);
        // Side walls.
        fill(x0, y, z0 + 1, x0 + 1, y + h, z1 - 1, wall);
        fill(x1 - 1, y, z0 + 1, x1, y + h, z1 - 1, wall);
        // Planks floor, replacing the paving inside.
        fill(x0 + 1, y - 1, z0 + 1, x1 - 1, y, z1 - 1, t.planks);
        for (int layer = 0; 2 * layer < std::min(w, d) + 2; ++layer)
            fill(x0 - 1 + layer, y + h + layer, z0 - 1 + layer, x1 + 1 - layer, y + h + layer + 1,
                 z1 + 1 - layer, t.roof);
        houseInsides.push_back(Int3(x0 + w / 2, y, z0 + d / 2));
    }

    // A planks viaduct from the square's east side over the river valley
    // to the far bank, with railings and stone piers down to the base.
    void buildViaduct() {
        const int y = SQUARE_TOP, z0 = -37, z1 = -32, x0 = SQUARE_X1, x1 = 57;
        fill(x0, y - 1, z0, x1, y, z1, t.planks);
        for (int x = x0; x < x1; x += 4) {
            fill(x, y, z0, x + 1, y + 1, z0 + 1, t.wood);
            fill(x, y, z1 - 1, x + 1, y + 1, z1, t.wood);
        }
        for (int x = -7; x < x1 - 2; x += 8) {
            const int bottom = std::min(groundTop(x, z0 + 2), groundTop(x + 1, z0 + 3)) - 2;
            if (bottom < y - 2) fill(x, bottom, z0 + 1, x + 2, y - 1, z1 - 1, t.stone);
        }
        bridgeMiddle = Int3(11, y, (z0 + z1) / 2);
    }

    bool nearBuiltPlaces(int x, int z) const {
        const int m = 4;
        if (x >= SQUARE_X0 - m && x < SQUARE_X1 + m && z >= SQUARE_Z0 - m && z < SQUARE_Z1 + m)
            return true;
        if (x >= -47 - m && x < -43 + m && z >= SQUARE_Z1 && z < SQUARE_Z1 + 7 + m) return true;
        return z >= -37 - m && z < -32 + m && x < 57 + m;
    }

    // Trees on grass above the water line, spread by a fixed pseudo-random
    // sequence so that every build places them alike.
    void plantTrees() {
        uint32_t seed = 20261212u;
        auto next = [&seed](int n) {
            seed = seed * 1664525u + 1013904223u;
            return int((seed >> 8) % uint32_t(n));
        };
        const int h = half();
        int planted = 0;
        for (int attempt = 0; attempt < 400 && planted < 70; ++attempt) {
            const int x = -h + 3 + next(2 * h - 6), z = -h + 3 + next(2 * h - 6);
            const int top = groundTop(x, z);
            if (top < 3 || nearBuiltPlaces(x, z)) continue;
            // On level ground only: the trunk's neighbours at the same height.
            if (groundTop(x + 1, z) != top || groundTop(x, z + 1) != top) continue;
            const int height = 4 + next(3);
            fill(x, top, z, x + 1, top + height, z + 1, t.wood);
            fill(x - 2, top + height - 1, z - 2, x + 3, top + height + 1, z + 3, t.leaves);
            fill(x - 1, top + height + 1, z - 1, x + 2, top + height + 2, z + 2, t.leaves);
            if (planted == 5) treeFoot = Int3(x + 1, top, z);
            ++planted;
        }
    }

    void objectAt(const Int3& c, int type) {
        world.addObject(Vector3f(float(c.x()) * cube + cube * 0.5f, float(c.y()) * cube + cube * 0.5f,
                                 float(c.z()) * cube + cube * 0.5f),
                        type);
    }

    // Type 0: the gems, each where it asks for a little effort; type 1: the
    // ferry that crosses the river north of the viaduct.
    void placeObjects() {
        objectAt(Int3(-45, SQUARE_TOP, -33), 0);  // in front of the start
        objectAt(towerTop, 0);                     // on the tower
        objectAt(houseInsides[0], 0);              // in the brick house
        objectAt(bridgeMiddle, 0);                 // on the viaduct
        objectAt(Int3(6, 1, -4), 0);               // over the river, on the ferry's way
        // On the highest hill of the east.
        Int3 hill(44, groundTop(44, 4), 4);
        for (int x = 34; x < 60; x += 2)
            for (int z = -10; z < 20; z += 2)
                if (groundTop(x, z) > hill.y()) hill = Int3(x, groundTop(x, z), z);
        fill(hill.x(), hill.y(), hill.z(), hill.x() + 1, hill.y() + 1, hill.z() + 1, t.snow);
        objectAt(Int3(hill.x(), hill.y() + 1, hill.z()), 0);
        objectAt(treeFoot, 0);                     // under a tree
        // Down on the south bank of the river.
        Int3 bank(-8, groundTop(-8, 44), 44);
        for (int x = -30; x < 30; x += 2)
            if (groundTop(x, 44) > 1 && groundTop(x, 44) < bank.y()) bank = Int3(x, groundTop(x, 44), 44);
        objectAt(bank, 0);
        objectAt(Int3(0, 0, -4), 1);
    }

    IndexedWorld& world;
    const Heightmap& heightmap;
    const Types t;
    const int cubesPerRegion;
    const float cube;
    Int3 towerTop, bridgeMiddle, treeFoot;
    std::vector<Int3> houseInsides;
};

}  // namespace

void buildDemoWorld(IndexedWorld& world, const Heightmap& heightmap) {
    DemoBuilder(world, heightmap).build();
}
