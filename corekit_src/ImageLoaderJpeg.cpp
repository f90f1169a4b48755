// JPEG decoding through libjpeg (6.2 interface) with the standard error
// manager whose fatal exit jumps back here. Colour and greyscale JPEGs come
// out as RGB; the rows of the result are in reverse order (bottom first).
#include "ImageLoader.h"

#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include <csetjmp>
#include <new>

namespace {

struct JpegErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jumpBack;
};

void jpegErrorExit(j_common_ptr cinfo) {
    (*cinfo->err->output_message)(cinfo);
    longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jumpBack, 1);
}

// Working values of the decoder (one JPEG at a time); kept outside the
// function so that they survive the jump back.
struct JpegState {
    jpeg_decompress_struct cinfo;
    JpegErrorManager jerr;
    unsigned char* decoded = nullptr;
};
JpegState jpegState;

}  // namespace

PixelBuffer loadJpeg(FILE* fp, int32_t& width, int32_t& height, bool verbose,
                     const std::string& name) {
    if (verbose) {
        std::printf("(jpeg)");
        std::fflush(stdout);
    }
    JpegState& s = jpegState;
    s.decoded = nullptr;
    std::printf("jpeg1\n");
    s.cinfo.err = jpeg_std_error(&s.jerr.pub);
    std::printf("jpeg2\n");
    std::fflush(stdout);
    s.jerr.pub.error_exit = jpegErrorExit;
    if (setjmp(s.jerr.jumpBack)) {
        jpeg_destroy_decompress(&s.cinfo);
        delete[] s.decoded;
        s.decoded = nullptr;
        return nullptr;
    }
    jpeg_create_decompress(&s.cinfo);
    jpeg_stdio_src(&s.cinfo, fp);
    jpeg_read_header(&s.cinfo, TRUE);
    // The declared size is checked before the library allocates anything
    // for the picture (progressive files buffer the whole image).
    const JDIMENSION declaredWidth = s.cinfo.image_width, declaredHeight = s.cinfo.image_height;
    if (!imageSizeAllowed(declaredWidth, declaredHeight)) {
        jpeg_destroy_decompress(&s.cinfo);
        refuseImageSize(name, declaredWidth, declaredHeight);
    }
    // Greyscale JPEGs are expanded to RGB by the library; anything it
    // cannot turn into RGB fails in jpeg_start_decompress.
    s.cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&s.cinfo);
    if (s.cinfo.output_components != 3) {
        std::fprintf(stderr, "JPEG with %d components instead of 3\n", s.cinfo.output_components);
        jpeg_destroy_decompress(&s.cinfo);
        return nullptr;
    }
    const size_t w = s.cinfo.output_width, h = s.cinfo.output_height;
    const size_t rowBytes = w * 3;
    s.decoded = new (std::nothrow) unsigned char[rowBytes * h > 0 ? rowBytes * h : 1];
    if (s.decoded == nullptr) {
        jpeg_destroy_decompress(&s.cinfo);
        return nullptr;
    }
    // Each scanline goes straight to its final place: the result holds the
    // rows bottom first, so decoded row r is stored at row h - 1 - r.
    while (s.cinfo.output_scanline < s.cinfo.output_height) {
        JSAMPROW row = s.decoded + (h - 1 - size_t(s.cinfo.output_scanline)) * rowBytes;
        jpeg_read_scanlines(&s.cinfo, &row, 1);
    }
    jpeg_finish_decompress(&s.cinfo);
    jpeg_destroy_decompress(&s.cinfo);

    PixelBuffer result(s.decoded);
    s.decoded = nullptr;
    width = int32_t(w);
    height = int32_t(h);
    return result;
}
