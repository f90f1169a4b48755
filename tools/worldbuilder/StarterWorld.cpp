#include "StarterWorld.h"

#include "BuiltCubeTypes.h"
#include "FailCheck.h"
#include "world/IndexedWorld.h"

#include <algorithm>
#include <string>

namespace {

// Height of the ground's surface in cubes; everything is built on it. At 0
// the ground itself lies in the regions of negative height, which are drawn
// only with "render_under_water"; a positive value lifts it into view
// without that setting.
const int GROUND = 0;

// Fills the cubes lo..hi-1 (cube coordinates, y counted from the ground's
// surface) with one type, cut along region borders so that every zone lies
// in one region.
void fillBox(IndexedWorld& world, Int3 lo, Int3 hi, int type) {
    lo.setY(lo.y() + GROUND);
    hi.setY(hi.y() + GROUND);
    const int step = world.getCubesPerRegion();
    const float cube = world.getSizeOneCube();
    auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    for (int x0 = lo.x(); x0 < hi.x();) {
        int x1 = std::min(hi.x(), (floorDiv(x0, step) + 1) * step);
        for (int y0 = lo.y(); y0 < hi.y();) {
            int y1 = std::min(hi.y(), (floorDiv(y0, step) + 1) * step);
            for (int z0 = lo.z(); z0 < hi.z();) {
                int z1 = std::min(hi.z(), (floorDiv(z0, step) + 1) * step);
                Vector3f size(float(x1 - x0) * cube, float(y1 - y0) * cube,
                              float(z1 - z0) * cube);
                Vector3f centre(float(x0 + x1) * 0.5f * cube, float(y0 + y1) * 0.5f * cube,
                                float(z0 + z1) * 0.5f * cube);
                bool placed = world.addZone(size, centre, type);
                CK_CHECK_MSG(placed, "a starter world box crosses a region border");
                z0 = z1;
            }
            y0 = y1;
        }
        x0 = x1;
    }
}

using Types = BuiltCubeTypes;

Types addStarterCubeTypes(IndexedWorld& world) {
    using K = CubeKind;
    return Types::addTo(world, {K::grass, K::dirt, K::stone, K::cobblestone, K::sand, K::wood,
                                K::planks, K::brick, K::snow, K::leaves, K::roof, K::glass,
                                K::water});
}

// A house of wall material on the cubes x0..x0+w-1, z0..z0+d-1 standing on
// y = 0, with a door in the wall at z0 (the front), a window opposite and a
// stepped tiled roof.
void addHouse(IndexedWorld& world, const Types& t, int x0, int z0, int w, int d, int wall) {
    const int h = 5;
    const int x1 = x0 + w, z1 = z0 + d;
    const int doorX = x0 + w / 2 - 1;
    // Front wall with a door two cubes wide and three high.
    fillBox(world, Int3(x0, 0, z0), Int3(doorX, h, z0 + 1), wall);
    fillBox(world, Int3(doorX + 2, 0, z0), Int3(x1, h, z0 + 1), wall);
    fillBox(world, Int3(doorX, 3, z0), Int3(doorX + 2, h, z0 + 1), wall);
    // Back wall with a glass window.
    fillBox(world, Int3(x0, 0, z1 - 1), Int3(doorX, h, z1), wall);
    fillBox(world, Int3(doorX + 2, 0, z1 - 1), Int3(x1, h, z1), wall);
    fillBox(world, Int3(doorX, 0, z1 - 1), Int3(doorX + 2, 2, z1), wall);
    fillBox(world, Int3(doorX, 2, z1 - 1), Int3(doorX + 2, 4, z1), t.glass);
    fillBox(world, Int3(doorX, 4, z1 - 1), Int3(doorX + 2, h, z1), wall);
    // Side walls.
    fillBox(world, Int3(x0, 0, z0 + 1), Int3(x0 + 1, h, z1 - 1), wall);
    fillBox(world, Int3(x1 - 1, 0, z0 + 1), Int3(x1, h, z1 - 1), wall);
    // Planks floor inside, level with the ground.
    fillBox(world, Int3(x0 + 1, -1, z0 + 1), Int3(x1 - 1, 0, z1 - 1), t.planks);
    // Stepped roof: one cube of overhang, then narrowing layers.
    for (int layer = 0; 2 * layer < std::min(w, d) + 2; ++layer)
        fillBox(world, Int3(x0 - 1 + layer, h + layer, z0 - 1 + layer),
                Int3(x1 + 1 - layer, h + layer + 1, z1 + 1 - layer), t.roof);
}

void addTree(IndexedWorld& world, const Types& t, int x, int z, int height) {
    fillBox(world, Int3(x, 0, z), Int3(x + 1, height, z + 1), t.wood);
    fillBox(world, Int3(x - 2, height, z - 2), Int3(x + 3, height + 2, z + 3), t.leaves);
    fillBox(world, Int3(x - 1, height + 2, z - 1), Int3(x + 2, height + 3, z + 2), t.leaves);
}

}  // namespace

