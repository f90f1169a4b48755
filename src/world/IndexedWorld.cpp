/*
 * Creates the process-wide cube type list and region grid, fills them from the world file, and
 * writes them back to it. The windowed constructor needs this order: singletons first, then the
 * load that fills them, then the water. The destructor undoes it in reverse: water, grid, types. A
 * save writes "WORLD", version 1, the type count, each type's record and the region table into one
 * buffer, then commits it. Loading reads the same order back after emptying the type list and the
 * grid. The remaining methods pass straight through to cubeTypeManager or worldIndexator.
 */
#include "world/IndexedWorld.h"

#include "FailCheck.h"
#include "world/WorldFileReader.h"
#include "world/WorldFileWriter.h"
#include "world/WorldIndexator.h"
#include "world/WorldRegion.h"
#include "world/WorldSettings.h"

#include <iostream>

IndexedWorld::IndexedWorld(float parSizeOneCube, int cubesPerRegion,
                           const Water::Settings& waterSettings) {
    createSingletons(parSizeOneCube, cubesPerRegion, true);
    loadWorld();
    createWater(waterSettings);
}

IndexedWorld::IndexedWorld(float parSizeOneCube, int cubesPerRegion) {
    createSingletons(parSizeOneCube, cubesPerRegion, false);
}

void IndexedWorld::createSingletons(float parSizeOneCube, int cubesPerRegion, bool withWindow) {
    CK_CHECK_MSG(parSizeOneCube > 0.f, "size_one_cube must be positive");
    CK_CHECK_MSG(cubesPerRegion > 0, "size_one_region must be positive");
    // Only one world may exist at a time: building a second before the first is destroyed stops
    // here.
    CK_CHECK(cubeTypeManager == NULL && worldIndexator == NULL);
    // Set before the grid is built, so anything reading getSizeOneCube from now on sees this
    // world's size.
    worldSettings().sizeOneCube = parSizeOneCube;
    cubeTypeManager = new CubeTypeManager();
    worldIndexator = new WorldIndexator(cubesPerRegion, parSizeOneCube, withWindow);
}

IndexedWorld::~IndexedWorld() {
    CK_CHECK(cubeTypeManager != NULL && worldIndexator != NULL);
    destroyWater();
    delete worldIndexator;
    delete cubeTypeManager;
    // Nothing may reach the destroyed world through the singletons.
    worldIndexator = nullptr;
    cubeTypeManager = nullptr;
}

bool IndexedWorld::saveWorld() { return saveWorldTo(worldFile); }

void IndexedWorld::loadWorld() { loadWorldFrom(worldFile); }

bool IndexedWorld::saveWorldTo(const std::string& fileName) {
    std::cout << "==== Saving world to file '" << fileName << "'" << std::endl;
    WorldFileWriter out;
    // The region table is most of the file: the buffer is sized for it once.
    out.reserve(4096 + worldIndexator->tableFileBytes());
    out.writeBytes("WORLD", 5);
    out.writeInt32(1);
    out.writeInt32(cubeTypeManager->getNbCubeType());
    for (CubeType* type : cubeTypeManager->cubeTypes) {
        // Every type written to the file is marked in use.
        type->inUse = true;
        type->write(out);
    }
    worldIndexator->writeTable(out);
    // On a failed commit the regions stay marked edited and the generation is unchanged, so saved
    // games keep their old base.
    if (!out.commit(fileName)) return false;
    // The world file now holds every change: saved games start from it.
    if (fileName == worldFile) {
        worldIndexator->markAllUnedited();
        ++worldFileGeneration;
    }
    std::cout << "==== World saved to file" << std::endl;
    return true;
}

void IndexedWorld::loadWorldFrom(const std::string& fileName) {
    std::cout << "==== Loading world from file '" << fileName << "'" << std::endl;
    WorldFileReader in(fileName);

    // Zeroed and one byte longer than the tag, so the five bytes read always form a terminated
    // string.
    char buf[6] = {0, 0, 0, 0, 0, 0};
    in.readRaw(buf, 5);
    CK_CHECK_MSG(std::string(buf) == std::string("WORLD"),
                 "'" + fileName + "' is not a world file (no \"WORLD\" at its start)");
    int32_t versionFile = -1;
    // A file that ends after the tag keeps -1, and the version check below reports that number.
    if (in.bytesLeft() >= 4) versionFile = in.readInt32("version");
    CK_CHECK_MSG(versionFile == 1, "world file '" + fileName + "' has version " +
                                       std::to_string(versionFile) + "; this program reads 1");

    // Old types are dropped before the file's types are appended, so type indices start at 0 as in
    // the file.
    cubeTypeManager->clearCubeTypes();
    int32_t nbTypes = in.readInt32("cube type count");
    // The count is checked against the minimum record size before any type is built from it.
    in.checkCount(nbTypes, MIN_CUBE_TYPE_RECORD_BYTES, "cube type count");
    for (int32_t i = 0; i < nbTypes; ++i) cubeTypeManager->appendCubeType(new CubeType(in));

    worldIndexator->clearAllRegions();
    worldIndexator->readTable(in);
    // Loading any other file leaves the generation alone, because saved games refer only to
    // worldFile.
    if (fileName == worldFile) ++worldFileGeneration;
    std::cout << "==== Loading world done" << std::endl;
}

void IndexedWorld::clearAllRegions() { worldIndexator->clearAllRegions(); }

bool IndexedWorld::addZone(const Vector3f& size, const Vector3f& centre, int32_t id) {
    return worldIndexator->addCubeZone(CubeZone(size, centre, id));
}

void IndexedWorld::addObject(const Vector3f& position, int32_t id) {
    bool res = worldIndexator->addCustomObject(CustomObject(position, id));
    CK_CHECK(res);
}

float IndexedWorld::getSizeOneCube() { return ::getSizeOneCube(); }

int IndexedWorld::getCubesPerRegion() { return worldIndexator->getCubesPerRegion(); }

WorldIndexator& IndexedWorld::regionGrid() { return *worldIndexator; }

int IndexedWorld::addCubeType(const CubeFaceNames& names, const CubeTextureFlags& flags,
                              bool collidable) {
    return cubeTypeManager->addCubeType(names, flags, collidable);
}

CubeType* IndexedWorld::getCubeType(int index) { return cubeTypeManager->getCubeType(index); }

int IndexedWorld::getNbCubeType() { return cubeTypeManager->getNbCubeType(); }

void IndexedWorld::removeLastCubeType() { cubeTypeManager->removeLastCubeType(); }
