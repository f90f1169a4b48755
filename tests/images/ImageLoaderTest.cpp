// Decoding, stretching and uploading images: PNG, JPEG and TGA files made
// by the test in a fresh folder, loaded with a real OpenGL context.
#include "DeviceManager.h"
#include "GLManager.h"
#include "Image.h"
#include "ImageFiles.h"
#include "ImageLoader.h"
#include "TestSupport.h"

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>

namespace {

::testing::Environment* const glEnvironment = ::testing::AddGlobalTestEnvironment(
    new testsupport::WindowEnvironment("blockscape-image-test", 320, 240));

// Holds a copy of the decoded pixels together with the size and alpha flag, so that the results
// can be compared with EXPECT_EQ after the loader's buffer is gone.
struct Loaded {
    Bytes pixels;
    int width = 0, height = 0;
    bool isAlpha = false;
};

// loadImage takes the height before the width and fills them in. The copy takes width × height × 4
// bytes for alpha images and × 3 otherwise: a 2 x 2 RGB picture gives 12 bytes. Bad files end the
// process inside loadImage, which is why the death tests call this helper.
Loaded load(const std::string& name, bool verbose = false) {
    Loaded r;
    int32_t w = 0, h = 0;
    PixelBuffer p = loadImage(name, h, w, r.isAlpha, verbose);
    r.width = w;
    r.height = h;
    r.pixels.assign(p.get(), p.get() + size_t(w) * h * (r.isAlpha ? 4 : 3));
    return r;
}

}  // namespace

// Extensions are recognised by exact spelling. "png", "jpg" and "jpeg" count only as all lower
// case or all upper case, while "tga" counts in any case. A bare ".tga" is accepted but a bare
// ".png" is not, and only the text after the last dot of the whole path counts.
TEST(ImageNames, DecoderIsChosenByTheEndOfTheName) {
    const struct {
        const char* name;
        ImageFileFormat format;
    } cases[] = {
        {"a.png", IMAGE_FORMAT_PNG},   {"a.PNG", IMAGE_FORMAT_PNG},
        {"a.Png", IMAGE_FORMAT_UNKNOWN}, {"a.pNG", IMAGE_FORMAT_UNKNOWN},
        {"a.jpg", IMAGE_FORMAT_JPEG},  {"a.JPG", IMAGE_FORMAT_JPEG},
        {"a.Jpg", IMAGE_FORMAT_UNKNOWN}, {"a.jpeg", IMAGE_FORMAT_JPEG},
        {"a.JPEG", IMAGE_FORMAT_JPEG}, {"a.JPeg", IMAGE_FORMAT_UNKNOWN},
        {"a.tga", IMAGE_FORMAT_TGA},   {"a.tGa", IMAGE_FORMAT_TGA},
        {".tga", IMAGE_FORMAT_TGA},    {".png", IMAGE_FORMAT_UNKNOWN},
        {".jpg", IMAGE_FORMAT_UNKNOWN}, {".jpeg", IMAGE_FORMAT_UNKNOWN},
        {"dir.png/a.bmp", IMAGE_FORMAT_UNKNOWN}, {"png", IMAGE_FORMAT_UNKNOWN},
    };
    for (const auto& c : cases) EXPECT_EQ(imageFormatOfName(c.name), c.format) << c.name;
}

// A side becomes the smallest power of two not below it, and never less than 2: 1 gives 2, 200
// gives 256, and 300 gives 512.
TEST(ImageNames, SidesStretchToPowersOfTwoOfAtLeastTwo) {
    const int cases[][2] = {{1, 2}, {2, 2}, {3, 4}, {5, 8}, {200, 256}, {256, 256}, {300, 512}, {600, 1024}};
    for (const auto& c : cases) EXPECT_EQ(stretchedSize(c[0]), c[1]) << c[0];
}

