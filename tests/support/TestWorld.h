// Worlds without window for the tests: cube types named the same on all
// faces, a world made with a list of such types, and a world's file as
// bytes. Relies on the game's world (IndexedWorld and its globals).
#pragma once

#include "TestSupport.h"
#include "world/CubeType.h"
#include "world/IndexedWorld.h"

#include <initializer_list>
#include <memory>
#include <string>

namespace testsupport {

inline CubeFaceNames sameNames(const std::string& n) { return CubeFaceNames{n, n, n, n, n, n}; }

// A cube type of a test world: one texture on every face.
struct TestCubeType {
    const char* texture;
    bool collidable;
};

// A world of cubes sizeOneCube wide and regions sizeOneRegion cubes wide,
// with the types in order (0, 1, ...). The world before it must be gone:
// the world is reached through globals.
std::unique_ptr<IndexedWorld> headlessWorld(float sizeOneCube, int sizeOneRegion,
                                            std::initializer_list<TestCubeType> types);

// The world's file as saved now (written as world.dat in dir).
std::string savedBytes(IndexedWorld& world, const TempDir& dir);

}  // namespace testsupport
