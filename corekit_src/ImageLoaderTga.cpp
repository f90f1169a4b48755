// Our own TGA reader: colour-mapped, true-colour and greyscale images, raw
// and run-length encoded. The whole file is read first and every field,
// colour-map index and run-length packet is checked against the file and
// the pixel count, so a damaged file is refused rather than overrun.
#include "ImageLoader.h"

#include <GL/glew.h>

#include <cstring>

namespace {

// Header fields as raw integers, copied straight from the file bytes.
struct TGAHeader {
    int idLength, colorMapType, imageType;
    int colorMapFirst, colorMapLength, colorMapEntrySize;
    int width, height, pixelDepth, descriptor;
};

// Two bytes in little-endian order.
int le16(const unsigned char* p) { return p[0] | (p[1] << 8); }

// A 16-bit 5-5-5 colour (red in the high bits) as 8-bit RGB.
void decode555(const unsigned char* src, unsigned char* rgb) {
    // Bit 15 is ignored; each 5-bit channel is shifted up by 3, so full intensity 31 becomes 248,
    // not 255.
    const int word = le16(src);
    rgb[0] = static_cast<unsigned char>(((word >> 10) & 31) << 3);
    rgb[1] = static_cast<unsigned char>(((word >> 5) & 31) << 3);
    rgb[2] = static_cast<unsigned char>((word & 31) << 3);
}

// The rest of the file from the current position. The size is asked for
// first so that the bytes are read in one piece.
std::vector<unsigned char> readWholeFile(FILE* fp) {
    std::vector<unsigned char> bytes;
    const long start = std::ftell(fp);
    // For a stream without a position or seek, such as a pipe, this is skipped and the chunk loop
    // below reads everything.
    if (start >= 0 && std::fseek(fp, 0, SEEK_END) == 0) {
        const long end = std::ftell(fp);
        std::fseek(fp, start, SEEK_SET);
        if (end > start) {
            bytes.resize(size_t(end - start));
            bytes.resize(std::fread(bytes.data(), 1, bytes.size(), fp));
        }
    }
    // After a sized read this loop usually finds nothing; it takes any bytes beyond the size that
    // was measured.
    unsigned char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, fp)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    return bytes;
}

// Turns one stored pixel into the bytes kept for it.
struct PixelDecoder {
    int imageClass;  // 1 colour-mapped, 2 true colour, 3 greyscale
    int depth;
    // Points at a vector owned by readTGA, which must outlive the decoder.
    const std::vector<unsigned char>* palette;  // RGB triples
    int paletteFirst;

    // False for a colour index outside the colour map.
    bool decode(const unsigned char* src, unsigned char* dst) const {
        switch (imageClass) {
        case 1: {
            // The stored index is counted from the map's first entry: with colorMapFirst 16, byte
            // 20 picks entry 4, bytes 12..14 of the palette.
            int index = src[0] - paletteFirst;
            if (index < 0 || size_t(index) * 3 + 3 > palette->size()) return false;
            std::memcpy(dst, palette->data() + size_t(index) * 3, 3);
            return true;
        }
        case 2:
            // Depths 15 and 16 both decode as 5-5-5; 24 and 32 are stored B, G, R(, A) and are
            // reordered to R, G, B(, A).
            if (depth <= 16) {
                decode555(src, dst);
            } else {
                dst[0] = src[2];
                dst[1] = src[1];
                dst[2] = src[0];
                if (depth == 32) dst[3] = src[3];
            }
            return true;
        default:
            // Greyscale: 8 bits is one grey byte, 16 bits is grey then alpha.
            dst[0] = src[0];
            if (depth == 16) dst[1] = src[1];
            return true;
        }
    }
};

}  // namespace

