// The heightmap of a landscape: the grey levels of a picture (its red
// channel), read once from a PNG file and handed to the landscape
// generator, which samples it. A missing or damaged file is a result the
// caller reports, never the end of the program. Relies on the PNG decoder
// of the image loader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The red channel, row by row (the picture's rows run along world z).
struct Heightmap {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> red;

    bool empty() const { return red.empty(); }
    uint8_t redAt(int32_t x, int32_t y) const {
        return red[size_t(y) * size_t(width) + size_t(x)];
    }
};

enum class HeightmapStatus { read, missing, damaged };

// Decodes the PNG file at path into heightmap. Missing: the file cannot be
// opened; damaged: it is not a PNG picture, is cut short or corrupt, or is
// larger than pictures may be. Either way heightmap is left empty and
// problem says what went wrong, naming the file, in one line.
HeightmapStatus readHeightmap(const std::string& path, Heightmap& heightmap,
                              std::string& problem);
