/*
 * Owns the cube types as heap objects held in a vector: addCubeType and appendCubeType append,
 * while removeLastCubeType and clearCubeTypes delete. Use marks drive texture release: callers
 * clear them with clearCubeTypeUseMarks, each getCubeType lookup marks its type, and
 * releaseIdleCubeTypeTextures then frees the textures of every type neither marked nor previewed.
 */
#include "world/CubeTypeManager.h"

#include <iostream>

CubeTypeManager* cubeTypeManager = nullptr;

CubeTypeManager::~CubeTypeManager() { clearCubeTypes(); }

int CubeTypeManager::addCubeType(const CubeFaceNames& names, const CubeTextureFlags& flags,
                                 bool collidable) {
    std::cout << "Add cube type with " << names[0] << ", etc. and collidable = "
              << (collidable ? 1 : 0) << std::endl;
    cubeTypes.push_back(new CubeType(names, flags, collidable));
    // The new type is last, so its index is the size minus one; for example, the first type added
    // gets 0.
    return getNbCubeType() - 1;
}

void CubeTypeManager::appendCubeType(CubeType* type) { cubeTypes.push_back(type); }

// Any lookup counts as use, collision tests included, not only meshing.
CubeType* CubeTypeManager::getCubeType(int index) {
    CubeType* t = cubeTypes[static_cast<size_t>(index)];
    t->inUse = true;
    return t;
}

void CubeTypeManager::removeLastCubeType() {
    if (cubeTypes.empty()) return;
    delete cubeTypes.back();
    cubeTypes.pop_back();
}

void CubeTypeManager::clearCubeTypes() {
    for (CubeType* t : cubeTypes) delete t;
    cubeTypes.clear();
}

void CubeTypeManager::clearCubeTypeUseMarks() {
    for (CubeType* t : cubeTypes) t->inUse = false;
}

void CubeTypeManager::releaseIdleCubeTypeTextures() {
    for (CubeType* t : cubeTypes)
        if (!t->inUse && !t->previewed) t->freeTextures();
}
