// The engine's bitmap font: the 94 characters "!" to "~" side by side in one
// strip, white with a soft dark shadow. The engine cuts glyphs apart at fully
// transparent columns, so every glyph must be one unbroken run of inked
// columns followed by transparent ones; gaps inside a glyph (the two ticks of
// a double quote) are bridged by a nearly invisible pixel of alpha 1.
// The strip has power-of-two sides so loading never rescales (and smears) it.
#include <algorithm>
#include <string>
#include <vector>

#include "Assets.h"
#include "Canvas.h"
#include "TextRenderer.h"

namespace assets {
namespace {

const int kHeight = 32;
const int kGap = 4;          // transparent columns after each glyph
const float kShadow = 0.55f; // opacity of the shadow one pixel down-right
const char* const kWidestLine = "Engine made by Tolvaren, version 0.24";
const int kWidestLineLimit = 560;

struct Glyph {
    int width = 0, height = 0, left = 0, top = 0;
    std::vector<unsigned char> alpha;
};

Glyph renderGlyph(FT_Face face, char c) {
    FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT);
    FT_GlyphSlot g = face->glyph;
    Glyph out;
    out.width = int(g->bitmap.width);
    out.height = int(g->bitmap.rows);
    out.left = g->bitmap_left;
    out.top = g->bitmap_top;
    out.alpha.resize(size_t(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.alpha[size_t(y) * out.width + x] = g->bitmap.buffer[y * g->bitmap.pitch + x];
    return out;
}

}  // namespace

void makeFont(const std::string& dir, const std::string& fonts) {
    TextRenderer text(fonts + "DejaVuSansCondensed-Bold.ttf");
    FT_Face face = text.face();

    // Largest size whose tallest glyph plus shadow fits the strip height and
    // whose text is not too wide: the engine sets each glyph's ink 2 columns
    // before the next and a space a quarter of the strip height wide, and a
    // line of its credit text at scale 1 has to fit the 800-pixel window
    // from x = 155.
    int size = 24, top = 0, bottom = 0;
    for (; size > 8; --size) {
        text.setPixelSize(size);
        top = 0;
        bottom = 0;
        int ink[128] = {};
        for (char c = '!'; c <= '~'; ++c) {
            Glyph g = renderGlyph(face, c);
            top = std::max(top, g.top);
            bottom = std::max(bottom, g.height - g.top);
            ink[int(c)] = g.width + 1;  // with its shadow column
        }
        int lineWidth = 0;
        for (char c : std::string(kWidestLine)) lineWidth += c == ' ' ? kHeight / 4 : ink[int(c)] + 2;
        if (top + bottom + 1 <= kHeight - 2 && lineWidth <= kWidestLineLimit) break;
    }
    int baseline = 1 + top + (kHeight - 2 - (top + bottom + 1)) / 2;

    // Each glyph is composed in its own cell (white ink over the shadow).
    std::vector<std::vector<float>> cellAlpha, cellWhite;
    std::vector<int> cellWidth;
    int total = 2;
    for (char c = '!'; c <= '~'; ++c) {
        Glyph g = renderGlyph(face, c);
        int w = g.width + 1;
        std::vector<float> a(size_t(w) * kHeight, 0.0f), white(a.size(), 0.0f);
        for (int y = 0; y < g.height; ++y) {
            for (int x = 0; x < g.width; ++x) {
                float ink = g.alpha[size_t(y) * g.width + x] / 255.0f;
                int sy = baseline - g.top + y + 1, sx = x + 1;
                if (sy >= 0 && sy < kHeight) {
                    float& d = a[size_t(sy) * w + sx];
                    d = std::max(d, ink * kShadow);
                }
            }
        }
        for (int y = 0; y < g.height; ++y) {
            for (int x = 0; x < g.width; ++x) {
                float ink = g.alpha[size_t(y) * g.width + x] / 255.0f;
                int iy = baseline - g.top + y;
                if (iy < 0 || iy >= kHeight) continue;
                size_t i = size_t(iy) * w + x;
                float under = a[i];
                float outA = ink + under * (1 - ink);
                a[i] = outA;
                white[i] = outA > 0 ? ink / outA : 0;
            }
        }
        cellAlpha.push_back(a);
        cellWhite.push_back(white);
        cellWidth.push_back(w);
        total += w + kGap;
    }
    int stripWidth = 2;
    while (stripWidth < total) stripWidth *= 2;

    std::vector<unsigned char> strip(size_t(stripWidth) * kHeight * 4, 0);
    int pen = 2;
    for (size_t gi = 0; gi < cellAlpha.size(); ++gi) {
        int w = cellWidth[gi];
        std::vector<int> columnInk(w, 0);
        std::vector<unsigned char> bytes(size_t(w) * kHeight * 2, 0);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < w; ++x) {
                size_t i = size_t(y) * w + x;
                unsigned char alpha = static_cast<unsigned char>(cellAlpha[gi][i] * 255.0f + 0.5f);
                bytes[2 * i] = static_cast<unsigned char>(cellWhite[gi][i] * 255.0f + 0.5f);
                bytes[2 * i + 1] = alpha;
                if (alpha) columnInk[x] = 1;
            }
        int first = 0, last = w - 1;
        while (first < w && !columnInk[first]) ++first;
        while (last > first && !columnInk[last]) --last;
        for (int x = first; x <= last; ++x) {
            if (columnInk[x]) continue;
            // Bridge an empty column inside the glyph: alpha 1 on the middle row.
            size_t i = size_t(baseline - top / 2) * w + x;
            bytes[2 * i + 1] = 1;
        }
        for (int y = 0; y < kHeight; ++y)
            for (int x = first; x <= last; ++x) {
                size_t i = size_t(y) * w + x;
                unsigned char* o = &strip[(size_t(y) * stripWidth + pen + (x - first)) * 4];
                o[0] = o[1] = o[2] = bytes[2 * i];
                o[3] = bytes[2 * i + 1];
            }
        pen += (last - first + 1) + kGap;
    }
    writePng(dir + "default_font.png", stripWidth, kHeight, 4, strip);
}

}  // namespace assets
