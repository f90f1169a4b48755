// Image file decoding: PNG (libpng), JPEG (libjpeg) and TGA (our own
// reader), chosen by the end of the file name, into 8-bit RGB or RGBA
// pixels whose sides are then stretched to powers of two (gluScaleImage,
// so a current OpenGL context is needed for loadImage).
// Malformed files end the program with the fatal report (or, for PNG, the
// "[read_png_file]" line followed by the fatal report), except through
// tryReadPng, which reports them; no decoder reads or writes outside its
// buffers.
// Relies on libpng, libjpeg and the fatal report.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using PixelBuffer = std::unique_ptr<unsigned char[]>;

enum ImageFileFormat { IMAGE_FORMAT_UNKNOWN = 0, IMAGE_FORMAT_JPEG, IMAGE_FORMAT_PNG, IMAGE_FORMAT_TGA };

// The decoder a file name selects: .jpg/.JPG/.jpeg/.JPEG, .png/.PNG (other
// mixes of case are not recognised) and .tga in any case.
ImageFileFormat imageFormatOfName(const std::string& name);

// The smallest power of two that is at least n, and at least 2.
int32_t stretchedSize(int32_t n);

// The largest images accepted: at most MAX_IMAGE_SIDE pixels on a side and,
// once stretched to powers of two, at most MAX_IMAGE_BYTES of RGBA pixels.
// Decoders check the size a header declares before allocating anything for
// it, so a tiny damaged file cannot ask for gigabytes.
constexpr uint32_t MAX_IMAGE_SIDE = 16384;
constexpr uint64_t MAX_IMAGE_BYTES = uint64_t(256) << 20;
bool imageSizeAllowed(uint64_t width, uint64_t height);
// Ends the program with the report naming the file and the declared size.
[[noreturn]] void refuseImageSize(const std::string& name, uint64_t width, uint64_t height);

// Decodes and stretches an image file. Fills height, width (after
// stretching) and isAlpha; the buffer has width x height x (3 or 4) bytes.
PixelBuffer loadImage(const std::string& parFilename, int32_t& height, int32_t& width,
                      bool& isAlpha, bool verbose);

// Scales pixels (3 or 4 bytes each) to a new size with gluScaleImage.
PixelBuffer scalePixels(const unsigned char* pixels, int32_t width, int32_t height,
                        bool isAlpha, int32_t newWidth, int32_t newHeight);

// PNG decoder: 8-bit RGB or RGBA rows, top row first. Palette, grey and
// 16-bit images are converted by libpng. Failures print the
// "[read_png_file] ..." line and end the program; an image larger than the
// limits above ends it with the report naming `name`.
PixelBuffer read_png_file(FILE* fp, int32_t& width, int32_t& height, bool& isAlpha,
                          bool verbose, const std::string& name = std::string());

// The same decoder for files whose damage the caller reports itself: null,
// with the reason in one line in problem (the "[read_png_file] ..." text,
// or the declared size of an image over the limits), instead of ending
// the program.
PixelBuffer tryReadPng(FILE* fp, int32_t& width, int32_t& height, bool& isAlpha,
                       std::string& problem);

// JPEG decoder: RGB pixels, bottom row first. Null on failure (the
// library's message has been printed); an image larger than the limits
// above ends the program with the report naming `name`.
PixelBuffer loadJpeg(FILE* fp, int32_t& width, int32_t& height, bool verbose,
                     const std::string& name = std::string());

// Result of the TGA reader: the pixels as stored in the file (rows in file
// order), with the OpenGL format and component count they use.
struct TGAImage {
    int32_t width = 0;
    int32_t height = 0;
    unsigned int format = 0;  // GL_RGB, GL_RGBA, GL_LUMINANCE or GL_LUMINANCE_ALPHA
    int components = 0;       // 3, 4, 1 or 2
    std::vector<unsigned char> data;  // empty when the file has no image
};

// Reads a TGA file (types 1, 2, 3, 9, 10, 11). Returns false with a reason
// in error for truncated, corrupt, oversized or unsupported files; an unknown image
// type also prints "error: unknown TGA image type <n>!" on standard error.
bool readTGA(FILE* fp, TGAImage& out, std::string& error, bool verbose);
