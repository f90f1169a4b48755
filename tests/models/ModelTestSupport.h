// Shared set-up of the model tests: one real window (GL context, sprite
// manager) for the whole program, in a temporary working folder where each
// test writes its OBJ, MTL and texture files.
#pragma once

#include "TestSupport.h"

#include <string>

namespace modeltest {

// The working folder of the test program (current directory).
const testsupport::TempDir& workDir();

// Writes a file relative to the working folder.
void write(const std::string& name, const std::string& text);

// Writes a 2 x 2 uncompressed true-colour TGA picture of one colour.
void writeTga(const std::string& name, unsigned char r, unsigned char g, unsigned char b);

// A one-triangle OBJ file (no material library).
void writeTriangleObj(const std::string& name);

}  // namespace modeltest
