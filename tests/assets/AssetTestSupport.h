// Reading the generated game files back for the asset tests: PNG pixels
// through libpng's simplified interface, and whole files as bytes.
#pragma once

#include <string>
#include <vector>

struct Picture {
    int width = 0, height = 0;
    bool colour = false, alpha = false, sixteenBit = false;  // as stored in the file
    std::vector<unsigned char> rgba;                          // always 8-bit RGBA
    const unsigned char* at(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
    int alphaAt(int x, int y) const { return at(x, y)[3]; }
    // Mean of (r + g + b) / 3 over the picture.
    double meanBrightness() const;
};

// The path of a file in the built game folder.
std::string gamePath(const std::string& name);
// Loads a PNG of the game folder; fails the current test when it cannot.
Picture loadPicture(const std::string& name);
