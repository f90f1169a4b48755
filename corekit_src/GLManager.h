// The window and OpenGL manager: one window per process, the global OpenGL
// state, display-mode switching and the window size the drawing follows.
// Owns the 2D and 3D render-state records, the sprite manager and the
// keyboard record, all process-wide. Relies on the platform layer for the
// window itself (creation, swap, pointer, events), screen modes and GLEW
// for the GL entry points.
#pragma once

#include "Colour.h"

#include <string>

class Scene2D;
class Scene3D;
class SpriteManager;
class KeyboardManager;

class GLManager {
public:
    GLManager();
    virtual ~GLManager();

    // Window start-up: the platform window, OpenGL state,
    // "extensions.txt", vertex buffers, the keyboard record, GLEW.
    void startWindow(const std::string& programPath, const std::string& title, int width,
                     int height, bool fullscreen);

    // Full screen at the desktop resolution.
    void enterFullscreen();
    void setFullscreenMode(int width, int height);
    void setWindowedMode(int width, int height);
    // Follows a new window size: viewport, 2D space and 3D aspect ratio,
    // with a "Rescaling to" console line; nothing when the size is the same.
    static void applyWindowSize(int width, int height);

    // Moves and resizes the window, above the others, when it exists.
    void placeWindow(int x, int y, int width, int height);

    // Shows the frame drawn in the back buffer: the one route to the swap.
    static void swapBuffers();
    // Moves the pointer to window coordinates (x, y).
    static void warpPointer(int x, int y);
    // Hides the system pointer over the window (the game draws its own).
    static void hidePointer();
    // Hands the window system's pending events (keys, mouse, resizes) to
    // the platform's input queue without waiting for more; the frame step
    // drains the queue into the keyboard and mouse records.
    static void pumpEvents();

    Colour getCurrentColour();
    void clearWithColour(Colour c);

    // Uploads RGB/RGBA pixels as a mipmapped 2D texture (left bound).
    static unsigned int createTexture(const unsigned char* data, int width, int height, bool isAlpha);

    // Looks for vertex-buffer support once the GL context exists.
    void initVertexBufferSupport();

    static int windowWidth;
    static int windowHeight;
    static Scene2D* scene2D;
    static Scene3D* scene3D;
    static SpriteManager* spriteManager;
    static KeyboardManager* keyboard;
    static bool fullscreenEntered;
    static bool vboSupported;
    // The colour drawing goes back to after a temporary change, and the
    // colour of the fog and of clearing (the script's fog colour); both
    // start white and are shared by the whole process.
    static Colour currentColour;
    static Colour fogColour;
};
