/*
 * Turns an image file into an RGB or RGBA buffer with power-of-two sides. imageFormatOfName picks
 * the decoder from the end of the name. loadImage opens the file, runs the JPEG, PNG or TGA
 * decoder, closes the file, then stretches both sides with scalePixels. TGA results pass through
 * tgaToRows, which widens grey pixels and reverses the rows. imageSizeAllowed and refuseImageSize
 * bound what the decoders may allocate, and failures inside loadImage end the program through the
 * fatal report instead of returning.
 */
#include "ImageLoader.h"
#include "platform/Platform.h"

#include "FailCheck.h"
#include "TightPixelRows.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <cstring>
#include <new>

namespace {

// Case-sensitive suffix test; the length check keeps the compare offset in range.
bool endsWith(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// Allocates a pixel buffer, ending the program when memory runs out (a
// corrupt header can ask for gigabytes).
PixelBuffer allocatePixels(size_t bytes, const std::string& name) {
    // A zero-byte request still allocates one byte, so a null result can only mean that memory ran
    // out.
    PixelBuffer p(new (std::nothrow) unsigned char[bytes > 0 ? bytes : 1]);
    if (!p)
        CK_FAIL_MSG("loadImage : not enough memory for the pixels" +
                    (name.empty() ? std::string() : " of '" + name + "'"));
    return p;
}

}  // namespace

ImageFileFormat imageFormatOfName(const std::string& name) {
    // The strict length tests need a character before the suffix, so ".png" alone is unknown. The
    // PNG and JPEG spellings are exact, so "a.Png" falls through to unknown.
    if ((name.size() > 4 && (endsWith(name, ".jpg") || endsWith(name, ".JPG"))) ||
        (name.size() > 5 && (endsWith(name, ".jpeg") || endsWith(name, ".JPEG"))))
        return IMAGE_FORMAT_JPEG;
    if (name.size() > 4 && (endsWith(name, ".png") || endsWith(name, ".PNG")))
        return IMAGE_FORMAT_PNG;
    // Only TGA is matched in any case: the last four characters are upper-cased, so "a.tGa" is TGA
    // and a bare ".tga" counts too.
    if (name.size() >= 4) {
        std::string last = name.substr(name.size() - 4);
        for (char& c : last)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (last == ".TGA") return IMAGE_FORMAT_TGA;
    }
    return IMAGE_FORMAT_UNKNOWN;
}

int32_t stretchedSize(int32_t n) {
    int32_t p = 2;
    while (p < n && p < (1 << 30)) p <<= 1;
    return p;
}

bool imageSizeAllowed(uint64_t width, uint64_t height) {
    // The side limit is tested first, which keeps the int32_t casts below in range.
    if (width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE) return false;
    const uint64_t w = uint64_t(stretchedSize(int32_t(width)));
    const uint64_t h = uint64_t(stretchedSize(int32_t(height)));
    // RGBA bytes are counted even for RGB images. For example, 5000 x 3000 stretches to 8192 x
    // 4096, which is 128 MB and is allowed; 10000 x 10000 stretches to 16384 x 16384, which is
    // 1024 MB and is refused.
    return w * h * 4 <= MAX_IMAGE_BYTES;
}

void refuseImageSize(const std::string& name, uint64_t width, uint64_t height) {
    // MAX_IMAGE_BYTES >> 20 prints the limit in MB, which is 256.
    CK_FAIL_MSG("loadImage : the image '" + name + "' declares " + std::to_string(width) +
                " x " + std::to_string(height) + " pixels; images may have at most " +
                std::to_string(MAX_IMAGE_SIDE) + " on a side and " +
                std::to_string(MAX_IMAGE_BYTES >> 20) + " MB of pixels");
}

PixelBuffer scalePixels(const unsigned char* pixels, int32_t width, int32_t height,
                        bool isAlpha, int32_t newWidth, int32_t newHeight) {
    const int bpp = isAlpha ? 4 : 3;
    // The empty name means an out-of-memory report from here names no file.
    PixelBuffer out = allocatePixels(size_t(newWidth) * size_t(newHeight) * bpp, "");
    const GLenum format = isAlpha ? GL_RGBA : GL_RGB;
    int scaleres = 0;
    {
        TightPixelRows packed;
        scaleres = gluScaleImage(format, width, height, GL_UNSIGNED_BYTE, pixels, newWidth,
                                 newHeight, GL_UNSIGNED_BYTE, out.get());
    }
    CK_CHECK(scaleres == 0);
    return out;
}

// Grey TGA pixels become RGB (grey) or RGBA (grey with alpha); colour
// pixels are kept. Rows are reversed: file row i becomes row height-1-i.
static PixelBuffer tgaToRows(const TGAImage& tga, bool& isAlpha, const std::string& name) {
    // Formats with alpha get 4 output bytes per pixel, the others 3; grey is widened to three
    // equal channels.
    const int outComponents =
        (tga.format == GL_RGBA || tga.format == GL_LUMINANCE_ALPHA) ? 4 : 3;
    const size_t w = size_t(tga.width), h = size_t(tga.height);
    PixelBuffer out = allocatePixels(w * h * outComponents, name);
    for (size_t row = 0; row < h; ++row) {
        const unsigned char* src = tga.data.data() + row * w * tga.components;
        // The source steps through file rows in order while the destination row index counts down,
        // so file row 0 lands in the last row.
        unsigned char* dst = out.get() + (h - 1 - row) * w * outComponents;
        for (size_t i = 0; i < w; ++i, src += tga.components, dst += outComponents) {
            switch (tga.components) {
            case 1:
                dst[0] = dst[1] = dst[2] = src[0];
                break;
            case 2:
                dst[0] = dst[1] = dst[2] = src[0];
                dst[3] = src[1];
                break;
            // Colour formats have as many components as outComponents (3 for RGB, 4 for RGBA), so
            // their bytes are copied unchanged.
            default:
                std::memcpy(dst, src, outComponents);
                break;
            }
        }
    }
    isAlpha = (outComponents == 4);
    return out;
}

PixelBuffer loadImage(const std::string& parFilename, int32_t& height, int32_t& width,
                      bool& isAlpha, bool verbose) {
    if (verbose) {
        std::printf("Loading image '%s' ...", parFilename.c_str());
        std::fflush(stdout);
    }
    FILE* fp = platform::openRegularFile(parFilename);
    // A failed open ends the program; the note about a non-regular file is only added to the
    // message.
    if (fp == nullptr)
        CK_FAIL_MSG("loadImage: can't open '" + parFilename + "'" +
                    (platform::isNonRegularFile(parFilename) ? " (it is not a regular file)" : ""));

    PixelBuffer pixels;
    width = height = 0;
    isAlpha = false;
    switch (imageFormatOfName(parFilename)) {
    case IMAGE_FORMAT_JPEG:
        pixels = loadJpeg(fp, width, height, verbose, parFilename);
        isAlpha = false;
        // The file is closed before the fatal report, as on every path that ends the program here.
        if (!pixels) {
            std::fclose(fp);
            CK_FAIL_MSG("loadJpeg : cannot load jpeg file " + parFilename);
        }
        break;
    case IMAGE_FORMAT_PNG:
        // The PNG decoder ends the program itself on failure, so no null check follows.
        pixels = read_png_file(fp, width, height, isAlpha, verbose, parFilename);
        break;
    case IMAGE_FORMAT_TGA: {
        TGAImage tga;
        std::string error;
        if (!readTGA(fp, tga, error, verbose)) {
            std::fclose(fp);
            CK_FAIL_MSG("loadImage : cannot load TGA file '" + parFilename + "': " + error);
        }
        // A TGA file that has no image is refused here, so no 0 x 0 buffer is ever stretched.
        if (tga.data.empty()) {
            std::fclose(fp);
            CK_FAIL_MSG("loadImage : the TGA file '" + parFilename + "' holds no image");
        }
        width = tga.width;
        height = tga.height;
        pixels = tgaToRows(tga, isAlpha, parFilename);
        break;
    }
    default:
        std::fclose(fp);
        CK_FAIL_MSG("loadImage : File format not recognised" + parFilename);
    }
    // This line is reached only after a successful decode; each failure path has already closed
    // the file.
    std::fclose(fp);

    // For example, 300 x 200 becomes 512 x 256 and is rescaled; sides that are already powers of
    // two skip the copy.
    const int32_t newWidth = stretchedSize(width);
    const int32_t newHeight = stretchedSize(height);
    const bool stretched = newWidth != width || newHeight != height;
    if (stretched) {
        // The old buffer is released by the assignment, only after scalePixels has read it through
        // pixels.get().
        pixels = scalePixels(pixels.get(), width, height, isAlpha, newWidth, newHeight);
        width = newWidth;
        height = newHeight;
    }
    if (verbose) {
        if (stretched) std::printf(" (image was streched) ");
        std::printf("... done (width=%d height=%d isAlpha=%d)\n", width, height, isAlpha ? 1 : 0);
        std::fflush(stdout);
    }
    // The width and height already hold the stretched sides, matching the returned buffer.
    return pixels;
}
