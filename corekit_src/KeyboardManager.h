// Input state polled once per frame: the keyboard record (held-key flags kept
// per physical key, and the frame's typed keys) and the mouse state
// (buttons, positions, the frame's MouseEvent list), filled from the
// platform window's input events by drainInput. Relies on the platform's
// InputEvent record.
// Key codes: 0..255 characters as typed, 256..267 F1..F12, arrows 28..31,
// Page Up 33, Page Down 34 (Page Up shares its code with '!'). Ctrl with a
// letter types the control character (Ctrl+Y 25, Ctrl+Z 26); Ctrl+Shift+Z,
// which types the same character as Ctrl+Z, gets a code of its own, 268.
#pragma once

#include "platform/Platform.h"

#include <cstdint>
#include <map>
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
constexpr int KEY_F2 = KEY_F1 + 1;
constexpr int KEY_F3 = KEY_F1 + 2;
constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_TAB = 9;
constexpr int KEY_ENTER = 13;
constexpr int KEY_DELETE = 127;

// The code with letters in lower case (codes 0..255; the others unchanged).
constexpr int lowerKey(int code) { return (code >= 'A' && code <= 'Z') ? code + ('a' - 'A') : code; }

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

    // The start of a frame's input: the typed keys of the last frame are
    // dropped, and so is the mark of a used-up key no longer held.
    void beginFrame();
    // A key went down giving code: typed this frame and held.
    void type(int32_t physicalKey, int code);
    // Held for a game script: held now, or typed since the last frame
    // (a tap shorter than a frame still counts, in that one frame), and
    // not used up.
    bool heldForScript(int code) const;
    // Uses the key up: a menu or a panel acted on it, so a game script
    // reads it as up until it is released. False when it was not typed
    // this frame or was already used up.
    bool take(int code);
    bool isTaken(int code) const;

    // A physical key went down giving code: the code is held until that key
    // comes up. A key already down that now gives another code (Shift
    // pressed while it repeats) lets the old one go.
    void press(int32_t physicalKey, int code);
    // A physical key came up, the release naming code: the code its press
    // gave and code itself are let go, each unless another physical key
    // still down gives it (Page Up and Shift+1 share a code). A release of a
    // key never seen going down lets code go whoever was holding it.
    void release(int32_t physicalKey, int code);

    bool keyDown[KEY_CODE_COUNT];
    std::vector<int32_t> typedKeys;
    // Typed since the frame began (the key may be up again already).
    bool typedThisFrame[KEY_CODE_COUNT];
    // Used up by a menu or a panel, until the key is released.
    bool taken[KEY_CODE_COUNT];
    // The code each physical key down gave at its press.
    std::map<int32_t, int32_t> heldByPhysicalKey;

    // The key code of a window-system special key; -1 when it has none.
    static int mapSpecialKey(platform::SpecialKey key);
    // The code of a typed character given whether Shift was held: the
    // character itself, except Ctrl+Shift+Z.
    static int mapCharKey(unsigned char c, bool shiftHeld);
    // The key code of a key event; -1 for keys the engine has no code for.
    static int codeOf(const platform::InputEvent& event);

    // The record the frame step drains the window's keys into.
    static KeyboardManager* current;

private:
    bool heldByAnyKey(int code) const;
};

// Process-wide mouse state.
struct MouseState {
    bool buttons[3] = {false, false, false};  // left, middle, right
    int32_t windowX = 0, windowY = 0;         // last motion, window pixels
    int32_t spaceX = 0, spaceY = 0;           // the same in the 2D space
    std::vector<MouseEvent> events;           // this frame's events
};
extern MouseState mouseState;
