// Pictures in the tests: the test window's picture read back from OpenGL,
// two pictures compared pixel by pixel, and pictures kept as artefacts under
// the build folder (test-artefacts/) for a reader of the test log.
// Relies on OpenGL (a current context for the window), the 3D scene of
// GLManager and libpng.
#pragma once

#include "BasicVector.h"
#include "ImageFiles.h"

#include <string>

namespace testsupport {

// Places the 3D scene's camera at eye, turned to angles (degrees), clears
// the window to a sky blue (51, 76, 229) and sets the view up: ready for the
// world to be drawn.
void beginWorldView(const Vector3f& eye, const Vector3f& angles);

// Waits for the drawing to end and reads the window's width x height
// picture: RGB rows from the top.
Bytes readWindowPicture(int width, int height);

// How many pixels of two pictures of the same size differ by more than
// tolerance in a channel.
int differingPixels(const Bytes& a, const Bytes& b, int tolerance = 24);

// Copies a picture file into test-artefacts/ under name.
void keepPicture(const std::string& png, const std::string& name);
// Writes RGB rows from the top into test-artefacts/ as the PNG name.
void keepPicture(const Bytes& rgb, int width, int height, const std::string& name);

}  // namespace testsupport