// Each case gives the raw samples written to the file and the 8-bit RGB or RGBA bytes expected
// back, top row first.
TEST(PngImages, EveryColourTypeBecomesEightBitRgbOrRgba) {
    // 2 x 2 pictures; expected pixels top row first.
    const struct {
        const char* name;
        int colorType, bitDepth;
        Bytes samples, palette, expected;
        bool isAlpha;
        bool interlaced = false;
    } cases[] = {
        {"rgb8.png", PNG_COLOR_TYPE_RGB, 8,
         {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30}, {},
         {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30}, false},
        {"rgba8.png", PNG_COLOR_TYPE_RGBA, 8,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, {},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, true},
        // 16 bits per channel keep the most significant byte.
        {"rgba16.png", PNG_COLOR_TYPE_RGBA, 16,
         {0x12, 0xFF, 0x34, 0x00, 0x56, 0x80, 0x78, 0x01, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
          0xAB, 0xCD, 0, 1, 0, 2, 0xEF, 0x12, 1, 0, 2, 0, 3, 0, 4, 0},
         {},
         {0x12, 0x34, 0x56, 0x78, 0, 0, 0xFF, 0xFF, 0xAB, 0, 0, 0xEF, 1, 2, 3, 4}, true},
        {"rgb16.png", PNG_COLOR_TYPE_RGB, 16,
         {0x10, 0xFF, 0x20, 0xFF, 0x30, 0xFF, 0, 0, 0, 0, 0, 0,
          0xFF, 0, 0xFF, 0, 0xFF, 0, 0x40, 1, 0x50, 1, 0x60, 1},
         {},
         {0x10, 0x20, 0x30, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x40, 0x50, 0x60}, false},
        {"palette.png", PNG_COLOR_TYPE_PALETTE, 8, {2, 0, 1, 2}, {9, 8, 7, 100, 110, 120, 1, 2, 3},
         {1, 2, 3, 9, 8, 7, 100, 110, 120, 1, 2, 3}, false},
        {"grey.png", PNG_COLOR_TYPE_GRAY, 8, {0, 50, 100, 255}, {},
         {0, 0, 0, 50, 50, 50, 100, 100, 100, 255, 255, 255}, false},
        {"greyalpha.png", PNG_COLOR_TYPE_GRAY_ALPHA, 8, {7, 0, 8, 128, 9, 255, 10, 1}, {},
         {7, 7, 7, 0, 8, 8, 8, 128, 9, 9, 9, 255, 10, 10, 10, 1}, true},
        {"interlaced.png", PNG_COLOR_TYPE_RGB, 8,
         {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30}, {},
         {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Files are written under bare names, so they land in the test's working folder.
        writePng(c.name, 2, 2, c.colorType, c.bitDepth, c.samples, c.palette, c.interlaced);
        Loaded img = load(c.name);
        EXPECT_EQ(img.width, 2);
        EXPECT_EQ(img.height, 2);
        EXPECT_EQ(img.isAlpha, c.isAlpha);
        EXPECT_EQ(img.pixels, c.expected);
    }
}

TEST(PngImages, SizesStretchAndVerboseOutputSaysSo) {
    // 300 x 200 stretches to 512 x 256. Because every sample is 90, the stretched pixels must all
    // still be 90 whatever the filtering does.
    writePng("wide.png", 300, 200, PNG_COLOR_TYPE_RGB, 8, Bytes(300 * 200 * 3, 90));
    testing::internal::CaptureStdout();
    Loaded img = load("wide.png", true);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(img.width, 512);
    EXPECT_EQ(img.height, 256);
    EXPECT_EQ(out, "Loading image 'wide.png' ...(png) (image was streched) ... done (width=512 "
                   "height=256 isAlpha=0)\n");
    EXPECT_EQ(img.pixels, Bytes(512 * 256 * 3, 90));

    // A 256 x 256 picture is already a power of two on both sides, so the verbose line has no
    // stretch note.
    writePng("square.png", 256, 256, PNG_COLOR_TYPE_RGBA, 8, Bytes(256 * 256 * 4, 7));
    testing::internal::CaptureStdout();
    img = load("square.png", true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Loading image 'square.png' ...(png)... done (width=256 height=256 isAlpha=1)\n");

    // One pixel fills all four pixels of its 2 x 2 stretch.
    writePng("dot.png", 1, 1, PNG_COLOR_TYPE_RGB, 8, {200, 100, 50});
    img = load("dot.png");
    EXPECT_EQ(img.width, 2);
    EXPECT_EQ(img.height, 2);
    EXPECT_EQ(img.pixels, Bytes({200, 100, 50, 200, 100, 50, 200, 100, 50, 200, 100, 50}));
}

TEST(PngImages, StretchingKeepsRowsOfOddLengthStraight) {
    // 5 x 3 RGB rows are 15 bytes long. Each row is one flat grey, so every
    // row of the 8 x 4 stretch must be flat too; rows read with a wrong
    // length would mix neighbouring rows within a row.
    const unsigned char greys[3] = {0, 120, 255};
    Bytes samples;
    for (int y = 0; y < 3; ++y)
        for (int i = 0; i < 5 * 3; ++i) samples.push_back(greys[y]);
    // Output rows are 8 × 3 = 24 bytes, so row y starts at y * 24 in the check below.
    writePng("odd.png", 5, 3, PNG_COLOR_TYPE_RGB, 8, samples);
    Loaded img = load("odd.png");
    ASSERT_EQ(img.width, 8);
    ASSERT_EQ(img.height, 4);
    for (int y = 0; y < 4; ++y)
        for (int i = 0; i < 8 * 3; ++i)
            ASSERT_EQ(img.pixels[y * 24 + i], img.pixels[y * 24]) << "row " << y << " byte " << i;
    // Row 0 comes from the black source row and row 3 from the white one. This shows that PNG rows
    // stay top first, unlike JPEG and TGA.
    EXPECT_LT(img.pixels[0], img.pixels[3 * 24]);
}

TEST(JpegImages, RowsComeBottomFirstAsRgb) {
    // 16 x 16: top half red, bottom half blue.
    Bytes rgb;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Each pixel is 3 bytes: red 255 and blue 0 in rows 0 to 7, and the reverse in rows 8
            // to 15.
            rgb.push_back(y < 8 ? 255 : 0);
            rgb.push_back(0);
            rgb.push_back(y < 8 ? 0 : 255);
        }
    writeJpeg("halves.jpg", 16, 16, rgb);
    testing::internal::CaptureStdout();
    Loaded img = load("halves.jpg");
    // The JPEG loader prints these two progress lines on every load.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "jpeg1\njpeg2\n");
    ASSERT_EQ(img.width, 16);
    ASSERT_EQ(img.height, 16);
    EXPECT_FALSE(img.isAlpha);
    // Loaded rows come bottom first, so loaded row 1 is near the bottom of the picture (blue) and
    // loaded row 14 is near the top (red). The wide margins allow for JPEG's lossy colours.
    const unsigned char* first = &img.pixels[(1 * 16 + 4) * 3];
    const unsigned char* last = &img.pixels[(14 * 16 + 4) * 3];
    EXPECT_LT(first[0], 30);
    EXPECT_GT(first[2], 225);
    EXPECT_GT(last[0], 225);
    EXPECT_LT(last[2], 30);

    // A greyscale JPEG comes out as RGB, grey on all three channels.
    Bytes grey;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) grey.push_back(y < 8 ? 40 : 220);
    // The last argument writes a one-component picture, and the loader must expand it to three
    // equal channels.
    writeJpeg("grey.jpg", 16, 16, grey, 1);
    testing::internal::CaptureStdout();
    img = load("grey.jpg");
    // The captured output is only discarded here, to keep the loader's lines out of the test log.
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(img.pixels.size(), 16u * 16 * 3);
    // Loaded row 15 is the picture's top row, which is 40, because rows come bottom first.
    const unsigned char* top = &img.pixels[(15 * 16 + 4) * 3];
    const unsigned char* bottom = &img.pixels[(0 * 16 + 4) * 3];
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(top[k], 40, 6);
        EXPECT_NEAR(bottom[k], 220, 6);
    }
}

