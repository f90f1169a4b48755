#include "Font.h"

#include "DeviceManager.h"
#include "FailCheck.h"
#include "Image.h"
#include "Scene2D.h"

#include <cstring>

Font::Font(const std::string& parFilename) : owner(deviceManager) {
    image = new Image(deviceManager, parFilename, false);
    CK_CHECK(image->getIsAlpha());
    for (int i = 0; i < 256; ++i) glyphStart[i] = glyphWidth[i] = -1;
    spaceWidth = 16;
    imageWidth = image->width;
    imageHeight = image->height;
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
        parGlyphStart[c] = k - 2;
        // A glyph touching the right edge ends there, as if an empty column
        // followed it.
        if (!scanUntil(false)) k = width + 1;
        parGlyphWidth[c] = k - parGlyphStart[c] + 2;
        if (!scanUntil(true)) return;  // fewer glyphs: the rest have none
    }
}

Int2 Font::drawText(float sx, float sy, const char* text, int x, int y) {
    CK_CHECK(text != NULL);
    int px = x, py = y;
    for (const char* p = text; *p != '\0'; ++p) {
        const unsigned char b = static_cast<unsigned char>(*p);
        if (b == ' ') {
            px += static_cast<int>(sx * spaceWidth);
        } else if (b == '\n') {
            px = x;
            py += static_cast<int>(imageHeight * sy);
        } else if (glyphStart[b] != -1) {
            GLManager::scene2D->drawTexturedRect(
                textureId, px, py, static_cast<int>(glyphWidth[b] * sx),
                static_cast<int>(imageHeight * sy), float(glyphStart[b]) / float(imageWidth), 0.0f,
                float(glyphStart[b] + glyphWidth[b]) / float(imageWidth), 1.0f);
            px += static_cast<int>(sx * glyphWidth[b]);
        }
    }
    return Int2(px, py);
}

int Font::textWidth(int count, const char* text, float scale) const {
    if (text == nullptr) return 0;
    const int length = static_cast<int>(std::strlen(text));
    if (count < 0 || count > length) count = length;
    int w = 0, m = 0;
    for (int i = 0; i < count; ++i) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b == ' ') {
            w += static_cast<int>(scale * 16);
        } else if (b == '\n') {
            if (w > m) m = w;
            w = 0;
        } else if (glyphStart[b] != -1) {
            w += static_cast<int>(scale * glyphWidth[b]);
        }
    }
    return w > m ? w : m;
}

bool Font::hasGlyph(int c) const {
    if (c == ' ' || c == '\n') return true;
    return c >= 0 && c < 256 && glyphStart[c] != -1;
}
