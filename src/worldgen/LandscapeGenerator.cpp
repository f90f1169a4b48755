// The two generation commands of the editor: one square at the cursor, and
// a square of squares whose ground heights come from the grey levels of
// "world_heightmap.png" (its red channel).
#include "worldgen/LandscapeGenerator.h"

#include "FailCheck.h"
#include "ImageLoader.h"
#include "worldgen/GenerationSettings.h"
#include "world/IndexedWorld.h"

#include <algorithm>
#include <memory>
#include <cstdio>
#include <iostream>
#include <vector>

namespace landscape {

namespace {

const char* const HEIGHTMAP_FILE = "world_heightmap.png";

// The heightmap's pixels as decoded: width x height pixels of 3 or 4 bytes.
struct HeightmapImage {
    PixelBuffer pixels;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerPixel = 3;
    uint8_t red(int32_t x, int32_t y) const {
        return pixels[(size_t(y) * size_t(width) + size_t(x)) * size_t(bytesPerPixel)];
    }
};

// Decodes the heightmap without a window: only its pixels are sampled, so
// it needs no stretching to a texture size. A damaged file ends in the
// decoder's report.
bool loadHeightmap(HeightmapImage& image) {
    FILE* fp = std::fopen(HEIGHTMAP_FILE, "rb");
    if (fp == nullptr) return false;
    bool isAlpha = false;
    image.pixels = read_png_file(fp, image.width, image.height, isAlpha, false);
    std::fclose(fp);
    image.bytesPerPixel = isAlpha ? 4 : 3;
    CK_CHECK_MSG(image.pixels && image.width > 0 && image.height > 0,
                 std::string("the heightmap '") + HEIGHTMAP_FILE + "' holds no pixels");
    return true;
}

// Fills the o x o cell heights of the square (xo, zo) of t x t squares
// from its block of the image.
void sampleSquare(const HeightmapImage& image, int32_t t, int32_t u, int32_t xo, int32_t zo,
                  int32_t o, int32_t heightFactor, std::vector<uint8_t>& heights) {
    const int64_t W = image.width, Hi = image.height;
    Int2 imagePosExtremity1(int32_t(W * (xo + u) / t), int32_t(Hi * (zo + u) / t));
    Int2 imagePosExtremity2(int32_t(W * (xo + u + 1) / t), int32_t(Hi * (zo + u + 1) / t));
    for (int32_t j = 0; j < o; ++j)
        for (int32_t i = 0; i < o; ++i) {
            Int2 coordinatesInHeightmapImage(
                imagePosExtremity1.x() + (i * (imagePosExtremity2.x() - imagePosExtremity1.x())) / o,
                imagePosExtremity1.y() + (j * (imagePosExtremity2.y() - imagePosExtremity1.y())) / o);
            CK_CHECK(coordinatesInHeightmapImage.x() >= imagePosExtremity1.x());
            CK_CHECK(coordinatesInHeightmapImage.y() >= imagePosExtremity1.y());
            CK_CHECK(coordinatesInHeightmapImage.x() <= imagePosExtremity2.x());
            CK_CHECK(coordinatesInHeightmapImage.y() <= imagePosExtremity2.y());
            int32_t red = image.red(coordinatesInHeightmapImage.x(), coordinatesInHeightmapImage.y());
            heights[size_t(i) + size_t(j) * size_t(o)] =
                static_cast<uint8_t>((red * heightFactor) / 10 + 1);
        }
}

}  // namespace

void generateOneRegion(IndexedWorld& world, const Int3& cursor, int32_t hillside,
                       const GenerationTypes& types) {
    std::cout << "Generate random at " << cursor << " (type " << hillside << ")" << std::flush;
    SquareGeneration square;
    square.position = cursor;
    square.hillside = hillside;
    square.rangeGeneration = world.getCubesPerRegion();
    square.types = types;
    generateRegion(world, square);
    std::cout << std::endl;
}

bool generateFullWorld(IndexedWorld& world, const Int3& cursor, int32_t regionsPerSide,
                       const GenerationTypes& types, const ProgressCallback& progress) {
    std::cout << "Generate random full world ..." << std::endl;
    HeightmapImage image;
    if (!loadHeightmap(image)) return false;

    const GenerationSettings& settings = generationSettings();
    CK_CHECK_MSG(settings.heightmapAccuracy > 0, "the heightmap accuracy is 1, 2, 4 or 8");
    CK_CHECK_MSG(regionsPerSide > 0, "a landscape has at least one region per side");
    // Heights above 255 cubes do not fit the cell bytes.
    const int32_t heightFactor = std::min(settings.heightFactor, 9);
    const int32_t S = world.getCubesPerRegion();
    const int32_t o = S / settings.heightmapAccuracy;
    const int32_t t = regionsPerSide, u = t / 2;
    std::vector<uint8_t> heights(size_t(o) * size_t(o));

    std::unique_ptr<ProgressDisplay> display;
    if (!progress) display.reset(new ProgressDisplay("Generate random full world ..."));
    const int64_t total = int64_t(t) * t;
    int64_t done = 0;
    for (int32_t xo = -u; xo < u; ++xo)
        for (int32_t zo = -u; zo < u; ++zo) {
            sampleSquare(image, t, u, xo, zo, o, heightFactor, heights);
            SquareGeneration square;
            square.position = Int3(cursor.x() + S * xo + S / 2, cursor.y(),
                                   cursor.z() + S * zo + S / 2);
            square.hillside = 0;
            square.heights = heights.data();
            square.rangeGeneration = S;
            square.types = types;
            square.sizeHeightmap = HeightmapSize{o, o};
            generateRegion(world, square);
            ++done;
            if (progress) progress(done, total);
            else display->show(done, total);
        }
    std::cout << "... Generate random full world done." << std::endl;
    return true;
}

}  // namespace landscape
