/*
 * Draws text through FreeType with one face, whose measurements follow the last size given to
 * setPixelSize. width and draw walk the string the same way: look up each glyph, add the kerning
 * to the previous glyph, then add the advance, all in 26.6 fixed point and so divided by 64.
 * drawWithShadow renders the text in black into a padded layer, blurs it and lays it, offset,
 * under the coloured text. drawCentredWithShadow works out the start x and baseline from width and
 * capHeight.
 */
#include "TextRenderer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace assets {

TextRenderer::TextRenderer(const std::string& fontFile) {
    // If either the library or the face fails to open, the program ends with status 1; because of
    // the short-circuit, no face is opened when the library fails.
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, fontFile.c_str(), 0, &ftFace) != 0) {
        std::fprintf(stderr, "assets: cannot open font %s\n", fontFile.c_str());
        std::exit(1);
    }
}

TextRenderer::~TextRenderer() {
    FT_Done_Face(ftFace);
    FT_Done_FreeType(library);
}

void TextRenderer::setPixelSize(int size) { FT_Set_Pixel_Sizes(ftFace, 0, size); }

float TextRenderer::width(const std::string& text) {
    float pen = 0;
    FT_UInt previous = 0;
    // Each byte is looked up as one character code.
    for (unsigned char c : text) {
        FT_UInt index = FT_Get_Char_Index(ftFace, c);
        if (previous && FT_HAS_KERNING(ftFace)) {
            FT_Vector k;
            FT_Get_Kerning(ftFace, previous, index, FT_KERNING_DEFAULT, &k);
            // A zero previous index marks the first glyph, which gets no kerning; an advance of
            // 640 units gives 10 pixels.
            pen += k.x / 64.0f;
        }
        FT_Load_Glyph(ftFace, index, FT_LOAD_DEFAULT);
        pen += ftFace->glyph->advance.x / 64.0f;
        previous = index;
    }
    return pen;
}

float TextRenderer::capHeight() {
    FT_Load_Char(ftFace, 'H', FT_LOAD_DEFAULT);
    // The bearing of 'H' is the distance from the baseline to the top of a capital.
    return ftFace->glyph->metrics.horiBearingY / 64.0f;
}

void TextRenderer::draw(Canvas& canvas, const std::string& text, float x, float baseline, const RGBA& colour) {
    float pen = x;
    FT_UInt previous = 0;
    for (unsigned char c : text) {
        FT_UInt index = FT_Get_Char_Index(ftFace, c);
        if (previous && FT_HAS_KERNING(ftFace)) {
            FT_Vector k;
            FT_Get_Kerning(ftFace, previous, index, FT_KERNING_DEFAULT, &k);
            pen += k.x / 64.0f;
        }
        FT_Load_Glyph(ftFace, index, FT_LOAD_RENDER);
        FT_GlyphSlot g = ftFace->glyph;
        int ox = int(std::lround(pen)) + g->bitmap_left;
        // bitmap_top counts upward from the baseline, so it is subtracted to get the canvas row of
        // the bitmap's top.
        int oy = int(std::lround(baseline)) - g->bitmap_top;
        for (unsigned row = 0; row < g->bitmap.rows; ++row)
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                // pitch is the byte stride of a bitmap row; coverage 0 to 255 becomes the blend
                // weight.
                unsigned char v = g->bitmap.buffer[row * g->bitmap.pitch + col];
                if (v) canvas.blend(ox + int(col), oy + int(row), colour, v / 255.0f);
            }
        pen += g->advance.x / 64.0f;
        previous = index;
    }
}

void TextRenderer::drawWithShadow(Canvas& canvas, const std::string& text, float x, float baseline,
                                  const RGBA& colour, float shadowAlpha, int dx, int dy, int blur) {
    // The shadow is drawn into its own layer, blurred, then laid under the text.
    int pad = 4 + blur * 2;
    float w = width(text);
    // The layer is padded on every side, and the pad grows with blur, so the blurred edge stays
    // inside the layer.
    int size = int(ftFace->size->metrics.height / 64) + 2 * pad;
    Canvas layer(int(w) + 2 * pad, size);
    // A baseline of pad plus ascender puts the top of the line at pad.
    draw(layer, text, pad, pad + ftFace->size->metrics.ascender / 64.0f, RGBA(0, 0, 0, 1));
    if (blur > 0) layer.blur(blur, 2);
    int lx = int(std::lround(x)) - pad + dx;
    // Baseline minus ascender is the top of the line on the canvas; minus pad gives the layer's
    // corner, plus the shadow offset.
    int ly = int(std::lround(baseline - ftFace->size->metrics.ascender / 64.0f)) - pad + dy;
    canvas.draw(layer, lx, ly, shadowAlpha);
    draw(canvas, text, x, baseline, colour);
}

void TextRenderer::drawCentredWithShadow(Canvas& canvas, const std::string& text, float cx, float cy,
                                         const RGBA& colour, float shadowAlpha) {
    // Width 100 and cx 200 give x = 150; a cap height of 20 and cy 50 give baseline 60, so
    // capitals span 40 to 60.
    drawWithShadow(canvas, text, std::round(cx - width(text) * 0.5f), std::round(cy + capHeight() * 0.5f),
                   colour, shadowAlpha);
}

}  // namespace assets
