// Input state polled once per frame: the keyboard record (held-key flags and
// the frame's typed keys), the mouse state (buttons, positions, the frame's
// MouseEvent queue) and the window-system callbacks that fill them.
// Key codes: 0..255 characters as typed, 256..267 F1..F12, arrows 28..31,
// Page Up 33, Page Down 34. Ctrl with a letter types the control character
// (Ctrl+Y 25, Ctrl+Z 26); Ctrl+Shift+Z, which types the same character as
// Ctrl+Z, gets a code of its own, 268.
#pragma once

#include <cstdint>
#include <vector>

constexpr int KEY_CODE_COUNT = 269;
constexpr int KEY_F1 = 256;
constexpr int KEY_F12 = 267;
constexpr int KEY_RIGHT = 28;
constexpr int KEY_LEFT = 29;
constexpr int KEY_UP = 30;
constexpr int KEY_DOWN = 31;
constexpr int KEY_PAGE_UP = 33;
constexpr int KEY_PAGE_DOWN = 34;
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_CTRL_Y = 25;
constexpr int KEY_CTRL_Z = 26;
constexpr int KEY_CTRL_SHIFT_Z = 268;

struct MouseEvent {
    int32_t x;       // window pixels from the left
    int32_t y;       // window pixels from the top
    int32_t button;  // 0 left, 1 middle, 2 right, 3/4 wheel, -1 motion
    int32_t state;   // 0 pressed, 1 released, 2 moved with a button, 3 moved
};

enum MouseEventState { MOUSE_PRESSED = 0, MOUSE_RELEASED = 1, MOUSE_DRAGGED = 2, MOUSE_MOVED = 3 };

class KeyboardManager {
public:
    KeyboardManager();

    bool isKeyDown(int code) const;

    bool keyDown[KEY_CODE_COUNT];
    std::vector<int32_t> typedKeys;

    // Window-system callbacks (registered by the window start-up).
    static void onCharDown(unsigned char c, int x, int y);
    static void onCharUp(unsigned char c, int x, int y);
    static void onSpecialDown(int key, int x, int y);
    static void onSpecialUp(int key, int x, int y);
    static void onMouseButton(int button, int state, int x, int y);
    static void onMouseDrag(int x, int y);
    static void onMousePassive(int x, int y);

    // Points the callbacks at record and registers the four keyboard
    // callbacks; a missing record is a fatal check.
    static void installCallbacks(KeyboardManager* record);

    // Maps a freeglut special key to its key code; -1 when it has none.
    static int mapSpecialKey(int glutKey);
    // The code of a typed character given whether Shift was held: the
    // character itself, except Ctrl+Shift+Z.
    static int mapCharKey(unsigned char c, bool shiftHeld);

    // The record the callbacks write into.
    static KeyboardManager* current;
};

// Process-wide mouse state.
struct MouseState {
    bool buttons[3] = {false, false, false};  // left, middle, right
    int32_t windowX = 0, windowY = 0;         // last motion, window pixels
    int32_t spaceX = 0, spaceY = 0;           // the same in the 2D space
    std::vector<MouseEvent> events;           // this frame's events
};
extern MouseState mouseState;
