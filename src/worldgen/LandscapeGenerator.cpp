// The two generations: one square at the cursor, and a square of squares
// whose ground heights come from the grey levels of a heightmap.
#include "worldgen/LandscapeGenerator.h"

#include "FailCheck.h"
#include "world/IndexedWorld.h"
#include "worldgen/GenerationSettings.h"
#include "worldgen/Heightmap.h"

#include <algorithm>
#include <iostream>
#include <vector>

namespace landscape {

namespace {

// Fills the o x o cell heights of the square (xo, zo) of t x t squares
// from its block of the heightmap.
void sampleSquare(const Heightmap& heightmap, int32_t t, int32_t u, int32_t xo, int32_t zo,
                  int32_t o, int32_t heightFactor, std::vector<uint8_t>& heights) {
    // The 64-bit values keep width times square index from overflowing before the division.
    const int64_t W = heightmap.width, Hi = heightmap.height;
    // Square (xo, zo) covers block xo + u of t equal parts of the picture: width 100, t 4, xo -2
    // and u 2 give columns 0 to 25.
    Int2 imagePosExtremity1(int32_t(W * (xo + u) / t), int32_t(Hi * (zo + u) / t));
    Int2 imagePosExtremity2(int32_t(W * (xo + u + 1) / t), int32_t(Hi * (zo + u + 1) / t));
    for (int32_t j = 0; j < o; ++j)
        for (int32_t i = 0; i < o; ++i) {
            // Cell i steps through the block in o parts: block 0 to 25 with o 8 puts cell 3 at
            // column 3 * 25 / 8 = 9.
            Int2 coordinatesInHeightmapImage(
                imagePosExtremity1.x() + (i * (imagePosExtremity2.x() - imagePosExtremity1.x())) / o,
                imagePosExtremity1.y() + (j * (imagePosExtremity2.y() - imagePosExtremity1.y())) / o);
            CK_CHECK(coordinatesInHeightmapImage.x() >= imagePosExtremity1.x());
            CK_CHECK(coordinatesInHeightmapImage.y() >= imagePosExtremity1.y());
            CK_CHECK(coordinatesInHeightmapImage.x() <= imagePosExtremity2.x());
            CK_CHECK(coordinatesInHeightmapImage.y() <= imagePosExtremity2.y());
            int32_t red = heightmap.redAt(coordinatesInHeightmapImage.x(), coordinatesInHeightmapImage.y());
            // The grey level is scaled by heightFactor / 10 plus one, so every cell is at least
            // one cube high: red 255 with factor 2 gives 52.
            heights[size_t(i) + size_t(j) * size_t(o)] =
                static_cast<uint8_t>((red * heightFactor) / 10 + 1);
        }
}

}  // namespace

void generateOneRegion(IndexedWorld& world, const Int3& cursor, int32_t hillside,
                       const GenerationTypes& types) {
    // Leaves heights null, so the shape comes from hillside alone.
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
                       const GenerationTypes& types, const Heightmap& heightmap,
                       const ProgressCallback& progress) {
    // The callback is called after every square, so it must be set.
    CK_CHECK_MSG(bool(progress), "a landscape generation needs a progress callback");
    std::cout << "Generate random full world ..." << std::endl;
    // An empty heightmap generates nothing and returns false after the first console line.
    if (heightmap.empty()) return false;
    CK_CHECK(heightmap.width > 0 && heightmap.height > 0 &&
             heightmap.red.size() == size_t(heightmap.width) * size_t(heightmap.height));

    const GenerationSettings& settings = generationSettings();
    CK_CHECK_MSG(settings.heightmapAccuracy > 0, "the heightmap accuracy is 1, 2, 4 or 8");
    CK_CHECK_MSG(regionsPerSide > 0, "a landscape has at least one region per side");
    // Heights above 255 cubes do not fit the cell bytes.
    const int32_t heightFactor = std::min(settings.heightFactor, 9);
    const int32_t S = world.getCubesPerRegion();
    // Cells per square side: 16 cubes per region at accuracy 2 gives 8 cells, each 2 cubes wide.
    const int32_t o = S / settings.heightmapAccuracy;
    const int32_t t = regionsPerSide, u = t / 2;
    std::vector<uint8_t> heights(size_t(o) * size_t(o));

    const int64_t total = int64_t(t) * t;
    int64_t done = 0;
    // Squares run from -u to u - 1 on each axis around the cursor: t 4 gives -2 to 1.
    for (int32_t xo = -u; xo < u; ++xo)
        for (int32_t zo = -u; zo < u; ++zo) {
            sampleSquare(heightmap, t, u, xo, zo, o, heightFactor, heights);
            SquareGeneration square;
            // Centre of square xo is the cursor plus S * xo plus half a square: with S 16 and xo
            // -2 that is the cursor minus 24.
            square.position = Int3(cursor.x() + S * xo + S / 2, cursor.y(),
                                   cursor.z() + S * zo + S / 2);
            square.hillside = 0;
            // The one buffer is sampled again for the next square after generateRegion returns.
            square.heights = heights.data();
            square.rangeGeneration = S;
            square.types = types;
            square.sizeHeightmap = HeightmapSize{o, o};
            generateRegion(world, square);
            ++done;
            progress(done, total);
        }
    std::cout << "... Generate random full world done." << std::endl;
    return true;
}

}  // namespace landscape
