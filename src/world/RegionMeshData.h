// The geometry of one region mesh before it goes to the graphics card:
// quads and triangles grouped by a key that names a cube type and one of its
// textures (a face texture, shadowed or not, or the shadow image). Made
// without OpenGL, so it can be built on any thread; the frame thread turns
// the keys into GL textures when it uploads the mesh.
// Relies on nothing but the vector types.
#pragma once

#include "BasicVector.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

struct RegionMeshData {
    struct Batch {
        std::vector<Vector3f> quadPositions;
        std::vector<Vector2f> quadTexCoords;
        std::vector<Vector3f> triPositions;
        std::vector<Vector2f> triTexCoords;
    };

    // Keys: cube type index * 16 + slot; slots 0..11 are face * 2 +
    // shadowed, slot 12 is the shadow image (drawn after everything else).
    static constexpr int32_t SHADOW_SLOT = 12;
    static int32_t faceKey(int32_t type, int face, bool shadowed) {
        return type * 16 + face * 2 + (shadowed ? 1 : 0);
    }
    static int32_t shadowKey(int32_t type) { return type * 16 + SHADOW_SLOT; }
    static int32_t typeOfKey(int32_t key) { return key / 16; }
    static int slotOfKey(int32_t key) { return key % 16; }

    void addQuad(int32_t key, const Vector3f positions[4], const Vector2f texCoords[4]) {
        Batch& b = batches[key];
        b.quadPositions.insert(b.quadPositions.end(), positions, positions + 4);
        b.quadTexCoords.insert(b.quadTexCoords.end(), texCoords, texCoords + 4);
    }
    void addTriangle(int32_t key, const Vector3f positions[3], const Vector2f texCoords[3]) {
        Batch& b = batches[key];
        b.triPositions.insert(b.triPositions.end(), positions, positions + 3);
        b.triTexCoords.insert(b.triTexCoords.end(), texCoords, texCoords + 3);
    }
    size_t quadCount() const {
        size_t n = 0;
        for (const auto& entry : batches) n += entry.second.quadPositions.size() / 4;
        return n;
    }

    std::map<int32_t, Batch> batches;
    // Every cube type with a zone in the mesh, drawn or not: their textures
    // are loaded when the mesh is uploaded.
    std::vector<int32_t> meshedTypes;
};
