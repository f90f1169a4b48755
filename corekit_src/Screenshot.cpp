/*
 * Takes a picture of the back buffer through glReadPixels and reorders its rows top first. It
 * encodes the pixels as RGB PNG in memory through libpng, then writes the file with
 * platform::replaceFile. saveWindowPicture needs the GL context current and must run before the
 * buffers swap. Each failure returns false with a reason in problem. A separate helper builds the
 * time-stamped file name.
 */
#include "Screenshot.h"

#include "GLManager.h"
#include "platform/Platform.h"

#include <GL/glew.h>
#include <png.h>

#include <algorithm>
#include <cstdio>

namespace {

// The libpng write callback: it appends each chunk to the vector registered as the io pointer at
// the png_set_write_fn call.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Output goes to memory, so there is nothing to flush.
void noFlush(png_structp) {}

}  // namespace

bool encodePng(const std::vector<unsigned char>& rgb, int width, int height,
               std::vector<unsigned char>& out) {
    out.clear();
    // The buffer must hold exactly 3 bytes per pixel; for example, 2x2 needs 12 bytes.
    if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height) * 3) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // libpng longjmps back here on any error after this point. The structures are then destroyed
    // and partial output discarded.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        out.clear();
        return false;
    }
    png_set_write_fn(png, &out, appendBytes, noFlush);
    // Screenshots are taken in the middle of play: the fastest compression
    // with one fixed row filter encodes a 1920x1080 picture about six times
    // faster than libpng's default, for files about a third larger.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(&rgb[size_t(y) * size_t(width) * 3]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool saveWindowPicture(const std::string& path, std::string& problem) {
    const int width = GLManager::windowWidth;
    const int height = GLManager::windowHeight;
    if (width <= 0 || height <= 0) {
        problem = "there is no window to take";
        return false;
    }
    std::vector<unsigned char> bottomUp(size_t(width) * size_t(height) * 3);
    // Alignment 1 keeps rows packed. Width 5 gives 15 bytes per row, not padded to 16, which
    // matches the buffer size.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    // OpenGL gives the bottom row first; a picture file begins at the top.
    std::vector<unsigned char> rgb(bottomUp.size());
    const size_t row = size_t(width) * 3;
    for (int y = 0; y < height; ++y)
        std::copy(bottomUp.begin() + long(size_t(height - 1 - y) * row),
                  bottomUp.begin() + long(size_t(height - y) * row), rgb.begin() + long(size_t(y) * row));
    std::vector<unsigned char> png;
    if (!encodePng(rgb, width, height, png)) {
        problem = "the picture could not be encoded";
        return false;
    }
    const platform::FileReplaceResult written = platform::replaceFile(path, png.data(), png.size());
    if (!written.ok) {
        // The result names the failing step and its reason.
        problem = written.step + ": " + written.reason;
        return false;
    }
    return true;
}

std::string screenshotFileName(int year, int month, int day, int hour, int minute, int second) {
    char name[64];
    // Each field is zero-padded to its width; larger values only lengthen the name within the 64
    // bytes.
    std::snprintf(name, sizeof(name), "blockscape-%04d%02d%02d-%02d%02d%02d.png", year, month, day,
                  hour, minute, second);
    return name;
}
