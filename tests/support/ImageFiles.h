// Tiny image files written by the tests themselves: PNG through libpng,
// JPEG through libjpeg and TGA byte by byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

// Writes a PNG. samples holds width x height pixels of the colour type's
// channels at bitDepth (16-bit samples as two bytes, most significant
// first). palette holds RGB triples for palette images; interlaced writes
// the rows in Adam7 passes.
void writePng(const std::string& path, int width, int height, int colorType, int bitDepth,
              const Bytes& samples, const Bytes& palette = {}, bool interlaced = false);

// Writes a JPEG at quality 100 from RGB (3 components) or grey (1) pixels.
void writeJpeg(const std::string& path, int width, int height, const Bytes& pixels,
               int components = 3);

// A TGA file: header, optional colour map (entries as given), and the
// pixels (as stored, in file order); with runLength the pixels are packed
// into run-length packets (repeats become run packets, the rest raw ones).
std::string tgaFile(int imageType, int depth, int width, int height, const Bytes& pixels,
                    const Bytes& colorMap = {}, int colorMapEntryBits = 24);

// The PNG file with the picture size in its IHDR chunk replaced, the
// chunk's CRC made right again (for files that claim huge pictures).
std::string pngWithDeclaredSize(std::string file, uint32_t width, uint32_t height);
