/*
 * Reads a PNG file into a Heightmap that keeps only the red channel, and reports a missing or
 * unreadable file through the returned status and a one-line problem text.
 */
#include "worldgen/Heightmap.h"
#include "platform/Platform.h"

#include "ImageLoader.h"

#include <cstdio>

HeightmapStatus readHeightmap(const std::string& path, Heightmap& heightmap,
                              std::string& problem) {
    // Resetting first means every failure return leaves the heightmap empty.
    heightmap = Heightmap();
    FILE* fp = platform::openRegularFile(path);
    // A path that exists but is not a regular file counts as damaged, not missing.
    if (fp == nullptr && platform::isNonRegularFile(path)) {
        problem = "the heightmap file '" + path + "' is not a regular file";
        return HeightmapStatus::damaged;
    }
    if (fp == nullptr) {
        problem = "cannot open the heightmap file '" + path + "'";
        return HeightmapStatus::missing;
    }
    int32_t width = 0, height = 0;
    bool isAlpha = false;
    std::string why;
    PixelBuffer pixels = tryReadPng(fp, width, height, isAlpha, why);
    std::fclose(fp);
    if (!pixels || width <= 0 || height <= 0) {
        problem = "the heightmap file '" + path + "' is damaged: " +
                  (why.empty() ? std::string("it holds no pixels") : why);
        return HeightmapStatus::damaged;
    }
    const size_t bytesPerPixel = isAlpha ? 4 : 3;
    heightmap.width = width;
    heightmap.height = height;
    heightmap.red.resize(size_t(width) * size_t(height));
    // The first byte of each pixel is red; a pixel takes 4 bytes with alpha and 3 without.
    for (size_t i = 0; i < heightmap.red.size(); ++i) heightmap.red[i] = pixels[i * bytesPerPixel];
    return HeightmapStatus::read;
}
