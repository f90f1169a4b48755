// Shared by the 2D interface tests: one real window for the test program
// (in a fresh working folder, with a sprite manager) and a PNG writer.
#pragma once

#include <string>
#include <vector>

// Writes an 8-bit PNG of width x height pixels of 3 (RGB) or 4 (RGBA) bytes.
void writeTestPng(const std::string& path, int width, int height, int channels,
                  const std::vector<unsigned char>& pixels);

// A width x height RGBA picture of one colour.
void writeFlatPng(const std::string& path, int width, int height);

// Sets the 2D space to the window and plain drawing state for read-backs.
void prepare2DDrawing();
