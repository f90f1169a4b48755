/*
 * Checks once for ARB vertex buffer objects, keeps their four entry points in file-local pointers,
 * and uses them to upload, bind and delete the two static buffers of each VBO. Every VBO method
 * reads GLManager::vboSupported at the time it is called; the flag is not stored per object. A VBO
 * made while the flag is false holds buffer names 0, and its draws and destructor do nothing. draw
 * sets up the client arrays around a single drawInRun.
 */
#include "VBO.h"

#include "FailCheck.h"
#include "GLManager.h"
#include "GLTime.h"
#include "platform/Platform.h"

#include <GL/glew.h>

#include <cstring>
#include <iostream>

static_assert(sizeof(Vector3f) == 3 * sizeof(float), "positions are packed floats");
static_assert(sizeof(Vector2f) == 2 * sizeof(float), "texture coordinates are packed floats");

namespace {

// The four buffer entry points, fetched by name once the context exists.
PFNGLGENBUFFERSARBPROC vboGenBuffers = nullptr;
PFNGLBINDBUFFERARBPROC vboBindBuffer = nullptr;
PFNGLBUFFERDATAARBPROC vboBufferData = nullptr;
PFNGLDELETEBUFFERSARBPROC vboDeleteBuffers = nullptr;

// Leaves the new buffer bound to GL_ARRAY_BUFFER; size is in bytes.
unsigned int uploadBuffer(const void* bytes, size_t size) {
    GLuint name = 0;
    vboGenBuffers(1, &name);
    vboBindBuffer(GL_ARRAY_BUFFER_ARB, name);
    vboBufferData(GL_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(size), bytes,
                  GL_STATIC_DRAW_ARB);
    return name;
}

void deleteBuffer(unsigned int name) {
    GLuint n = name;
    vboBindBuffer(GL_ARRAY_BUFFER_ARB, n);
    vboDeleteBuffers(1, &n);
}

}  // namespace

// A plain strstr would also accept a longer name. In "GL_ARB_vertex_buffer_object_x
// GL_ARB_vertex_buffer_object" the first hit is followed by '_' and is skipped. The search then
// resumes one character later, and the second hit, preceded by a space and ending at '\0', returns
// true. An empty word gives false.
bool extensionListHasWord(const char* extensions, const char* word) {
    if (extensions == nullptr || word == nullptr || word[0] == '\0') return false;
    size_t len = std::strlen(word);
    for (const char* p = std::strstr(extensions, word); p != nullptr;
         p = std::strstr(p + 1, word)) {
        bool startsWord = (p == extensions) || p[-1] == ' ';
        bool endsWord = p[len] == ' ' || p[len] == '\0';
        if (startsWord && endsWord) return true;
    }
    return false;
}

void initVBOExtension() {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    GLManager::vboSupported = extensionListHasWord(extensions, "GL_ARB_vertex_buffer_object");
    if (GLManager::vboSupported) {
        vboGenBuffers = reinterpret_cast<PFNGLGENBUFFERSARBPROC>(
            platform::getGLProcAddress("glGenBuffersARB"));
        vboBindBuffer = reinterpret_cast<PFNGLBINDBUFFERARBPROC>(
            platform::getGLProcAddress("glBindBufferARB"));
        vboBufferData = reinterpret_cast<PFNGLBUFFERDATAARBPROC>(
            platform::getGLProcAddress("glBufferDataARB"));
        vboDeleteBuffers = reinterpret_cast<PFNGLDELETEBUFFERSARBPROC>(
            platform::getGLProcAddress("glDeleteBuffersARB"));
        // A driver that names the extension but gives no entry point is
        // treated as one without it rather than calling through null.
        if (vboGenBuffers == nullptr || vboBindBuffer == nullptr || vboBufferData == nullptr ||
            vboDeleteBuffers == nullptr)
            GLManager::vboSupported = false;
    }
    if (!GLManager::vboSupported)
        std::cout << "!!! ERROR !!! vertex buffer objects are not supported, nothing will be "
                     "displayed."
                  << std::endl;
}

VBO::VBO(int32_t parVertexCount, unsigned int parTexture, bool parQuads,
         const Vector3f* positions, const Vector2f* texCoords) {
    vertexCount = parVertexCount;
    texture = parTexture;
    quads = parQuads;
    if (!GLManager::vboSupported) return;
    GLTime::Span span;
    // Sizes are 12 bytes per position (3 floats) and 8 per texture coordinate (2 floats), which
    // the static_asserts at the top hold to.
    vertexBuffer = uploadBuffer(positions, size_t(vertexCount) * 12);
    texCoordBuffer = uploadBuffer(texCoords, size_t(vertexCount) * 8);
}

VBO::~VBO() {
    if (!GLManager::vboSupported) return;
    GLTime::Span span;
    deleteBuffer(vertexBuffer);
    deleteBuffer(texCoordBuffer);
}

void VBO::draw() {
    if (!GLManager::vboSupported) return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // Whatever was drawn before (a model's untextured material, say) may
    // have switched texturing off; these buffers are always textured.
    glEnable(GL_TEXTURE_2D);
    drawInRun();
    // Only the client arrays are switched off again; GL_TEXTURE_2D stays enabled after the draw.
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void VBO::drawInRun() {
    if (!GLManager::vboSupported) return;
    GLTime::Span span;
    vboBindBuffer(GL_ARRAY_BUFFER_ARB, vertexBuffer);
    // With a buffer bound, the null pointer is an offset of 0 into that buffer. Each pointer call
    // captures the buffer bound at that moment, so each buffer must be bound just before its own
    // pointer call.
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    vboBindBuffer(GL_ARRAY_BUFFER_ARB, texCoordBuffer);
    glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
    glBindTexture(GL_TEXTURE_2D, texture);
    // With GL_QUADS every 4 vertices make one quad; with GL_TRIANGLES every 3 make one triangle.
    glDrawArrays(quads ? GL_QUADS : GL_TRIANGLES, 0, vertexCount);
}