TEST(TgaImages, EveryTypeDecodesWithRowsReversed) {
    // 4 x 2 pictures. In the file: row 0 = P P P Q, row 1 = R S S S.
    // Loaded (rows reversed): R S S S, then P P P Q.
    const Bytes bgr = {1, 2, 3, 1, 2, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 10, 11, 12, 10, 11, 12};
    // Rows are reversed and channels swapped. R becomes (9,8,7), followed by three S pixels and
    // then the P, P, P, Q row.
    const Bytes rgb = {9, 8, 7, 12, 11, 10, 12, 11, 10, 12, 11, 10, 3, 2, 1, 3, 2, 1, 3, 2, 1, 6, 5, 4};
    const Bytes bgra = {1, 2, 3, 40, 1, 2, 3, 40, 1, 2, 3, 40, 4, 5, 6, 50,
                        7, 8, 9, 60, 10, 11, 12, 70, 10, 11, 12, 70, 10, 11, 12, 70};
    const Bytes rgba = {9, 8, 7, 60, 12, 11, 10, 70, 12, 11, 10, 70, 12, 11, 10, 70,
                        3, 2, 1, 40, 3, 2, 1, 40, 3, 2, 1, 40, 6, 5, 4, 50};
    // 16-bit words: red 0x7C00, green 0x03E0, blue 0x001F, white 0x7FFF.
    const Bytes words = {0x00, 0x7C, 0x00, 0x7C, 0x00, 0x7C, 0xE0, 0x03,
                         0x1F, 0x00, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F};
    // The first loaded pixel is the file's row 1 word 0x001F, which is pure blue, giving (0, 0,
    // 248).
    const Bytes fromWords = {0, 0, 248, 248, 248, 248, 248, 248, 248, 248, 248, 248,
                             248, 0, 0, 248, 0, 0, 248, 0, 0, 0, 248, 0};
    const Bytes map = {30, 20, 10, 60, 50, 40, 90, 80, 70};  // B, G, R entries
    // In row 1, index 2 maps to B,G,R (70,80,90), which comes out as RGB (90... wait, reversed
    // from the map order) — the map entry (90,80,70) in B,G,R order comes out as RGB (70,80,90),
    // and index 1 gives (40,50,60).
    const Bytes indices = {0, 0, 0, 1, 2, 1, 1, 1};
    const Bytes fromMap = {70, 80, 90, 40, 50, 60, 40, 50, 60, 40, 50, 60,
                           10, 20, 30, 10, 20, 30, 10, 20, 30, 40, 50, 60};
    const Bytes grey = {5, 5, 5, 6, 7, 8, 8, 8};
    const Bytes fromGrey = {7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6};
    // Depth 16 grey images store a grey byte and then an alpha byte. The grey value is copied to
    // all three colour channels.
    const Bytes greyAlpha = {5, 1, 5, 1, 5, 1, 6, 2, 7, 3, 8, 4, 8, 4, 8, 4};
    const Bytes fromGreyAlpha = {7, 7, 7, 3, 8, 8, 8, 4, 8, 8, 8, 4, 8, 8, 8, 4,
                                 5, 5, 5, 1, 5, 5, 5, 1, 5, 5, 5, 1, 6, 6, 6, 2};
    const struct {
        const char* name;
        int type, depth;
        Bytes pixels, map, expected;
        bool isAlpha;
    } cases[] = {
        {"raw24.tga", 2, 24, bgr, {}, rgb, false},
        {"rle24.tga", 10, 24, bgr, {}, rgb, false},
        {"raw32.TGA", 2, 32, bgra, {}, rgba, true},
        {"rle32.Tga", 10, 32, bgra, {}, rgba, true},
        {"raw16.tga", 2, 16, words, {}, fromWords, false},
        {"rle16.tga", 10, 16, words, {}, fromWords, false},
        {"mapped.tga", 1, 8, indices, map, fromMap, false},
        {"rlemapped.tga", 9, 8, indices, map, fromMap, false},
        {"grey.tga", 3, 8, grey, {}, fromGrey, false},
        {"rlegreyalpha.tga", 11, 16, greyAlpha, {}, fromGreyAlpha, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = tgaFile(c.type, c.depth, 4, 2, c.pixels, c.map);
        // The run-length types are the raw types plus 8. Since each row repeats pixels, the packed
        // file must be smaller than the raw one, which shows tgaFile really writes runs.
        if (c.type >= 9) {
            EXPECT_LT(file.size(), tgaFile(c.type - 8, c.depth, 4, 2, c.pixels, c.map).size());
        }
        testsupport::writeFile(c.name, file);
        Loaded img = load(c.name);
        EXPECT_EQ(img.width, 4);
        EXPECT_EQ(img.height, 2);
        EXPECT_EQ(img.isAlpha, c.isAlpha);
        EXPECT_EQ(img.pixels, c.expected);
    }
}

TEST(ImageObject, UploadsAMipmappedTextureAndFreesIt) {
    // RGB rows of 2 pixels are 6 bytes: the upload must not assume 4-byte rows.
    writePng("tex.png", 2, 2, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    testing::internal::CaptureStdout();
    // The constructor loads the file and uploads it as a texture, printing one line. deviceManager
    // comes from the test environment's window.
    Image* image = new Image(deviceManager, "tex.png");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Loading image 'tex.png'\n");
    EXPECT_EQ(image->name, "tex.png");
    EXPECT_EQ(image->owner, deviceManager);
    ASSERT_NE(image->data, nullptr);
    const GLuint texture = image->textureId;
    ASSERT_TRUE(glIsTexture(texture));

    glBindTexture(GL_TEXTURE_2D, texture);
    GLint minFilter = 0, levelOneWidth = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &levelOneWidth);
    EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_NEAREST);
    // A 2 x 2 base level has a level 1 of width 1, which shows a mipmap chain was built.
    EXPECT_EQ(levelOneWidth, 1);
    Bytes uploaded(12, 0);
    // With the default pack alignment of 4, each 6-byte row would be padded to 8. The read-back
    // would then write 14 bytes into this 12-byte buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, uploaded.data());
    EXPECT_EQ(uploaded, Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));

    testing::internal::CaptureStdout();
    delete image;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Freeing image 'tex.png'\n");
    // Deleting the Image deletes its texture, so the name is no longer a texture.
    EXPECT_FALSE(glIsTexture(texture));
}

