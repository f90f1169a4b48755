// A mesh drawn from vertex buffers: textured quads and triangles are
// collected per texture (VBOBatch), built once into static buffers (VBO),
// opaque batches first and drawLast batches after them, each group in
// ascending texture order, then drawn any number of times. The batches are
// emptied by the build. A mesh given a shared pool puts its geometry in
// ranges of the pool's pages instead, and drawing it only names them to the
// pool, which draws every mesh named in a frame together.
// Knows nothing of what the geometry is; relies on VBO and VertexPool.
#pragma once

#include "BasicVector.h"
#include "VBOBatch.h"
#include "VertexPool.h"

#include <cstdint>
#include <map>
#include <vector>

class VBO;

// What a build produced: buffers made and vertices in them.
struct VBOCounts {
    int32_t buffers = 0;
    int32_t vertices = 0;
};

class VBOSet {
public:
    VBOSet() = default;
    // Geometry goes into the pool's pages (the pool outlives the mesh).
    explicit VBOSet(VertexPool* sharedPool) : pool(sharedPool) {}
    ~VBOSet();
    VBOSet(const VBOSet&) = delete;
    VBOSet& operator=(const VBOSet&) = delete;

    void addQuad(const Vector3f positions[4], unsigned int texture, const Vector2f texCoords[4]);
    void addTriangle(const Vector3f positions[3], unsigned int texture,
                     const Vector2f texCoords[3]);
    // The batch of a texture, created empty when missing.
    VBOBatch& batchFor(unsigned int texture);
    // Turns every batch with geometry into buffers; returns the counts and
    // keeps the vertex total in totalVertexCount.
    VBOCounts build();
    void draw();

    std::map<unsigned int, VBOBatch> batches;
    std::vector<VBO*> buffers;
    // With a pool: the ranges holding the geometry, instead of buffers.
    VertexPool* pool = nullptr;
    std::vector<VertexPool::Range> ranges;
    int32_t totalVertexCount = 0;
    // Of the total, the vertices drawn as quads.
    int32_t quadVertexCount = 0;

private:
    // One buffer of quads or triangles in a texture, unless there is no geometry.
    void addBuffer(unsigned int texture, bool quads, bool last,
                   const std::vector<Vector3f>& vertices, const std::vector<Vector2f>& texCoords);
};
