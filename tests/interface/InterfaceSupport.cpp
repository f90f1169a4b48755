#include "InterfaceSupport.h"

#include "DeviceManager.h"
#include "GLManager.h"
#include "Scene2D.h"
#include "SpriteManager.h"
#include "TestSupport.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

::testing::Environment* const interfaceEnvironment = ::testing::AddGlobalTestEnvironment(
    new testsupport::WindowEnvironment("blockscape-interface-test", 320, 240));

}  // namespace

void writeTestPng(const std::string& path, int width, int height, int channels,
                  const std::vector<unsigned char>& pixels) {
    FILE* fp = std::fopen(path.c_str(), "wb");
    ASSERT_NE(fp, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        std::fclose(fp);
        FAIL() << "libpng could not write " << path;
    }
    png_init_io(png, fp);
    png_set_IHDR(png, info, width, height, 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(pixels.data() + size_t(y) * width * channels));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(fp);
}

void writeFlatPng(const std::string& path, int width, int height) {
    writeTestPng(path, width, height, 4, std::vector<unsigned char>(size_t(width) * height * 4, 255));
}

void prepare2DDrawing() {
    Scene2D* s = GLManager::scene2D;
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
