/*
 * Helpers for picture tests in the running test window, using the scene and camera of
 * GLManager::scene3D and a current OpenGL context. beginWorldView places the camera and clears the
 * window before a test draws. readWindowPicture reads back what was drawn, and differingPixels
 * counts how two such readings differ. keepPicture stores pictures as PNG artefacts.
 */
#include "Pictures.h"

#include "Camera.h"
#include "GLManager.h"
#include "Scene3D.h"
#include "TestSupport.h"

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace testsupport {

void beginWorldView(const Vector3f& eye, const Vector3f& angles) {
    Scene3D* scene = GLManager::scene3D;
    scene->camera->position = eye;
    scene->camera->setRotation(angles);
    glClearColor(0.2f, 0.3f, 0.9f, 1.f);
    // The window is cleared before setupView so each picture starts from the sky colour and an
    // empty depth buffer.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene->setupView();
}

Bytes readWindowPicture(int width, int height) {
    // glFinish makes every pending draw complete before the pixels are read.
    glFinish();
    const size_t row = size_t(width) * 3;
    Bytes pixels(row * size_t(height)), rows(pixels.size());
    // With alignment 1 the rows are exactly width x 3 bytes; the default of 4 would pad a width of
    // 5 from 15 to 16 bytes and break the row arithmetic below.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // Rows bottom-up in GL; top-down in the picture.
    for (int y = 0; y < height; ++y)
        std::copy(pixels.begin() + ptrdiff_t(row * size_t(y)),
                  pixels.begin() + ptrdiff_t(row * size_t(y + 1)),
                  rows.begin() + ptrdiff_t(row * size_t(height - 1 - y)));
    return rows;
}

int differingPixels(const Bytes& a, const Bytes& b, int tolerance) {
    int n = 0;
    // Only pixels that both pictures hold are compared, and a trailing partial pixel is ignored.
    for (size_t p = 0; p + 2 < a.size() && p + 2 < b.size(); p += 3) {
        int d = 0;
        for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a[p + c]) - int(b[p + c])));
        // A pixel counts once when its largest channel difference exceeds tolerance: (10,40,0)
        // against (10,10,0) differs by 30, above the default 24.
        n += d > tolerance;
    }
    return n;
}

void keepPicture(const std::string& png, const std::string& name) {
    std::error_code ec;
    // An error from creating the folder is overwritten by copy_file's result, so only copy
    // failures are reported.
    std::filesystem::create_directories(testsupport::artefactDir(), ec);
    std::filesystem::copy_file(png, testsupport::artefactDir() + "/" + name,
                               std::filesystem::copy_options::overwrite_existing, ec);
    EXPECT_FALSE(ec) << "keeping " << png << ": " << ec.message();
}

void keepPicture(const Bytes& rgb, int width, int height, const std::string& name) {
    std::error_code ec;
    std::filesystem::create_directories(testsupport::artefactDir(), ec);
    // The folder is created first because writePng only opens the file, and its failures appear
    // through writePng's own assertions.
    writePng(testsupport::artefactDir() + "/" + name, width, height, PNG_COLOR_TYPE_RGB, 8, rgb);
}

}  // namespace testsupport
