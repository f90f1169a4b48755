#include "TemplateWorld.h"

#include "BuiltCubeTypes.h"
#include "FailCheck.h"
#include "world/IndexedWorld.h"
#include "worldgen/CubeBoxFill.h"

namespace {

void fill(IndexedWorld& world, Int3 lo, Int3 hi, int type) {
    CK_CHECK_MSG(fillBoxWithCubes(world, lo, hi, type), "a template world box was refused");
}

}  // namespace

void buildTemplateWorld(IndexedWorld& world) {
    using K = CubeKind;
    const BuiltCubeTypes t =
        BuiltCubeTypes::addTo(world, {K::grass, K::dirt, K::stone, K::sand, K::wood, K::leaves});
    const float cube = world.getSizeOneCube();

    // The island: 24 x 24 cubes of stone, dirt and grass standing out of
    // the sea (its surface is at height 0), with a sand beach around it.
    fill(world, Int3(-14, -4, -14), Int3(14, 0, 14), t.stone);
    fill(world, Int3(-14, 0, -14), Int3(14, 1, 14), t.sand);
    fill(world, Int3(-12, 0, -12), Int3(12, 1, 12), t.dirt);
    fill(world, Int3(-12, 1, -12), Int3(12, 2, 12), t.grass);
    // Steps of stone to climb, and a tree.
    fill(world, Int3(4, 2, -8), Int3(10, 3, -4), t.stone);
    fill(world, Int3(6, 3, -8), Int3(10, 4, -4), t.stone);
    fill(world, Int3(8, 4, -8), Int3(10, 5, -4), t.stone);
    fill(world, Int3(-7, 2, 6), Int3(-6, 7, 7), t.wood);
    fill(world, Int3(-9, 7, 4), Int3(-4, 9, 9), t.leaves);

    // Three objects of type 0 (the template's coins) above the grass.
    const float y = 2.5f * cube;
    world.addObject(Vector3f(5.5f * cube, y, 5.5f * cube), 0);
    world.addObject(Vector3f(-8.5f * cube, y, -6.5f * cube), 0);
    world.addObject(Vector3f(9.5f * cube, 5.5f * cube, -5.5f * cube), 0);
}
