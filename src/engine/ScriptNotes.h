// The game's own words over the picture about its script: a short note at
// the bottom ("Script reloaded", "Screenshot saved: ...") that fades after
// a moment, and the red box naming a live script's error, shown for as long
// as the script has failed. Drawn in 2D after the menus.
// Relies on the font, Scene2D and the frame clock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Font;

class ScriptNotes {
public:
    // Shows text at the bottom for a moment.
    void show(const std::string& text);
    // Draws the note while it lasts, and the error box when failure (the
    // script's error) is not empty.
    void draw(Font& font, const std::string& failure);

    // The text broken into lines no wider than width pixels as the font
    // draws them: at spaces, at line breaks, and inside a word too wide.
    static std::vector<std::string> wrap(const Font& font, const std::string& text, int width);

private:
    std::string noteText;
    int64_t noteUntilMillis = 0;
};
