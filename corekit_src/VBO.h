// One drawable pair of static vertex buffers (positions and texture
// coordinates) under one texture, drawn as quads or triangles, plus the
// one-time check of the buffer extension and the lookup of its entry points.
// Without the extension every buffer operation does nothing, so geometry is
// simply not drawn. Relies on OpenGL (ARB vertex buffer objects), the
// platform's GL entry-point lookup and GLManager::vboSupported.
#pragma once

#include "BasicVector.h"

#include <cstdint>

// Tests the GL extension string for "GL_ARB_vertex_buffer_object", stores the
// answer in GLManager::vboSupported and fetches the four entry points when
// supported; otherwise writes one console line. Needs a current GL context.
void initVBOExtension();

// True when word occurs in the space-separated list as a whole entry.
bool extensionListHasWord(const char* extensions, const char* word);

class VBO {
public:
    // Uploads vertexCount positions (3 floats each) and texture coordinates
    // (2 floats each) with the static usage hint. When buffers are not
    // supported the object only records count, texture and kind.
    VBO(int32_t parVertexCount, unsigned int parTexture, bool parQuads,
        const Vector3f* positions, const Vector2f* texCoords);
    ~VBO();
    VBO(const VBO&) = delete;
    VBO& operator=(const VBO&) = delete;

    // Binds both buffers and the texture and draws all vertices.
    void draw();
    // The same inside a run of draws that has enabled the vertex and
    // texture coordinate arrays and texturing once (VBOSet::draw).
    void drawInRun();

    unsigned int vertexBuffer = 0;
    unsigned int texCoordBuffer = 0;
    int32_t vertexCount = 0;
    unsigned int texture = 0;
    bool quads = false;
};
