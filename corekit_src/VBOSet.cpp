#include "VBOSet.h"

#include "FailCheck.h"
#include "VBO.h"

VBOSet::~VBOSet() {
    for (VBO* vbo : buffers) delete vbo;
    buffers.clear();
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

VBOCounts VBOSet::build() {
    VBOCounts counts;
    // Opaque batches first, then the ones to draw last, each in texture order.
    for (int pass = 0; pass < 2; ++pass) {
        bool wantLast = pass == 1;
        for (auto& entry : batches) {
            VBOBatch& batch = entry.second;
            if (batch.drawLast != wantLast) continue;
            const std::vector<Vector3f>& verticesQuadVect = batch.verticesQuadVect;
            const std::vector<Vector2f>& texCoordQuadVect = batch.texCoordQuadVect;
            CK_CHECK(verticesQuadVect.size() == texCoordQuadVect.size());
            if (!verticesQuadVect.empty()) {
                VBO* vbo = new VBO(static_cast<int32_t>(verticesQuadVect.size()), entry.first,
                                   true, verticesQuadVect.data(), texCoordQuadVect.data());
                CK_CHECK(vbo != NULL);
                buffers.push_back(vbo);
            }
            const std::vector<Vector3f>& verticesTriVect = batch.verticesTriVect;
            const std::vector<Vector2f>& texCoordTriVect = batch.texCoordTriVect;
            CK_CHECK(verticesTriVect.size() == texCoordTriVect.size());
            if (!verticesTriVect.empty()) {
                VBO* vbo = new VBO(static_cast<int32_t>(verticesTriVect.size()), entry.first,
                                   false, verticesTriVect.data(), texCoordTriVect.data());
                CK_CHECK(vbo != NULL);
                buffers.push_back(vbo);
            }
            counts.vertices +=
                static_cast<int32_t>(verticesQuadVect.size() + verticesTriVect.size());
            quadVertexCount += static_cast<int32_t>(verticesQuadVect.size());
        }
    }
    counts.buffers = static_cast<int32_t>(buffers.size());
    totalVertexCount = counts.vertices;
    // The geometry now lives in the buffers; the copies are not used again.
    batches.clear();
    return counts;
}

void VBOSet::draw() {
    for (auto it = buffers.begin(); it != buffers.end(); ++it) {
        CK_CHECK((*it) != NULL);
        (*it)->draw();
    }
}
