// PNG decoding through libpng. Every colour type is turned into 8-bit RGB or
// RGBA by libpng's own transforms (palette and grey expanded, transparency
// chunks made alpha, 16-bit channels cut to their most significant byte).
#include "ImageLoader.h"

#include "FailCheck.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <new>

namespace {

// Working values of the decoder; only one PNG is decoded at a time. They
// live outside the function so that nothing is lost across libpng's jump
// back on errors.
struct PngState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_bytep* rows = nullptr;
    unsigned char* pixels = nullptr;
};
PngState pngState;

// Hands everything of the decoder back to the system.
void pngRelease(PngState& s) {
    if (s.png) png_destroy_read_struct(&s.png, s.info ? &s.info : nullptr, nullptr);
    std::free(s.rows);
    delete[] s.pixels;
    s = PngState();
}

// How a decoding ended; on failure the decoder has been released.
enum class PngOutcome { decoded, failed, tooLarge };

// A failure inside the decoder: everything released, the reason kept.
PngOutcome pngFailure(const char* message, const char*& problem) {
    pngRelease(pngState);
    problem = message;
    return PngOutcome::failed;
}

// Decodes into pixels. On failure problem is the "[read_png_file] ..."
// line; for an image over the limits width and height are its declared
// sides.
PngOutcome decodePng(FILE* fp, PixelBuffer& pixels, png_uint_32& width, png_uint_32& height,
                     bool& isAlpha, const char*& problem) {
    PngState& s = pngState;
    s = PngState();

    unsigned char header[8];
    if (std::fread(header, 1, 8, fp) != 8 || png_sig_cmp(header, 0, 8) != 0)
        return pngFailure("[read_png_file] File is not recognized as a PNG file", problem);

    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (s.png == nullptr) return pngFailure("[read_png_file] png_create_read_struct failed", problem);
    s.info = png_create_info_struct(s.png);
    if (s.info == nullptr) return pngFailure("[read_png_file] png_create_info_struct failed", problem);

    if (setjmp(png_jmpbuf(s.png))) return pngFailure("[read_png_file] Error during init_io", problem);
    png_init_io(s.png, fp);
    png_set_sig_bytes(s.png, 8);
    png_read_info(s.png, s.info);
    const png_uint_32 w = png_get_image_width(s.png, s.info);
    const png_uint_32 h = png_get_image_height(s.png, s.info);
    const int colorType = png_get_color_type(s.png, s.info);
    const int bitDepth = png_get_bit_depth(s.png, s.info);
    if (!imageSizeAllowed(w, h)) {
        pngRelease(s);
        width = w;
        height = h;
        return PngOutcome::tooLarge;
    }

    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(s.png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(s.png);
    if (png_get_valid(s.png, s.info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(s.png);
    if (bitDepth == 16) png_set_strip_16(s.png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(s.png);
    png_set_interlace_handling(s.png);
    png_read_update_info(s.png, s.info);

    if (setjmp(png_jmpbuf(s.png)))
        return pngFailure("[read_png_file] Error during read_image", problem);
    const size_t rowBytes = png_get_rowbytes(s.png, s.info);
    const int channels = png_get_channels(s.png, s.info);
    if ((channels != 3 && channels != 4) || rowBytes != size_t(w) * channels ||
        png_get_bit_depth(s.png, s.info) != 8)
        return pngFailure("[read_png_file] Error during read_image: unsupported pixel layout",
                          problem);
    s.pixels = new (std::nothrow) unsigned char[rowBytes * h > 0 ? rowBytes * h : 1];
    s.rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * h));
    if (s.pixels == nullptr || s.rows == nullptr)
        return pngFailure("[read_png_file] Error during read_image: not enough memory", problem);
    for (png_uint_32 y = 0; y < h; ++y) s.rows[y] = s.pixels + y * rowBytes;
    png_read_image(s.png, s.rows);

    std::free(s.rows);
    s.rows = nullptr;
    png_destroy_read_struct(&s.png, &s.info, nullptr);

    pixels.reset(s.pixels);
    s.pixels = nullptr;
    width = w;
    height = h;
    isAlpha = (channels == 4);
    return PngOutcome::decoded;
}

}  // namespace

PixelBuffer read_png_file(FILE* fp, int32_t& width, int32_t& height, bool& isAlpha,
                          bool verbose, const std::string& name) {
    if (verbose) {
        std::printf("(png)");
        std::fflush(stdout);
    }
    PixelBuffer pixels;
    png_uint_32 w = 0, h = 0;
    const char* problem = "";
    switch (decodePng(fp, pixels, w, h, isAlpha, problem)) {
        case PngOutcome::decoded: break;
        case PngOutcome::tooLarge: refuseImageSize(name, w, h);
        case PngOutcome::failed:
            std::fprintf(stderr, "%s\n", problem);
            std::fflush(stderr);
            CK_FAIL_MSG(problem);
    }
    width = int32_t(w);
    height = int32_t(h);
    return pixels;
}

PixelBuffer tryReadPng(FILE* fp, int32_t& width, int32_t& height, bool& isAlpha,
                       std::string& problem) {
    PixelBuffer pixels;
    png_uint_32 w = 0, h = 0;
    const char* why = "";
    switch (decodePng(fp, pixels, w, h, isAlpha, why)) {
        case PngOutcome::decoded:
            width = int32_t(w);
            height = int32_t(h);
            return pixels;
        case PngOutcome::tooLarge:
            problem = "it declares " + std::to_string(w) + " x " + std::to_string(h) +
                      " pixels; images may have at most " + std::to_string(MAX_IMAGE_SIDE) +
                      " on a side and " + std::to_string(MAX_IMAGE_BYTES >> 20) +
                      " MB of pixels";
            return nullptr;
        case PngOutcome::failed: break;
    }
    problem = why;
    return nullptr;
}
