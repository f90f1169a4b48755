/*
 * Construction logs the name, decodes the file into data (sides already powers of two) and uploads
 * it as a texture; destruction logs, frees the pixels and deletes that texture.
 */
#include "Image.h"

#include "GLManager.h"
#include "ImageLoader.h"

#include <GL/glew.h>

#include <cstdio>

Image::Image(DeviceManager* parOwner, const std::string& parFilename, bool verbose)
    : owner(parOwner), name(parFilename) {
    std::printf("Loading image '%s'\n", name.c_str());
    std::fflush(stdout);
    data = loadImage(name, height, width, isAlpha, verbose);
    textureId = GLManager::createTexture(data.get(), width, height, isAlpha);
}

Image::~Image() {
    std::printf("Freeing image '%s'\n", name.c_str());
    std::fflush(stdout);
    data.reset();
    GLuint t = textureId;
    glDeleteTextures(1, &t);
}
