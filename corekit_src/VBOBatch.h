// The geometry a region mesh collects for one texture before it is turned
// into vertex buffers: quads and triangles kept apart, positions and texture
// coordinates pairwise. drawLast puts the batch after all others (blended
// overlays such as static shadows).
// Relies on nothing but the vector types.
#pragma once

#include "BasicVector.h"

#include <vector>

struct VBOBatch {
    std::vector<Vector3f> verticesQuadVect;
    std::vector<Vector2f> texCoordQuadVect;
    std::vector<Vector3f> verticesTriVect;
    std::vector<Vector2f> texCoordTriVect;
    bool drawLast = false;
};
