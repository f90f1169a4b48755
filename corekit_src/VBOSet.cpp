/*
 * Collects textured quads and triangles in one batch per texture. build then turns each non-empty
 * quad or triangle list into either a private VBO or a range of the shared VertexPool, and empties
 * the batches. Without a pool, draw binds and draws each VBO itself. With a pool, draw only names
 * the ranges, which appear at the pool's next drawWanted. The destructor deletes its own VBOs and
 * hands its ranges back, so the pool must still exist at that point.
 */
#include "VBOSet.h"

#include "FailCheck.h"
#include "GLManager.h"
#include "VBO.h"

#include <GL/glew.h>

VBOSet::~VBOSet() {
    for (VBO* vbo : buffers) delete vbo;
    buffers.clear();
    for (const VertexPool::Range& r : ranges) pool->release(r);
    batches.clear();
}

void VBOSet::addQuad(const Vector3f positions[4], unsigned int texture,
                     const Vector2f texCoords[4]) {
    VBOBatch& b = batchFor(texture);
    b.verticesQuadVect.insert(b.verticesQuadVect.end(), positions, positions + 4);
    b.texCoordQuadVect.insert(b.texCoordQuadVect.end(), texCoords, texCoords + 4);
}

void VBOSet::addTriangle(const Vector3f positions[3], unsigned int texture,
                         const Vector2f texCoords[3]) {
    VBOBatch& b = batchFor(texture);
    b.verticesTriVect.insert(b.verticesTriVect.end(), positions, positions + 3);
    b.texCoordTriVect.insert(b.texCoordTriVect.end(), texCoords, texCoords + 3);
}

VBOBatch& VBOSet::batchFor(unsigned int texture) { return batches[texture]; }

void VBOSet::addBuffer(unsigned int texture, bool quads, bool last,
                       const std::vector<Vector3f>& vertices,
                       const std::vector<Vector2f>& texCoords) {
    CK_CHECK(vertices.size() == texCoords.size());
    // An empty list makes no buffer, so one batch yields zero, one or two buffers.
    if (vertices.empty()) return;
    if (pool != nullptr) {
        const VertexPool::Range r = pool->add(texture, quads, last, vertices.data(),
                                              texCoords.data(), int32_t(vertices.size()));
        // A range of count 0 means the pool took nothing (it lacks GL support), and the geometry
        // is dropped rather than kept.
        if (r.count > 0) ranges.push_back(r);
        return;
    }
    VBO* vbo = new VBO(static_cast<int32_t>(vertices.size()), texture, quads, vertices.data(),
                       texCoords.data());
    CK_CHECK(vbo != NULL);
    buffers.push_back(vbo);
}

VBOCounts VBOSet::build() {
    VBOCounts counts;
    // Opaque batches first, then the ones to draw last, each in texture order.
    for (int pass = 0; pass < 2; ++pass) {
        bool wantLast = pass == 1;
        for (auto& entry : batches) {
            VBOBatch& batch = entry.second;
            if (batch.drawLast != wantLast) continue;
            addBuffer(entry.first, true, wantLast, batch.verticesQuadVect, batch.texCoordQuadVect);
            addBuffer(entry.first, false, wantLast, batch.verticesTriVect, batch.texCoordTriVect);
            // For example, a batch with 8 quad vertices and 3 triangle vertices adds 11 here, adds
            // 8 to quadVertexCount and makes 2 buffers.
            counts.vertices += static_cast<int32_t>(batch.verticesQuadVect.size() +
                                                    batch.verticesTriVect.size());
            quadVertexCount += static_cast<int32_t>(batch.verticesQuadVect.size());
        }
    }
    counts.buffers = static_cast<int32_t>(buffers.size() + ranges.size());
    totalVertexCount = counts.vertices;
    // The geometry now lives in the buffers; the copies are not used again.
    batches.clear();
    return counts;
}

void VBOSet::draw() {
    // Ranges are named before the support check, so a pooled mesh, which has no own buffers, is
    // still queued for the pool's draw.
    for (const VertexPool::Range& r : ranges) pool->want(r);
    if (buffers.empty() || !GLManager::vboSupported) return;
    // The array and texturing switches are set once for all the buffers:
    // each change of them costs the driver a new validation at the next
    // draw.
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_TEXTURE_2D);
    for (VBO* vbo : buffers) {
        CK_CHECK(vbo != NULL);
        vbo->drawInRun();
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}
