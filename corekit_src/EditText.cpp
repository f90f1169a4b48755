/*
 * Draws a one-line entry and edits its text from key codes. draw renders the text and also
 * advances the caret blink from elapsedMilliseconds; onKey clamps the caret, applies the editing
 * keys, and inserts characters within the font, digit and length limits.
 */
#include "EditText.h"

#include "DeviceManager.h"
#include "FailCheck.h"
#include "Font.h"
#include "FrameClock.h"
#include "Scene2D.h"

EditText::EditText(int parX, int parY, Font* parFont) : x(parX), y(parY), font(parFont) {
    CK_CHECK(deviceManager);
}

void EditText::draw(float scale) {
    if (!password) {
        if (font != nullptr)
            font->drawText(scale, scale, text, x, y);
        else
            GLManager::scene2D->drawBitmapText(text, x, y);
    } else if (font != nullptr) {
        Int2 pen(x, y);
        for (size_t i = 0; i < text.size(); ++i) pen = font->drawText(scale, scale, "*", pen.x(), pen.y());
    }
    if (!active) return;
    const int32_t t = elapsedMilliseconds();
    // The caret toggles once more than 500 ms have passed since the last toggle, and at most once
    // per draw call.
    if (lastBlink + 500 < t) {
        lastBlink = t;
        caretVisible = !caretVisible;
    }
    if (!caretVisible) return;
    if (font == nullptr) {
        // Without a font each character is taken as 8 pixels wide, and the bar is drawn 3 pixels
        // left of the caret position.
        GLManager::scene2D->drawBitmapText("|", x + caret * 8 - 3, y);
    } else {
        const int w = password ? caret * font->textWidth(-1, "*", scale)
                               : font->textWidth(caret, text, scale);
        font->drawText(scale, scale, "|", x + w - 3, y);
    }
}

void EditText::onKey(int k) {
    if (!active) return;
    const int32_t length = static_cast<int32_t>(text.size());
    // The fields are public, so the caret is clamped into 0..length before any key uses it.
    if (caret > length) caret = length;
    if (caret < 0) caret = 0;
    switch (k) {
    case 8:
        if (caret > 0) {
            text.erase(size_t(caret - 1), 1);
            caret -= 1;
        }
        return;
    case 11:
        caret = 0;
        return;
    case 28:
        if (caret < length) caret += 1;
        return;
    case 29:
        if (caret > 0) caret -= 1;
        return;
    case 127:
        if (caret < length) text.erase(size_t(caret), 1);
        return;
    default:
        break;
    }
    // The editing keys above work without a font, but nothing is inserted unless the font has a
    // glyph for the code.
    if (font == nullptr || !font->hasGlyph(k)) return;
    if (digitsOnly && (k < '0' || k > '9')) return;
    if (maxLength == -1 || length < maxLength) {
        text.insert(size_t(caret), 1, static_cast<char>(k));
        caret += 1;
    }
}
