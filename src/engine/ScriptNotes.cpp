/*
 * ScriptNotes holds one timed note, its text and a deadline on the frame clock, which show sets
 * and draw reads each frame. While failure is not empty, draw replaces the note with a fixed
 * message around the error's beginning. It breaks the text with wrap to the 2D width less margins,
 * then fills a translucent box (red at the top for an error, dark near the bottom for a note) and
 * writes the lines in white over it.
 */
#include "engine/ScriptNotes.h"

#include "Font.h"
#include "FrameClock.h"
#include "GLManager.h"
#include "Scene2D.h"

#include <GL/glew.h>

// How long a note stays, in milliseconds of the frame clock.
static const int64_t kNoteMillis = 2500;

void ScriptNotes::show(const std::string& text) {
    noteText = text;
    // The deadline is now plus 2500 ms; draw shows the note only while the clock is below it.
    noteUntilMillis = static_cast<int64_t>(elapsedMilliseconds()) + kNoteMillis;
}

std::vector<std::string> ScriptNotes::wrap(const Font& font, const std::string& text, int width) {
    std::vector<std::string> lines;
    auto fits = [&](const std::string& line) { return font.textWidth(-1, line, 1.f) <= width; };
    size_t start = 0;
    // Using <= makes text ending in '\n' give a last empty line, and empty text gives one empty
    // line.
    while (start <= text.size()) {
        const size_t newline = text.find('\n', start);
        const std::string paragraph =
            text.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
        std::string line;
        for (size_t i = 0; i < paragraph.size();) {
            // Words split at single spaces, so two spaces in a row give an empty word.
            const size_t space = paragraph.find(' ', i);
            const std::string word = paragraph.substr(i, space == std::string::npos ? std::string::npos : space - i);
            const std::string longer = line.empty() ? word : line + " " + word;
            if (fits(longer)) {
                line = longer;
            } else if (!line.empty()) {
                lines.push_back(line);
                line = word;
            } else {
                line = word;
            }
            // A line still too wide is cut at the longest prefix that fits, but never shorter than
            // one character, so the loop always moves on. With room for 3 characters, "abcdefg"
            // gives "abc", "def", then "g".
            while (!fits(line) && line.size() > 1) {
                size_t cut = line.size() - 1;
                while (cut > 1 && !fits(line.substr(0, cut))) --cut;
                lines.push_back(line.substr(0, cut));
                line = line.substr(cut);
            }
            if (space == std::string::npos) break;
            i = space + 1;
        }
        lines.push_back(line);
        if (newline == std::string::npos) break;
        start = newline + 1;
    }
    return lines;
}

void ScriptNotes::draw(Font& font, const std::string& failure) {
    const bool note = !noteText.empty() && elapsedMilliseconds() < noteUntilMillis;
    if (!note && failure.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    GLManager::scene2D->apply();
    const Int2 space = GLManager::scene2D->spaceSize;
    const int lineHeight = font.lineHeight();
    // 56 is 28 pixels each side: the box runs from 20 to width-20, and text starts 8 further in.
    const int textWidth = space.x() - 56;
    std::string text = noteText;
    if (!failure.empty()) {
        // An error value may be any text the script made: the box shows
        // its beginning (the console line has all of it).
        const size_t shown = 600;
        const std::string beginning =
            failure.size() > shown ? failure.substr(0, shown) + " ..." : failure;
        text = "Script error in world.lua; the game runs on without its script.\n" + beginning +
               "\nMend world.lua and save it (or press F5) to reload it.";
    }
    const std::vector<std::string> lines = wrap(font, text, textWidth);
    // 8 pixels of padding above and below: three 20-pixel lines make a 76-pixel box.
    const int height = lineHeight * static_cast<int>(lines.size()) + 16;
    const int top = !failure.empty() ? 40 : space.y() - height - 40;
    glDisable(GL_TEXTURE_2D);
    if (!failure.empty())
        glColor4ub(120, 0, 0, 200);
    else
        glColor4ub(0, 0, 0, 160);
    GLManager::scene2D->drawRect(Int2(20, top), Int2(space.x() - 20, top + height), true);
    glColor4ub(255, 255, 255, 255);
    for (size_t i = 0; i < lines.size(); ++i)
        font.drawText(1.f, 1.f, lines[i], 28, top + 8 + lineHeight * static_cast<int>(i));
    // glColor4ub changed the GL colour, so the colour GLManager records is set again.
    glColor4ub(GLManager::currentColour.r, GLManager::currentColour.g, GLManager::currentColour.b,
               GLManager::currentColour.a);
}
