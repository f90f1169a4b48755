// GLManager::createTexture: uploading decoded pixels as a mipmapped texture.
#include "GLManager.h"

#include "FailCheck.h"

#include <GL/gl.h>
#include <GL/glu.h>

unsigned int GLManager::createTexture(const unsigned char* data, int width, int height,
                                      bool isAlpha) {
    CK_CHECK(data != NULL);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // RGB rows of 2 pixels are 6 bytes long: read them tightly packed.
    GLint unpackAlignment = 4, packAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const GLenum format = isAlpha ? GL_RGBA : GL_RGB;
    int mipmapres = gluBuild2DMipmaps(GL_TEXTURE_2D, format, width, height, format,
                                      GL_UNSIGNED_BYTE, data);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    CK_CHECK(mipmapres == 0);
    return texture;
}