bool readTGA(FILE* fp, TGAImage& out, std::string& error, bool verbose) {
    if (verbose) {
        std::printf("(tga)");
        std::fflush(stdout);
    }
    // Each call starts from an empty image, so a refused file leaves no old pixels behind.
    out = TGAImage();
    const std::vector<unsigned char> file = readWholeFile(fp);
    if (file.size() < 18) {
        error = "truncated header";
        return false;
    }
    const unsigned char* b = file.data();
    // Header offsets: id length 0, map type 1, image type 2, map first 3, map length 5, entry size
    // 7, width 12, height 14, depth 16, descriptor 17; bytes 8..11 are not read.
    TGAHeader hd{b[0], b[1], b[2], le16(b + 3), le16(b + 5), b[7],
                 le16(b + 12), le16(b + 14), b[16], b[17]};
    (void)hd.descriptor;  // the origin bit is not used: rows are always reversed

    int imageClass;
    switch (hd.imageType) {
    case 0:
        out.width = hd.width;
        out.height = hd.height;
        // Type 0 succeeds with the declared size and empty data.
        return true;  // no image data
    // Types 9..11 are the run-length forms of 1..3 and share their decoding.
    case 1: case 9: imageClass = 1; break;
    case 2: case 10: imageClass = 2; break;
    case 3: case 11: imageClass = 3; break;
    default:
        std::fprintf(stderr, "error: unknown TGA image type %i!\n", hd.imageType);
        error = "unknown TGA image type " + std::to_string(hd.imageType);
        return false;
    }
    const bool runLength = hd.imageType >= 9;
    // Format and components are set before the depth check, so they remain in out even when that
    // check refuses the file.
    if (imageClass == 3) {
        out.format = hd.pixelDepth == 8 ? GL_LUMINANCE : GL_LUMINANCE_ALPHA;
        out.components = hd.pixelDepth == 8 ? 1 : 2;
    } else {
        // A colour-mapped image (8-bit index) and true colour up to 24 bits give RGB; only 32-bit
        // true colour gives RGBA.
        out.format = hd.pixelDepth > 24 ? GL_RGBA : GL_RGB;
        out.components = hd.pixelDepth > 24 ? 4 : 3;
    }
    out.width = hd.width;
    out.height = hd.height;

    bool depthOk = false;
    switch (imageClass) {
    // A colour-mapped image needs 8-bit indices and a colour map to read them from.
    case 1: depthOk = hd.pixelDepth == 8 && hd.colorMapType != 0; break;
    case 2: depthOk = hd.pixelDepth == 15 || hd.pixelDepth == 16 || hd.pixelDepth == 24 || hd.pixelDepth == 32; break;
    case 3: depthOk = hd.pixelDepth == 8 || hd.pixelDepth == 16; break;
    }
    if (!depthOk) {
        error = "unsupported pixel depth " + std::to_string(hd.pixelDepth) + " for image type " +
                std::to_string(hd.imageType);
        return false;
    }
    if (hd.width == 0 || hd.height == 0) {
        error = "empty image (width or height 0)";
        return false;
    }
    if (!imageSizeAllowed(uint64_t(hd.width), uint64_t(hd.height))) {
        error = "the image declares " + std::to_string(hd.width) + " x " +
                std::to_string(hd.height) + " pixels; images may have at most " +
                std::to_string(MAX_IMAGE_SIDE) + " on a side and " +
                std::to_string(MAX_IMAGE_BYTES >> 20) + " MB of pixels";
        return false;
    }

    // Pixel data starts after the 18-byte header and the id field, then the colour map.
    size_t pos = 18 + size_t(hd.idLength);
    if (pos > file.size()) {
        error = "truncated identification field";
        return false;
    }

    // The colour map, kept as R, G, B triples whatever its entry size.
    std::vector<unsigned char> palette;
    if (hd.colorMapType != 0) {
        // Bits are rounded up to whole bytes: 15 or 16 give 2, 24 gives 3, 32 gives 4; an 8-bit
        // map gives 1 and is refused.
        const int entryBytes = (hd.colorMapEntrySize + 7) / 8;
        if (entryBytes < 2 || entryBytes > 4) {
            error = "unsupported colour map entry size " + std::to_string(hd.colorMapEntrySize);
            return false;
        }
        const size_t mapBytes = size_t(hd.colorMapLength) * entryBytes;
        // Comparing with file.size() - pos avoids overflow in pos + mapBytes, and pos ≤
        // file.size() was checked above.
        if (mapBytes > file.size() - pos) {
            error = "truncated colour map";
            return false;
        }
        palette.resize(size_t(hd.colorMapLength) * 3);
        for (int i = 0; i < hd.colorMapLength; ++i) {
            const unsigned char* e = b + pos + size_t(i) * entryBytes;
            unsigned char* p = palette.data() + size_t(i) * 3;
            if (entryBytes == 2) {
                decode555(e, p);
            } else {
                // Entries of 3 or 4 bytes are stored B, G, R; a fourth byte is dropped.
                p[0] = e[2];
                p[1] = e[1];
                p[2] = e[0];
            }
        }
        pos += mapBytes;
    }

    const PixelDecoder decoder{imageClass, hd.pixelDepth, &palette, hd.colorMapFirst};
    const size_t pixelCount = size_t(hd.width) * size_t(hd.height);
    // Bytes per stored pixel: depth 8 → 1, 15 or 16 → 2, 24 → 3, 32 → 4.
    const size_t srcBytes = size_t(hd.pixelDepth + 7) / 8;
    const size_t outBytes = size_t(out.components);
    const size_t remaining = file.size() - pos;
    // A run-length packet of 1 + srcBytes bytes gives at most 128 pixels:
    // refuse sizes the file cannot hold before allocating for them.
    if ((!runLength && pixelCount * srcBytes > remaining) ||
        (runLength && pixelCount > remaining * 128)) {
        error = "truncated pixel data";
        return false;
    }
    // The buffer is zero-filled, so any channel a decoder does not write stays 0.
    out.data.assign(pixelCount * outBytes, 0);
    unsigned char* dst = out.data.data();
    const char* badIndex = "colour index outside the colour map";

    if (!runLength) {
        // Raw pixels are decoded in file order into consecutive output slots.
        for (size_t i = 0; i < pixelCount; ++i, pos += srcBytes, dst += outBytes) {
            if (!decoder.decode(b + pos, dst)) {
                error = badIndex;
                return false;
            }
        }
        return true;
    }

    size_t produced = 0;
    while (produced < pixelCount) {
        if (pos >= file.size()) {
            error = "truncated run-length data";
            return false;
        }
        const unsigned char packet = b[pos++];
        // The low 7 bits hold count - 1, so one packet covers 1 to 128 pixels.
        const size_t count = size_t(packet & 0x7F) + 1;
        // A packet may not run past the image's last pixel.
        if (count > pixelCount - produced) {
            error = "run-length packet runs past the end of the image";
            return false;
        }
        // With the high bit set the packet holds one pixel value to repeat; otherwise it holds
        // count separate values.
        const size_t need = (packet & 0x80) ? srcBytes : count * srcBytes;
        if (need > file.size() - pos) {
            error = "truncated run-length data";
            return false;
        }
        if (packet & 0x80) {
            if (!decoder.decode(b + pos, dst)) {
                error = badIndex;
                return false;
            }
            // For example, packet 0x83 decodes one pixel and copies it into the next 3 slots,
            // giving 4 in all.
            for (size_t i = 1; i < count; ++i) std::memcpy(dst + i * outBytes, dst, outBytes);
            pos += srcBytes;
        } else {
            for (size_t i = 0; i < count; ++i, pos += srcBytes) {
                if (!decoder.decode(b + pos, dst + i * outBytes)) {
                    error = badIndex;
                    return false;
                }
            }
        }
        dst += count * outBytes;
        produced += count;
    }
    return true;
}
