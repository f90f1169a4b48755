// Reads and writes pixel rows tightly packed (alignment 1) while it lives,
// then restores OpenGL's pack and unpack alignment. RGB rows whose length is
// not a multiple of 4 bytes would otherwise be uploaded or scaled skewed.
// Relies on OpenGL.
#pragma once

#include <GL/glew.h>

class TightPixelRows {
public:
    TightPixelRows() {
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
        glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
    }
    ~TightPixelRows() {
        glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
        glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    }
    TightPixelRows(const TightPixelRows&) = delete;
    TightPixelRows& operator=(const TightPixelRows&) = delete;

private:
    GLint unpackAlignment = 4;
    GLint packAlignment = 4;
};
