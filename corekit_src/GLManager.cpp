#include "GLManager.h"

#include "FailCheck.h"
#include "KeyboardManager.h"
#include "Scene2D.h"
#include "Scene3D.h"
#include "SpriteManager.h"
#include "VBO.h"
#include "platform/Platform.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstring>
#include <iostream>

int GLManager::windowWidth = 0;
int GLManager::windowHeight = 0;
Scene2D* GLManager::scene2D = nullptr;
Scene3D* GLManager::scene3D = nullptr;
SpriteManager* GLManager::spriteManager = nullptr;
KeyboardManager* GLManager::keyboard = nullptr;
bool GLManager::fullscreenEntered = false;
bool GLManager::vboSupported = false;
Colour GLManager::currentColour(255, 255, 255, 255);
Colour GLManager::fogColour(255, 255, 255, 255);

GLManager::GLManager() {
    // 640 x 480, scale 1, following the window; applying it here has no
    // effect (no context yet), the window start-up applies it again.
    scene2D = new Scene2D();
    scene2D->apply();
    spriteManager = new SpriteManager("whiteTexture.png");
    scene3D = new Scene3D();
    keyboard = new KeyboardManager();
}

GLManager::~GLManager() {
    // Let the driver finish queued drawing while everything it refers to is
    // still alive; the window itself closes with the process.
    if (platform::hasCurrentWindow()) glFinish();
    if (spriteManager) {
        spriteManager->cleanup();
        delete spriteManager;
        spriteManager = nullptr;
    }
    delete scene2D;
    scene2D = nullptr;
    delete scene3D;
    scene3D = nullptr;
    if (KeyboardManager::current == keyboard) KeyboardManager::current = nullptr;
    delete keyboard;
    keyboard = nullptr;
}

void GLManager::startWindow(const std::string& programPath, const std::string& title, int width,
                            int height, bool fullscreen) {
    for (bool& b : mouseState.buttons) b = false;

    windowWidth = width;
    windowHeight = height;
    platform::openWindow(programPath, title, width, height);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_FOG);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.1f);
    glPolygonMode(GL_BACK, GL_POINT);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POLYGON_SMOOTH);
    glEnable(GL_CULL_FACE);

    if (FILE* f = std::fopen("extensions.txt", "w")) {
        const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        std::fprintf(f, "supported:%s :", ext ? ext : "");
        std::fclose(f);
    }

    glEnable(GL_MULTISAMPLE_ARB);
    // The pixel-format extension test of other platforms has no meaning
    // under GLX, so no warning is shown for it.
    initVertexBufferSupport();
    platform::reshapeWindow(width, height);

    KeyboardManager::current = keyboard;

    scene2D->setWindowSize(Int2(windowWidth, windowHeight));

    if (fullscreen) enterFullscreen();

    glewExperimental = GL_TRUE;
    const GLenum err = glewInit();
    if (err != GLEW_OK) CK_FAIL_MSG(reinterpret_cast<const char*>(glewGetErrorString(err)));
}

void GLManager::initVertexBufferSupport() {
    initVBOExtension();
}

void GLManager::enterFullscreen() {
    platform::requestFullScreen();
    // The full-screen request is carried out by the window manager; with
    // none running, the window is made to cover the screen directly.
    if (!platform::windowManagerRunning()) {
        int w = 0, h = 0;
        platform::screenSize(w, h);
        if (w > 0 && h > 0) platform::placeCurrentWindow(0, 0, w, h);
    }
    fullscreenEntered = true;
}

void GLManager::setFullscreenMode(int width, int height) {
    std::cout << "Set to fullscreen mode " << width << "x" << height << std::endl;
    // A display that cannot change modes refuses; the window still covers
    // the screen at the requested size.
    platform::setDisplayMode(width, height);
    placeWindow(0, 0, width, height);
}

void GLManager::setWindowedMode(int width, int height) {
    std::cout << "Set to windowed mode " << width << "x" << height << std::endl;
    platform::restoreDisplayMode();
    placeWindow(10, 10, width, height);
}

void GLManager::placeWindow(int x, int y, int width, int height) {
    if (!platform::hasCurrentWindow()) return;
    std::cout << "Found window handle" << std::endl;
    // Moved, resized and kept on top by the window system directly; the
    // next size check sees the new size.
    platform::placeCurrentWindow(x, y, width, height);
}

void GLManager::swapBuffers() { platform::swapBuffers(); }

void GLManager::warpPointer(int x, int y) { platform::warpPointer(x, y); }

void GLManager::hidePointer() { platform::hidePointer(); }

void GLManager::pumpEvents() { platform::pumpEvents(); }

void GLManager::applyWindowSize(int w, int h) {
    if (w == windowWidth && h == windowHeight) return;
    std::cout << "Rescaling to (" << w << "," << h << ")" << std::endl;
    windowWidth = w;
    windowHeight = h;
    glViewport(0, 0, w, h);
    glClear(GL_COLOR_BUFFER_BIT);
    glFlush();
    if (scene2D) scene2D->setWindowSize(Int2(w, h));
    if (scene3D && h != 0) scene3D->aspectRatio = static_cast<float>(w) / static_cast<float>(h);
}

Colour GLManager::getCurrentColour() {
    GLfloat c[4] = {1.f, 1.f, 1.f, 1.f};
    glGetFloatv(GL_CURRENT_COLOR, c);
    return Colour(static_cast<uint8_t>(c[0] * 255.f), static_cast<uint8_t>(c[1] * 255.f),
                  static_cast<uint8_t>(c[2] * 255.f), static_cast<uint8_t>(c[3] * 255.f));
}

void GLManager::clearWithColour(Colour c) {
    glClearColor(c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
