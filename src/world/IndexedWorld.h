// The container of one world: creates and owns the process-wide cube type
// list (cubeTypeManager) and region grid (worldIndexator) and the water
// surface, loads the world file when it is created, and saves or reloads it
// when the editor asks. Also built without a window by the world tools and
// tests (no file loaded, textures only when meshing).
// Relies on CubeTypeManager, WorldIndexator, the world file reader and
// writer, the world settings and the water.
#pragma once

#include "BasicVector.h"
#include "world/CubeTypeManager.h"
#include "world/Water.h"

#include <cstdint>
#include <string>

class WorldIndexator;

class IndexedWorld {
public:
    // The game's world, in the window: cubes of sizeOneCube, regions of
    // cubesPerRegion cubes along each edge; loads the world file and makes
    // the sea with its drawing switches.
    IndexedWorld(float parSizeOneCube, int cubesPerRegion, const Water::Settings& waterSettings);
    // A world without window, file or water (world tools and tests).
    IndexedWorld(float parSizeOneCube, int cubesPerRegion);
    ~IndexedWorld();
    IndexedWorld(const IndexedWorld&) = delete;
    IndexedWorld& operator=(const IndexedWorld&) = delete;

    // Save to and load from the world's own file, worldFile. Saving writes
    // the whole file or nothing: a save that fails says so in one console
    // line, returns false and leaves the previous file as it was.
    bool saveWorld();
    void loadWorld();
    bool saveWorldTo(const std::string& fileName);
    void loadWorldFrom(const std::string& fileName);
    void clearAllRegions();

    bool addZone(const Vector3f& size, const Vector3f& centre, int32_t id);
    void addObject(const Vector3f& position, int32_t id);
    float getSizeOneCube();
    int getCubesPerRegion();
    // The world's region grid, for code that works on it directly.
    WorldIndexator& regionGrid();

    int addCubeType(const CubeFaceNames& names, const CubeTextureFlags& flags, bool collidable);
    CubeType* getCubeType(int index);
    int getNbCubeType();
    void removeLastCubeType();

    // Draws the water surface between near and far (when enabled).
    void drawWater(float near, float far);

    // The water surface; owned, made after the world file is loaded.
    Water* water = nullptr;
    // The world file, in the working directory.
    std::string worldFile = "world.dat";
    // Counts the loads and saves of worldFile: the world file a saved
    // game's changes were made against is the one of this generation.
    uint64_t worldFileGeneration = 0;

private:
    void createSingletons(float parSizeOneCube, int cubesPerRegion, bool withWindow);
    // Water hooks (IndexedWorldWater.cpp).
    void createWater(const Water::Settings& waterSettings);
    void destroyWater();
};
