/*
 * Loads a font strip image, finds each glyph's columns by scanning for transparent gaps, then
 * draws, measures, wraps and shortens text with those cells. The constructor fills glyphStart and
 * glyphWidth through measureGlyphs before the pixel copy is released. advance turns a cell into a
 * pen step for both drawText and textWidth, so drawn and measured widths agree. wrapText and
 * shortenText are built on textWidth.
 */
#include "Font.h"

#include "DeviceManager.h"
#include "FailCheck.h"
#include "Image.h"
#include "Saturate.h"
#include "Scene2D.h"

#include <cstring>

Font::Font(const std::string& parFilename) : owner(deviceManager) {
    image = new Image(deviceManager, parFilename, false);
    CK_CHECK(image->getIsAlpha());
    // -1 marks a character without a glyph; advance, drawText and hasGlyph test for it.
    for (int i = 0; i < 256; ++i) glyphStart[i] = glyphWidth[i] = -1;
    imageWidth = image->width;
    imageHeight = image->height;
    // Example: a 32-pixel-high image gives spaces 8 pixels wide; an image 1 to 3 pixels high still
    // gets 1.
    spaceWidth = imageHeight / 4 > 0 ? imageHeight / 4 : 1;
    textureId = image->textureId;
    measureGlyphs(image->data.get(), imageWidth, imageHeight, glyphStart, glyphWidth);
    image->releaseData();
}

Font::~Font() { delete image; }

void Font::measureGlyphs(const unsigned char* rgba, int width, int height,
                         int32_t* parGlyphStart, int32_t* parGlyphWidth) {
    auto hasInk = [&](int column) {
        for (int row = 0; row < height; ++row)
            if (rgba[(size_t(row) * width + column) * 4 + 3] != 0) return true;
        return false;
    };
    int k = 0;
    // Scans columns until one with (or without) ink has been scanned; false
    // when the image ends first.
    auto scanUntil = [&](bool ink) {
        while (k < width) {
            const bool found = hasInk(k) == ink;
            ++k;
            if (found) return true;
        }
        return false;
    };
    if (!scanUntil(true)) return;
    for (int c = 33; c <= 126; ++c) {
        // k is one past the first ink column, so the cell starts one column before the ink.
        parGlyphStart[c] = k - 2;
        // A glyph touching the right edge ends there, as if an empty column
        // followed it.
        if (!scanUntil(false)) k = width + 1;
        // Example: ink in columns 5 to 7 leaves k at 9 after the empty column 8, so start is 4 and
        // width is 9 - 4 + 2 = 7: the ink plus CELL_MARGINS.
        parGlyphWidth[c] = k - parGlyphStart[c] + 2;
        if (!scanUntil(true)) return;  // fewer glyphs: the rest have none
    }
}

int64_t Font::advance(unsigned char c, float scale) const {
    if (c == ' ') return saturateFloatToInt32(scale * spaceWidth);
    if (glyphStart[c] == -1) return 0;
    // For the example cell of width 7 the pen moves 7 - 4 + 2 = 5 columns: three of ink plus
    // GLYPH_GAP.
    return saturateFloatToInt32(scale * (glyphWidth[c] - CELL_MARGINS + GLYPH_GAP));
}

Int2 Font::drawText(float sx, float sy, const char* text, int x, int y) {
    CK_CHECK(text != NULL);
    // The pen moves in 64 bits: a long text, or one that starts near the
    // end of the 32-bit range, runs off the screen instead of wrapping
    // around onto it.
    const int64_t lineStep = saturateFloatToInt32(imageHeight * sy);
    const int glyphHeight = saturateFloatToInt32(imageHeight * sy);
    int64_t px = x, py = y;
    for (const char* p = text; *p != '\0'; ++p) {
        const unsigned char b = static_cast<unsigned char>(*p);
        if (b == '\n') {
            px = x;
            py += lineStep;
            continue;
        }
        // Spaces and missing glyphs draw nothing but still move the pen. The texture's u runs over
        // the cell's columns and v over the full image height.
        if (b != ' ' && glyphStart[b] != -1)
            GLManager::scene2D->drawTexturedRect(
                textureId, saturateToInt32(px), saturateToInt32(py),
                saturateFloatToInt32(glyphWidth[b] * sx), glyphHeight,
                float(glyphStart[b]) / float(imageWidth), 0.0f,
                float(glyphStart[b] + glyphWidth[b]) / float(imageWidth), 1.0f);
        px += advance(b, sx);
    }
    return Int2(saturateToInt32(px), saturateToInt32(py));
}

int Font::textWidth(int count, const char* text, float scale) const {
    if (text == nullptr) return 0;
    const size_t length = std::strlen(text);
    const size_t n = count < 0 || size_t(count) > length ? length : size_t(count);
    int64_t w = 0, m = 0;
    for (size_t i = 0; i < n; ++i) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b == '\n') {
            // Each line break closes a line, and the widest line is returned, the last one
            // included; "ab\nc" measures as the wider of "ab" and "c".
            if (w > m) m = w;
            w = 0;
        } else {
            w += advance(b, scale);
        }
    }
    return saturateToInt32(w > m ? w : m);
}

bool Font::hasGlyph(int c) const {
    if (c == ' ' || c == '\n') return true;
    return c >= 0 && c < 256 && glyphStart[c] != -1;
}

std::string Font::wrapText(const std::string& text, float scale, int maxWidth) const {
    std::string out;
    size_t lineStart = 0;  // in out
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\n' || text[i] == ' ') {
            out += text[i];
            if (text[i] == '\n') lineStart = out.size();
            ++i;
            continue;
        }
        size_t end = text.find_first_of(" \n", i);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(i, end - i);
        const std::string line = out.substr(lineStart) + word;
        const bool wordsBefore = out.find_first_not_of(' ', lineStart) != std::string::npos;
        // A break needs a word already on the line and a space just before this word, so a word
        // too wide on its own stays where it is.
        if (textWidth(-1, line, scale) > maxWidth && wordsBefore && out.back() == ' ') {
            // Break at the spaces before the word.
            while (out.size() > lineStart && out.back() == ' ') out.pop_back();
            out += '\n';
            lineStart = out.size();
        }
        out += word;
        i = end;
    }
    return out;
}

std::string Font::shortenText(const std::string& text, float scale, int maxWidth) const {
    if (textWidth(-1, text, scale) <= maxWidth) return text;
    std::string kept = text;
    while (!kept.empty() && textWidth(-1, kept + "...", scale) > maxWidth) kept.pop_back();
    while (!kept.empty() && kept.back() == ' ') kept.pop_back();
    return kept + "...";
}
