// Draws text into a Canvas with FreeType: one face at a chosen pixel size,
// anti-aliased glyph coverage, kerning, measuring, and a soft shadow option.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

#include "Canvas.h"

namespace assets {

class TextRenderer {
public:
    explicit TextRenderer(const std::string& fontFile);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    void setPixelSize(int size);
    FT_Face face() const { return ftFace; }

    // Advance width of a one-line text, in pixels.
    float width(const std::string& text);
    // Height above the baseline of capital letters, in pixels.
    float capHeight();

    // Draws one line with its baseline at y, starting at x.
    void draw(Canvas& canvas, const std::string& text, float x, float baseline, const RGBA& colour);
    // Text over a blurred dark shadow offset by (dx, dy).
    void drawWithShadow(Canvas& canvas, const std::string& text, float x, float baseline,
                        const RGBA& colour, float shadowAlpha, int dx = 1, int dy = 2, int blur = 1);
    // The same, centred horizontally on cx and vertically (capitals) on cy.
    void drawCentredWithShadow(Canvas& canvas, const std::string& text, float cx, float cy,
                               const RGBA& colour, float shadowAlpha);

private:
    FT_Library library = nullptr;
    FT_Face ftFace = nullptr;
};

}  // namespace assets
