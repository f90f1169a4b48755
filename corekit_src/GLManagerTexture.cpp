// GLManager::createTexture: uploading decoded pixels as a mipmapped texture.
#include "GLManager.h"

#include "FailCheck.h"
#include "TightPixelRows.h"

#include <GL/glew.h>
#include <GL/glu.h>

// Generates and binds a new texture name, sets linear magnification, nearest-mipmap minification
// and repeat wrapping, then lets GLU build the mipmap chain from data; the returned name is left
// bound.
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
    // One format serves as both the internal and the source layout: 4 bytes per pixel with alpha,
    // 3 without.
    const GLenum format = isAlpha ? GL_RGBA : GL_RGB;
    int mipmapres = 0;
    {
        // RGB rows of 2 pixels are 6 bytes long: read them tightly packed.
        TightPixelRows packed;
        mipmapres = gluBuild2DMipmaps(GL_TEXTURE_2D, format, width, height, format,
                                      GL_UNSIGNED_BYTE, data);
    }
    // gluBuild2DMipmaps returns 0 on success, so any GLU error fails the check.
    CK_CHECK(mipmapres == 0);
    return texture;
}
