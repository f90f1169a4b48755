// One loaded picture: the file is decoded (PNG, JPEG or TGA, see
// ImageLoader.h), stretched to power-of-two sides and uploaded as a
// mipmapped OpenGL texture when the image is constructed; the texture is
// deleted when it is destroyed. Needs a current OpenGL context.
// Images are shared between sprites by the SpriteManager; this class knows
// nothing of sharing.
// Relies on the ImageLoader decoders and GLManager's texture upload.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class DeviceManager;

class Image {
public:
    // Prints "Loading image '<name>'", decodes the file and uploads it.
    // Any failure ends the program through the fatal report.
    Image(DeviceManager* parOwner, const std::string& parFilename, bool verbose = false);
    // Prints "Freeing image '<name>'" and deletes the texture.
    ~Image();

    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    bool getIsAlpha() const { return isAlpha; }
    // Bytes per pixel of data: 4 with alpha, 3 without.
    int bytesPerPixel() const { return isAlpha ? 4 : 3; }
    // Drops the pixel copy early (the texture stays).
    void releaseData() { data.reset(); }

    // Pixels after decoding and stretching: width x height pixels of
    // R,G,B or R,G,B,A bytes, rows contiguous; null once released.
    std::unique_ptr<unsigned char[]> data;
    int32_t width = 0;   // a power of two, at least 2
    int32_t height = 0;  // a power of two, at least 2
    bool isAlpha = false;
    unsigned int textureId = 0;  // OpenGL texture name
    DeviceManager* owner = nullptr;
    std::string name;  // the file name as requested
};
