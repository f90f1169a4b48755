// Decoding speed of the image readers that need no OpenGL context (TGA raw
// and run-length, PNG) and of cutting the font's glyphs out of a strip.
#include "Font.h"
#include "ImageLoader.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const int kSide = 512;

// A picture with flat runs (like the game's textures): 8-pixel stripes.
std::vector<unsigned char> stripes(int bpp) {
    std::vector<unsigned char> p(size_t(kSide) * kSide * bpp);
    // Channel k of pixel i is (i / 8) * (k + 3) cut to a byte, so each run of eight pixels shares
    // one colour: pixels 0 to 7 are all 0, and pixels 8 to 15 are 3, 4, 5, 6.
    for (size_t i = 0; i < size_t(kSide) * kSide; ++i)
        for (int k = 0; k < bpp; ++k) p[i * bpp + k] = static_cast<unsigned char>((i / 8) * (k + 3));
    return p;
}

std::string tga(bool runLength) {
    // The 18-byte header is left zero apart from the fields set below, so there is no image ID and
    // no colour map.
    std::string f(18, '\0');
    // Byte 2 is the image type: 10 is run-length true colour and 2 is uncompressed true colour.
    f[2] = runLength ? 10 : 2;
    // Width and height are stored low byte first, so 512 becomes 0x00 then 0x02.
    f[12] = char(kSide & 0xFF);
    f[13] = char(kSide >> 8);
    f[14] = char(kSide & 0xFF);
    f[15] = char(kSide >> 8);
    f[16] = 32;
    const std::vector<unsigned char> p = stripes(4);
    if (!runLength) {
        f.append(p.begin(), p.end());
        return f;
    }
    // Each packet header 0x80 | 7 repeats the one pixel after it 8 times, which matches the
    // stripes: 512 * 512 / 8 gives 32768 packets of 5 bytes.
    for (size_t i = 0; i < p.size(); i += 8 * 4) {
        f.push_back(char(0x80 | 7));
        f.append(p.begin() + i, p.begin() + i + 4);
    }
    return f;
}

// The readers take a FILE*, so the bytes go into a temporary file. The write leaves the file
// position at the end, so each use must rewind first.
FILE* memoryFile(const std::string& bytes) {
    FILE* fp = tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), fp);
    return fp;
}

void BM_TgaRaw(benchmark::State& state) {
    FILE* fp = memoryFile(tga(false));
    for (auto _ : state) {
        std::rewind(fp);
        TGAImage img;
        std::string error;
        benchmark::DoNotOptimize(readTGA(fp, img, error, false));
    }
    std::fclose(fp);
    // Items are pixels, 262144 per decode.
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_TgaRaw);

void BM_TgaRunLength(benchmark::State& state) {
    FILE* fp = memoryFile(tga(true));
    for (auto _ : state) {
        std::rewind(fp);
        TGAImage img;
        std::string error;
        benchmark::DoNotOptimize(readTGA(fp, img, error, false));
    }
    std::fclose(fp);
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_TgaRunLength);

void BM_PngRgba(benchmark::State& state) {
    FILE* fp = tmpfile();
    // The PNG is encoded once, outside the timing, as 8-bit RGBA rows of 2048 bytes.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, fp);
    png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<unsigned char> p = stripes(4);
    for (int y = 0; y < kSide; ++y) png_write_row(png, p.data() + size_t(y) * kSide * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    for (auto _ : state) {
        std::rewind(fp);
        int32_t w, h;
        bool alpha;
        benchmark::DoNotOptimize(read_png_file(fp, w, h, alpha, false));
    }
    std::fclose(fp);
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_PngRgba);

void BM_FontGlyphMeasuring(benchmark::State& state) {
    // 94 glyphs of 6 inked columns and 4 empty ones in a 1024 x 32 strip.
    const int w = 1024, h = 32;
    std::vector<unsigned char> strip(size_t(w) * h * 4, 0);
    // Only the alpha of the bottom row is set. Glyph g covers columns 2 + g * 10 to 7 + g * 10, so
    // the last one ends at column 937.
    for (int g = 0; g < 94; ++g)
        for (int x = 0; x < 6; ++x) strip[(size_t(h - 1) * w + 2 + g * 10 + x) * 4 + 3] = 255;
    int32_t start[256], width[256];
    for (auto _ : state) {
        Font::measureGlyphs(strip.data(), w, h, start, width);
        // Reading one result entry keeps the measuring from being optimised away.
        benchmark::DoNotOptimize(width[126]);
    }
}
BENCHMARK(BM_FontGlyphMeasuring);

}  // namespace