void buildStarterWorld(IndexedWorld& world) {
    const Types t = addStarterCubeTypes(world);
    const float cube = world.getSizeOneCube();

    // Ground: grass on dirt on stone, 96 x 96 cubes around the origin, with
    // the floors of the houses and a pond cut out of the grass.
    const int R = 48;
    fillBox(world, Int3(-R, -6, -R), Int3(R, -4, R), t.stone);
    fillBox(world, Int3(-R, -4, -R), Int3(R, -1, R), t.dirt);
    auto grassAround = [&](Int3 lo, Int3 hi) {
        // Grass on the whole ground layer except the holes listed in order
        // along x (each hole spans its own x range).
        fillBox(world, lo, hi, t.grass);
    };
    // Holes in the grass layer: house A floor (x 5..11, z 5..11), house B
    // floor (x -13..-7, z 3..9), pond (x 24..30, z -30..-24).
    grassAround(Int3(-R, -1, -R), Int3(-13, 0, R));
    grassAround(Int3(-13, -1, -R), Int3(-7, 0, 3));
    grassAround(Int3(-13, -1, 9), Int3(-7, 0, R));
    grassAround(Int3(-7, -1, -R), Int3(5, 0, R));
    grassAround(Int3(5, -1, -R), Int3(11, 0, 5));
    grassAround(Int3(5, -1, 11), Int3(11, 0, R));
    grassAround(Int3(11, -1, -R), Int3(24, 0, R));
    grassAround(Int3(24, -1, -R), Int3(30, 0, -30));
    grassAround(Int3(24, -1, -24), Int3(30, 0, R));
    grassAround(Int3(30, -1, -R), Int3(R, 0, R));
    // The pond: water over a sand bed, ringed with sand.
    fillBox(world, Int3(24, -1, -30), Int3(30, 0, -29), t.sand);
    fillBox(world, Int3(24, -1, -25), Int3(30, 0, -24), t.sand);
    fillBox(world, Int3(24, -1, -29), Int3(25, 0, -25), t.sand);
    fillBox(world, Int3(29, -1, -29), Int3(30, 0, -25), t.sand);
    fillBox(world, Int3(25, -1, -29), Int3(29, 0, -25), t.water);

    // Two houses: brick in region (0, 0, 0), planks in region (-1, 0, 0).
    addHouse(world, t, 4, 4, 8, 8, t.brick);
    addHouse(world, t, -14, 2, 8, 8, t.planks);

    // A staircase along +x, one material per step, up to a snowy landing.
    const int stepTypes[6] = {t.stone, t.cobblestone, t.brick, t.planks, t.sand, t.wood};
    for (int s = 0; s < 6; ++s)
        fillBox(world, Int3(2 * s, 0, -12), Int3(2 * s + 2, s + 1, -9), stepTypes[s]);
    fillBox(world, Int3(12, 0, -12), Int3(18, 6, -6), t.cobblestone);
    fillBox(world, Int3(12, 6, -12), Int3(18, 7, -6), t.snow);

    addTree(world, t, 20, 20, 5);
    addTree(world, t, -30, -25, 6);

    // Custom objects: types 0 and 1, a cube above the ground.
    auto objectAt = [&](int x, int z, int type) {
        world.addObject(Vector3f((float(x) + 0.5f) * cube, (float(GROUND) + 0.5f) * cube,
                                 (float(z) + 0.5f) * cube),
                        type);
    };
    objectAt(2, 2, 0);
    objectAt(-20, -10, 0);
    objectAt(35, 8, 0);
    objectAt(8, -20, 1);
    objectAt(-8, 20, 1);
}
