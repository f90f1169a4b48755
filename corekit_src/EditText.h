// A one-line text entry with a blinking caret, drawn with the engine's Font
// (or, without one, the GLUT bitmap font, into which nothing can be typed).
// Fed with typed key codes by its owner (the editor's dialogs).
// Relies on Font, Scene2D, the frame clock and the device manager.
#pragma once

#include <cstdint>
#include <string>

class Font;

class EditText {
public:
    EditText(int parX, int parY, Font* parFont);

    // Draws the text (or one "*" per character for a password) and, when
    // active, the caret, which toggles every 500 ms.
    void draw(float scale);
    // Handles one typed key: 8 backspace, 11 home, 28 right, 29 left,
    // 127 delete; other keys insert a character the font can draw.
    void onKey(int k);

    std::string text;
    int32_t caret = 0;
    int32_t x = 0;
    int32_t y = 0;
    bool active = true;
    int32_t maxLength = 255;  // -1: no limit
    int32_t lastBlink = 0;
    bool caretVisible = false;
    Font* font = nullptr;
    bool password = false;
    bool digitsOnly = false;
};
