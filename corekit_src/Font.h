// The engine's proportional bitmap font: the 94 printable ASCII characters
// "!" to "~" cut automatically out of one RGBA image ("default_font.png"),
// side by side and separated by fully transparent columns. Draws strings at
// any scale with line breaks (through Scene2D::drawTexturedRect), measures
// them, and wraps or shortens them to a width. Every glyph is as tall
// as the image. Glyphs are set as ordinary text: each is followed by a gap
// of GLYPH_GAP columns after its ink, and a space is a quarter of the line
// height wide.
// Relies on Image, Scene2D and the device manager's render state.
#pragma once

#include "BasicVector.h"
#include "Image.h"

#include <cstdint>
#include <string>

class DeviceManager;

class Font {
public:
    // Loads the font image (must have alpha) and measures the glyphs; the
    // pixel copy is released afterwards, the texture stays.
    explicit Font(const std::string& parFilename = "default_font.png");
    // Deletes the image if it has not been released already.
    ~Font();

    // Releases the font image ("Freeing image" line, texture deleted) ahead
    // of the font itself, as the engine does at shutdown.
    void releaseImage() {
        delete image;
        image = nullptr;
    }

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Draws text with its top-left at (x, y); returns the pen position
    // after the last character.
    Int2 drawText(float sx, float sy, const char* text, int x, int y);
    Int2 drawText(float sx, float sy, const std::string& text, int x, int y) {
        return drawText(sx, sy, text.c_str(), x, y);
    }
    // Width of the widest line among the first count bytes (-1: all).
    int textWidth(int count, const char* text, float scale) const;
    int textWidth(int count, const std::string& text, float scale) const {
        return textWidth(count, text.c_str(), scale);
    }
    // The text with its spaces turned into line breaks where a line would
    // grow wider than maxWidth at scale; a word wider than that on its own
    // keeps a line to itself. Existing line breaks stay.
    std::string wrapText(const std::string& text, float scale, int maxWidth) const;
    // The one-line text cut short with "..." so that it fits maxWidth at
    // scale; the text itself when it fits.
    std::string shortenText(const std::string& text, float scale, int maxWidth) const;
    // True for space, line break and characters with a glyph.
    bool hasGlyph(int c) const;
    // Height of one line: the height of the font image.
    int lineHeight() const { return imageHeight; }

    // Cuts the glyph cells out of RGBA pixels (width x height). A strip with
    // fewer than 94 glyphs leaves the missing characters without a glyph.
    static void measureGlyphs(const unsigned char* rgba, int width, int height,
                              int32_t* parGlyphStart, int32_t* parGlyphWidth);

    // Columns between the ink of one glyph and the next.
    static constexpr int GLYPH_GAP = 2;
    // A glyph's cell holds one column before its ink and three after it.
    static constexpr int CELL_MARGINS = 4;

    Image* image = nullptr;
    int32_t glyphStart[256];
    int32_t glyphWidth[256];
    int32_t spaceWidth = 16;
    DeviceManager* owner = nullptr;

private:
    // How far the pen moves after the character at scale (0 without a glyph).
    int64_t advance(unsigned char c, float scale) const;

    int imageWidth = 0;
    int imageHeight = 0;
    unsigned int textureId = 0;
};
