// The process-wide ordered list of cube types. A type's index is its
// identity: zones and the world file name types by index, so indices never
// change except by removing the last type or replacing the whole list.
// Created and destroyed by the world container (IndexedWorld).
// Relies on CubeType.
#pragma once

#include "world/CubeType.h"

#include <vector>

class CubeTypeManager {
public:
    CubeTypeManager() = default;
    ~CubeTypeManager();
    CubeTypeManager(const CubeTypeManager&) = delete;
    CubeTypeManager& operator=(const CubeTypeManager&) = delete;

    // Appends a new type and returns its index.
    int addCubeType(const CubeFaceNames& names, const CubeTextureFlags& flags, bool collidable);
    // Appends a type already made (world file loading).
    void appendCubeType(CubeType* type);
    // The type at index (the caller checks the range); marks it in use.
    CubeType* getCubeType(int index);
    int getNbCubeType() const { return static_cast<int>(cubeTypes.size()); }
    void removeLastCubeType();
    void clearCubeTypes();
    void clearCubeTypeUseMarks();
    // Frees the textures of every type neither in use nor previewed.
    void releaseIdleCubeTypeTextures();

    std::vector<CubeType*> cubeTypes;
};

extern CubeTypeManager* cubeTypeManager;
