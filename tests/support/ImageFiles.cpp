/*
 * Writes small image files for tests: PNG and JPEG go straight to disk through libpng and libjpeg,
 * while TGA files and PNG size edits are built as byte strings for the caller to write. The
 * functions share no state and may be called in any order. Open and encode failures show up as
 * gtest failures, not as return values. pngWithDeclaredSize works on the bytes of an existing PNG
 * file, such as one written by writePng and read back.
 */
#include "ImageFiles.h"

#include <zlib.h>

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

void writePng(const std::string& path, int width, int height, int colorType, int bitDepth,
              const Bytes& samples, const Bytes& palette, bool interlaced) {
    // ASSERT_NE in a void function returns at once, so nothing is written when the file cannot be
    // opened.
    FILE* fp = std::fopen(path.c_str(), "wb");
    ASSERT_NE(fp, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so the file is closed and the test fails from
    // this point.
    if (setjmp(png_jmpbuf(png))) {
        std::fclose(fp);
        FAIL() << "libpng could not write " << path;
    }
    png_init_io(png, fp);
    png_set_IHDR(png, info, width, height, bitDepth, colorType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        // The palette is read as RGB triples and any leftover bytes are dropped: 7 bytes give 2
        // entries.
        std::vector<png_color> entries(palette.size() / 3);
        for (size_t i = 0; i < entries.size(); ++i)
            entries[i] = png_color{palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2]};
        png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
    }
    png_write_info(png, info);
    // The row length comes from dividing the samples evenly by height, so samples must hold
    // exactly height equal rows: a 4x2 RGB 8-bit picture is 24 bytes, 12 per row, and twice that
    // at 16 bits.
    const size_t rowBytes = samples.size() / height;
    std::vector<png_bytep> rows;
    // libpng takes non-const row pointers, hence the cast over the caller's const samples.
    for (int y = 0; y < height; ++y) rows.push_back(const_cast<png_bytep>(samples.data() + y * rowBytes));
    // With Adam7 set in the header, png_write_image writes the interlace passes itself from these
    // full rows.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(fp);
}

void writeJpeg(const std::string& path, int width, int height, const Bytes& pixels,
               int components) {
    FILE* fp = std::fopen(path.c_str(), "wb");
    ASSERT_NE(fp, nullptr);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, fp);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = components;
    // One component means grey; any other count is written as RGB.
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The colour space must be set before jpeg_set_defaults, which chooses its defaults from it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // next_scanline grows by one with each row written, so each row starts at row x width x
    // components bytes.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(pixels.data() + size_t(cinfo.next_scanline) * width * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(fp);
}

std::string tgaFile(int imageType, int depth, int width, int height, const Bytes& pixels,
                    const Bytes& colorMap, int colorMapEntryBits) {
    // The 18-byte header starts all zero, so the ID length, colour-map start and image descriptor
    // stay 0.
    std::string f(18, '\0');
    // Entry bits are rounded up to whole bytes: 24 gives 3, 15 and 16 give 2, 32 gives 4.
    const int entryBytes = (colorMapEntryBits + 7) / 8;
    const int mapLength = colorMap.empty() ? 0 : int(colorMap.size()) / entryBytes;
    // Bytes 5-6 (map length), 12-13 (width) and 14-15 (height) are stored low byte first, as TGA
    // requires.
    f[1] = colorMap.empty() ? 0 : 1;
    f[2] = char(imageType);
    f[5] = char(mapLength & 0xFF);
    f[6] = char(mapLength >> 8);
    f[7] = colorMap.empty() ? 0 : char(colorMapEntryBits);
    f[12] = char(width & 0xFF);
    f[13] = char(width >> 8);
    f[14] = char(height & 0xFF);
    f[15] = char(height >> 8);
    f[16] = char(depth);
    f.append(colorMap.begin(), colorMap.end());
    const size_t bpp = size_t(depth + 7) / 8;
    // Types below 9 store the pixels raw; types 9 and up get run-length packets, e.g. 2 against
    // 10.
    if (imageType < 9) {
        f.append(pixels.begin(), pixels.end());
        return f;
    }
    // Pixels are compared in units of bpp bytes: depth 24 gives 3, depth 15 and 16 give 2.
    const size_t count = pixels.size() / bpp;
    auto same = [&](size_t a, size_t b) {
        return std::memcmp(pixels.data() + a * bpp, pixels.data() + b * bpp, bpp) == 0;
    };
    size_t i = 0;
    while (i < count) {
        size_t run = 1;
        while (i + run < count && run < 128 && same(i, i + run)) ++run;
        if (run > 1) {
            // The high bit marks a run packet, followed by one pixel: 5 equal pixels become 0x84
            // and that pixel.
            f.push_back(char(0x80 | (run - 1)));
            f.append(pixels.begin() + i * bpp, pixels.begin() + (i + 1) * bpp);
            i += run;
            continue;
        }
        size_t raw = 1;
        // A raw packet grows until the next two pixels are equal, leaving that pair to start a
        // run. For pixels A B C C it stops with raw = 2, giving 0x01 A B, and then 0x81 C.
        while (i + raw < count && raw < 128 && !(i + raw + 1 < count && same(i + raw, i + raw + 1)))
            ++raw;
        f.push_back(char(raw - 1));
        f.append(pixels.begin() + i * bpp, pixels.begin() + (i + raw) * bpp);
        i += raw;
    }
    return f;
}

std::string pngWithDeclaredSize(std::string file, uint32_t width, uint32_t height) {
    // IHDR's width sits at bytes 16-19 and its height at 20-23, most significant byte first. They
    // follow the 8-byte signature, the chunk length and the chunk type.
    for (int i = 0; i < 4; ++i) {
        file[16 + i] = char(width >> (24 - 8 * i));
        file[20 + i] = char(height >> (24 - 8 * i));
    }
    // The CRC covers the chunk type and its 13 data bytes, 17 bytes from offset 12. It is stored
    // big-endian right after them, at bytes 29-32.
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(file.data() + 12), 17);
    for (int i = 0; i < 4; ++i) file[29 + i] = char(crc >> (24 - 8 * i));
    return file;
}
