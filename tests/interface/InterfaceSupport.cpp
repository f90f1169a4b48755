/*
 * Registers one global gtest environment at static initialisation, which gives all interface tests
 * a single 320 x 240 window. It also provides helpers that write PNG files and put GL into a plain
 * 2D state. Tests that draw call prepare2DDrawing first, because it sizes the 2D space to that
 * window and clears it before pixels are read back.
 */
#include "InterfaceSupport.h"

#include "DeviceManager.h"
#include "GLManager.h"
#include "ImageFiles.h"
#include "Scene2D.h"
#include "SpriteManager.h"
#include "TestSupport.h"

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>

namespace {

::testing::Environment* const interfaceEnvironment = ::testing::AddGlobalTestEnvironment(
    new testsupport::WindowEnvironment("blockscape-interface-test", 320, 240));

}  // namespace

void writeTestPng(const std::string& path, int width, int height, int channels,
                  const std::vector<unsigned char>& pixels) {
    // Any channel count other than 4 is written as RGB, 8 bits per channel.
    writePng(path, width, height, channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, 8,
             pixels);
}

void writeFlatPng(const std::string& path, int width, int height) {
    writeTestPng(path, width, height, 4, std::vector<unsigned char>(size_t(width) * height * 4, 255));
}

void prepare2DDrawing() {
    Scene2D* s = GLManager::scene2D;
    // These sizes match the 320 x 240 window the environment opens. The sprite test reads pixels
    // back at row 240 - 1 - y.
    s->windowSize = Int2(320, 240);
    s->spaceSize = Int2(320, 240);
    glViewport(0, 0, 320, 240);
    s->apply();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_FOG);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColor4f(1, 1, 1, 1);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