TEST(ImageObjectDeathTest, BadFilesEndTheProgramWithAClearMessage) {
    // The threadsafe style re-runs the test binary for each death test, instead of forking the
    // process that holds the window and GL context.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    writePng("good.png", 16, 16, PNG_COLOR_TYPE_RGB, 8, Bytes(16 * 16 * 3, 1));
    Bytes noise;
    unsigned v = 12345;
    // A fixed-seed linear congruential sequence gives pixels that compress poorly. Cutting the
    // file in half then lands inside the image data, not in the header.
    for (int i = 0; i < 64 * 64 * 3; ++i) noise.push_back((v = v * 1103515245u + 12345u) >> 24);
    writePng("noise.png", 64, 64, PNG_COLOR_TYPE_RGB, 8, noise);
    const std::string png = testsupport::readFile("good.png");
    const std::string noisy = testsupport::readFile("noise.png");
    // This header promises 4 x 4 pixels but carries none.
    const std::string header24 = tgaFile(2, 24, 4, 4, {});
    std::string overrun = tgaFile(10, 24, 2, 2, {});
    // 0x84 has the run flag set and a count of 4 + 1 = 5 pixels, one more than a 2 x 2 image
    // holds.
    overrun += std::string("\x84\x01\x02\x03", 4);
    std::string cutPacket = tgaFile(10, 24, 2, 2, {});
    // 0x03 is a raw packet of 4 pixels that needs 12 bytes, but only 4 follow.
    cutPacket += std::string("\x03\x01\x02\x03\x04", 5);
    // The two-entry colour map (6 bytes) has no entry at index 7.
    const std::string badIndex = tgaFile(1, 8, 2, 1, {0, 7}, {1, 2, 3, 4, 5, 6});
    std::string type5 = tgaFile(2, 24, 1, 1, {1, 2, 3});
    // Byte 2 of a TGA header is the image type.
    type5[2] = 5;
    const std::string zeroWidth = tgaFile(2, 24, 0, 4, {});
    const std::string depth8 = tgaFile(2, 8, 2, 2, {1, 2, 3, 4});

    const struct {
        const char* name;
        std::string bytes;  // not written when empty
        const char* message;
    } cases[] = {
        {"missing.png", "", "loadImage: can't open 'missing\\.png'"},
        {"pic.Png", png, "loadImage : File format not recognisedpic\\.Png"},
        {"pic.bmp", png, "loadImage : File format not recognisedpic\\.bmp"},
        {"text.png", "hello, not a picture", "\\[read_png_file\\] File is not recognized as a PNG file"},
        {"cut.png", noisy.substr(0, noisy.size() / 2), "\\[read_png_file\\] Error during read_image"},
        {"head.png", png.substr(0, 20), "\\[read_png_file\\] Error during init_io"},
        {"bad.jpg", std::string("\xFF\xD8\xFF\xE0garbage", 11), "loadJpeg : cannot load jpeg file bad\\.jpg"},
        {"short.tga", header24, "'short\\.tga'.*truncated pixel data"},
        {"tiny.tga", std::string("\x00\x00\x02", 3), "'tiny\\.tga'.*truncated header"},
        {"overrun.tga", overrun, "'overrun\\.tga'.*run-length packet runs past the end of the image"},
        {"cutpacket.tga", cutPacket, "'cutpacket\\.tga'.*truncated run-length data"},
        {"badindex.tga", badIndex, "'badindex\\.tga'.*colour index outside the colour map"},
        {"type5.tga", type5, "error: unknown TGA image type 5!"},
        {"zero.tga", zeroWidth, "'zero\\.tga'.*empty image"},
        {"depth8.tga", depth8, "'depth8\\.tga'.*unsupported pixel depth 8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.bytes.empty()) testsupport::writeFile(c.name, c.bytes);
        EXPECT_EXIT(load(c.name), ::testing::ExitedWithCode(1), c.message);
    }
}

namespace {


// The file with the picture size in its header replaced: in the JPEG frame
// header (SOF0 or SOF2) or the PNG IHDR chunk, whose CRC is made right again.
std::string withDeclaredSize(std::string file, uint32_t width, uint32_t height) {
    // Writes a big-endian 16-bit value into two bytes of the copy.
    auto put16 = [&](size_t at, uint32_t v) {
        file[at] = char(v >> 8);
        file[at + 1] = char(v);
    };
    // A PNG has "PNG" at bytes 1 to 3. Its IHDR size and CRC are handled by pngWithDeclaredSize.
    if (file.compare(1, 3, "PNG") == 0) return pngWithDeclaredSize(file, width, height);
    // Walks the JPEG segments from offset 2, just past the start-of-image marker. Each segment's
    // big-endian length covers the length field itself, so the next marker is at i + 2 + length: a
    // 16-byte APP0 at offset 2 puts the next marker at 20. The bound keeps bytes i + 1 to i + 8
    // inside the file.
    for (size_t i = 2; i + 9 < file.size();) {
        const unsigned char marker = static_cast<unsigned char>(file[i + 1]);
        const size_t length = size_t(static_cast<unsigned char>(file[i + 2])) << 8 |
                              static_cast<unsigned char>(file[i + 3]);
        if (marker == 0xC0 || marker == 0xC2) {
            // In a frame header, bytes i + 5 and i + 6 hold the height and bytes i + 7 and i + 8
            // hold the width, after the length and the one precision byte.
            put16(i + 5, height);
            put16(i + 7, width);
            return file;
        }
        i += 2 + length;
    }
    ADD_FAILURE() << "no frame header";
    return file;
}

}  // namespace

TEST(ImageObjectDeathTest, OversizedImagesAreRefusedBeforeTheirPixelsAreAllocated) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    writeJpeg("small.jpg", 8, 8, Bytes(8 * 8 * 3, 200));
    writePng("small.png", 8, 8, PNG_COLOR_TYPE_RGB, 8, Bytes(8 * 8 * 3, 200));
    const std::string jpeg = testsupport::readFile("small.jpg");
    const std::string png = testsupport::readFile("small.png");
    std::string tgaRun = tgaFile(10, 32, 0xFFFF, 0xFFFF, {});
    // 0xFF is a run of 128 pixels, so the header's 65535 x 65535 size is read before any pixel
    // data runs out.
    tgaRun += std::string("\xFF\x01\x02\x03\x04", 5);

    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"huge.jpg", withDeclaredSize(jpeg, 20000, 20000),
         "the image 'huge\\.jpg' declares 20000 x 20000 pixels; images may have at most 16384 "
         "on a side and 256 MB"},
        // Within 16384 on a side, but 1 GB of pixels once stretched.
        {"stretched.jpg", withDeclaredSize(jpeg, 8195, 9221),
         "the image 'stretched\\.jpg' declares 8195 x 9221 pixels"},
        {"huge.png", withDeclaredSize(png, 20000, 20000),
         "the image 'huge\\.png' declares 20000 x 20000 pixels"},
        {"long.png", withDeclaredSize(png, 16385, 1), "the image 'long\\.png' declares 16385 x 1"},
        {"huge.tga", tgaRun, "'huge\\.tga'.*declares 65535 x 65535 pixels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeFile(c.name, c.bytes);
        // A gigabyte more of memory is far more than the refusal needs and
        // less than any of these pictures would take. AddressSanitizer maps
        // terabytes of shadow memory at start-up, so a sanitized build cannot
        // live under such a limit: there the refusal itself is checked.
        auto loadWithLittleMemory = [&] {
            if (!testsupport::gameSanitized()) {
                // The limit is set inside the death-test child, so the test process itself keeps
                // its memory. It caps the data segment at 1 GiB.
                rlimit limit{rlim_t(1) << 30, rlim_t(1) << 30};
                setrlimit(RLIMIT_DATA, &limit);
            }
            load(c.name);
        };
        EXPECT_EXIT(loadWithLittleMemory(),
            ::testing::ExitedWithCode(1), c.message);
    }
}

TEST(PngImages, TheLargestSidesAreAccepted) {
    // 16384 is the largest accepted side. Since 16384 and 2 are already powers of two, the picture
    // is not stretched.
    writePng("wide.png", 16384, 2, PNG_COLOR_TYPE_RGB, 8, Bytes(16384 * 2 * 3, 90));
    Loaded img = load("wide.png");
    EXPECT_EQ(img.width, 16384);
    EXPECT_EQ(img.height, 2);
    // The last byte of the 16384 × 2 × 3 buffer shows the whole picture was decoded.
    EXPECT_EQ(img.pixels[16384 * 2 * 3 - 1], 90);
}
