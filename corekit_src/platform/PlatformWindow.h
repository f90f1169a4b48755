// The engine's one GL window and its input (freeglut over Xlib): opening
// the window, pumping the window system's events, the buffer swap, the
// pointer (hide, warp), full screen and reshaping, and the bitmap font of
// the window system. The window system's callbacks only append plain
// InputEvent records to one queue, in arrival order; the engine takes them
// once per frame. Key events carry the physical key (the X key code of the
// key that made the character, found through the window's display), so a
// release can be matched with its press whatever Shift did in between.
// Reached through Platform.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class InputType : int32_t {
    keyDown,
    keyUp,
    pointerMove,  // moved with no button held
    pointerDrag,  // moved with a button held
    buttonDown,
    buttonUp,
    resize,
};

// The keys that type no character, as the window system names them.
enum class SpecialKey : int32_t {
    none,  // the event types a character
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
    left, up, right, down, pageUp, pageDown,
    other,  // home, end, insert, Shift, Ctrl, Alt...
};

// One input event as the window system gave it. Plain data: a queue of
// these can be stored and fed back in place of the real one.
struct InputEvent {
    InputType type = InputType::keyDown;
    // Keys: the character typed (0..255, Ctrl with a letter gives the
    // control character), or -1 with `special` naming the key.
    int32_t character = -1;
    SpecialKey special = SpecialKey::none;
    // Keys: the key on the keyboard, the same at press and at release
    // whatever the modifiers did meanwhile (Shift+1 goes down as '!' and
    // may come up as '1').
    int32_t physicalKey = 0;
    bool shift = false;  // keys: Shift held
    // Pointer and buttons: window pixels from the top-left corner.
    // Resize: the new width and height.
    int32_t x = 0;
    int32_t y = 0;
    // Buttons: 0 left, 1 middle, 2 right; the wheel's steps are buttons 3
    // (up) and 4 (down), each pressed then released.
    int32_t button = -1;
};

// Appends one event to the queue (the window callbacks do; tests may too).
void pushInputEvent(const InputEvent& event);

// Moves every queued event, in arrival order, into events (emptied first)
// and leaves the queue empty.
void takeInputEvents(std::vector<InputEvent>& events);

// Whether a GL renderer name (GL_RENDERER) is one that rasterizes on the
// processor (Mesa's llvmpipe, softpipe and the classic swrast).
bool isSoftwareRenderer(const std::string& renderer);

// Opens the window: double-buffered RGBA with alpha, depth and multisampling
// (none on a software renderer, where it triples the cost of a frame) at
// width x height, its GL context current, marked with the process id, its
// callbacks feeding the input queue. programPath is the program's name as
// given to the window system.
void openWindow(const std::string& programPath, const std::string& title, int width, int height);

// Hands the window system's pending events to the queue without waiting
// for more. Does nothing before the window is open.
void pumpEvents();

// Shows the frame drawn in the back buffer. The only buffer swap.
void swapBuffers();

// Hides the system pointer over the window (the game draws its own).
void hidePointer();

// Moves the pointer to window coordinates (x, y).
void warpPointer(int x, int y);

// Asks the window system for full screen at the desktop resolution.
void requestFullScreen();

// Asks the window system to resize the window; a resize event follows.
void reshapeWindow(int width, int height);

// Draws text with the window system's 8 x 13 bitmap font from the current
// raster position.
void drawBitmapText(const std::string& text);

}  // namespace platform
