// Pictures of the window: the frame just drawn (the back buffer, before
// the buffer swap) read from OpenGL and written as an RGB PNG file with
// libpng, and the time-stamped file name the game gives them.
// Relies on the current GL window (GLManager's window size), libpng and the
// platform's safe file replacement.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Encodes width x height RGB pixels (rows from the top, 3 bytes a pixel)
// as PNG bytes; false when libpng refuses.
bool encodePng(const std::vector<unsigned char>& rgb, int width, int height,
               std::vector<unsigned char>& png);

// Writes the back buffer of the current window to path as PNG. False with
// the reason in problem.
bool saveWindowPicture(const std::string& path, std::string& problem);

// "blockscape-YYYYMMDD-HHMMSS.png" for local time fields.
std::string screenshotFileName(int year, int month, int day, int hour, int minute, int second);
