// Reading the heightmap file: the red channel of any PNG picture, row by
// row; a missing file or one that is not a readable picture is a result
// naming the file, never the end of the program.
#include "worldgen/Heightmap.h"

#include "ImageFiles.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <png.h>

#include <string>


TEST(Heightmap, RedChannelOfEveryPixelLayoutRowByRow) {
    testsupport::TempDir dir;
    // Three columns, two rows; the red samples are 10 * row + column.
    const struct {
        const char* name;
        int colorType;
        Bytes samples;
    } cases[] = {
        {"rgb.png", PNG_COLOR_TYPE_RGB, {0, 9, 9, 1, 9, 9, 2, 9, 9, 10, 9, 9, 11, 9, 9, 12, 9, 9}},
        {"rgba.png", PNG_COLOR_TYPE_RGB_ALPHA,
         {0, 9, 9, 0, 1, 9, 9, 50, 2, 9, 9, 255, 10, 9, 9, 1, 11, 9, 9, 2, 12, 9, 9, 3}},
        {"grey.png", PNG_COLOR_TYPE_GRAY, {0, 1, 2, 10, 11, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        // Three columns by two rows at 8 bits per sample, so the sample list holds 6 pixels times
        // the channel count: 18 for RGB, 24 for RGBA, 6 for grey.
        writePng(path, 3, 2, c.colorType, 8, c.samples);
        Heightmap heightmap;
        std::string problem;
        ASSERT_EQ(readHeightmap(path, heightmap, problem), HeightmapStatus::read);
        EXPECT_EQ(heightmap.width, 3);
        EXPECT_EQ(heightmap.height, 2);
        // The same six red values come back whatever the pixel layout, so only the first sample of
        // each pixel is kept, row after row. redAt takes the column and then the row: column 2 of
        // row 1 is 10 * 1 + 2 = 12, element 5 of the list.
        EXPECT_EQ(heightmap.red, (std::vector<uint8_t>{0, 1, 2, 10, 11, 12}));
        EXPECT_EQ(heightmap.redAt(2, 1), 12);
    }
}

// Each bad file starts from a Heightmap that already holds one pixel of red 7. The checks below
// therefore show that readHeightmap clears the result on every failure, instead of leaving the old
// pixels or a partly read picture.
TEST(Heightmap, MissingOrDamagedFilesAreReportedAndLeaveItEmpty) {
    testsupport::TempDir dir;
    writePng(dir.file("good.png"), 16, 16, PNG_COLOR_TYPE_RGB, 8, Bytes(16 * 16 * 3, 1));
    Bytes noise;
    unsigned v = 12345;
    // This is a fixed-seed linear congruential sequence keeping the top byte of each step, so the
    // bytes are the same on every run. The noisy pixels make the file large enough that its first
    // half ends inside the image data, which the cut.png case needs to reach the read_image error
    // rather than an earlier one.
    for (int i = 0; i < 64 * 64 * 3; ++i) noise.push_back((v = v * 1103515245u + 12345u) >> 24);
    writePng(dir.file("noise.png"), 64, 64, PNG_COLOR_TYPE_RGB, 8, noise);
    const std::string png = testsupport::readFile(dir.file("good.png"));
    const std::string noisy = testsupport::readFile(dir.file("noise.png"));

    const struct {
        const char* name;
        std::string bytes;  // not written when empty
        HeightmapStatus status;
        const char* problem;
    } cases[] = {
        {"missing.png", "", HeightmapStatus::missing, "cannot open the heightmap file '"},
        {"text.png", "hello, not a picture", HeightmapStatus::damaged,
         "[read_png_file] File is not recognized as a PNG file"},
        {"cut.png", noisy.substr(0, noisy.size() / 2), HeightmapStatus::damaged,
         "[read_png_file] Error during read_image"},
        {"head.png", png.substr(0, 20), HeightmapStatus::damaged,
         "[read_png_file] Error during init_io"},
        {"huge.png", pngWithDeclaredSize(png, 20000, 20000), HeightmapStatus::damaged,
         "it declares 20000 x 20000 pixels; images may have at most 16384 on a side"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        // missing.png is never written, so its path does not exist and opening it fails.
        if (!c.bytes.empty()) testsupport::writeFile(path, c.bytes);
        Heightmap heightmap;
        heightmap.width = 1;
        heightmap.height = 1;
        heightmap.red = {7};
        std::string problem;
        EXPECT_EQ(readHeightmap(path, heightmap, problem), c.status);
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        // Every problem message must quote the full path between single quotes, whatever the kind
        // of failure.
        EXPECT_NE(problem.find("'" + path + "'"), std::string::npos) << problem;
        EXPECT_TRUE(heightmap.empty());
        EXPECT_EQ(heightmap.width, 0);
    }
    // The decoder is left ready for the next picture.
    Heightmap heightmap;
    std::string problem;
    // A picture that reads after a file cut mid-image must still decode in full. It gives one red
    // value per pixel, 64 * 64 rather than 64 * 64 * 3, and the first value is the first sample of
    // the first RGB pixel, noise[0].
    EXPECT_EQ(readHeightmap(dir.file("noise.png"), heightmap, problem), HeightmapStatus::read);
    EXPECT_EQ(heightmap.red.size(), size_t(64 * 64));
    EXPECT_EQ(heightmap.red[0], noise[0]);
}
