/*
 * Builds windowless test worlds. headlessWorld makes an IndexedWorld and registers the given types
 * in list order, with all three texture flags set. savedBytes saves a world to world.dat in a temp
 * folder and reads the file back.
 */
#include "TestWorld.h"

namespace testsupport {

std::unique_ptr<IndexedWorld> headlessWorld(float sizeOneCube, int sizeOneRegion,
                                            std::initializer_list<TestCubeType> types) {
    std::unique_ptr<IndexedWorld> world(new IndexedWorld(sizeOneCube, sizeOneRegion));
    for (const TestCubeType& t : types)
        world->addCubeType(sameNames(t.texture), {true, true, true}, t.collidable);
    return world;
}

std::string savedBytes(IndexedWorld& world, const TempDir& dir) {
    const std::string path = dir.file("world.dat");
    world.saveWorldTo(path);
    return readFile(path);
}

}  // namespace testsupport
