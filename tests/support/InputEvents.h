// Input events as the window would queue them, for tests that feed the
// input queue (and its drain) without a keyboard or a pointer: keys with a
// physical key of the test's choosing, buttons and pointer motion.
#pragma once

#include "platform/Platform.h"

namespace testsupport {

// A character key: the character typed, the key that typed it, Shift.
inline platform::InputEvent charKey(bool down, int physicalKey, unsigned char character,
                                    bool shift = false) {
    platform::InputEvent e;
    e.type = down ? platform::InputType::keyDown : platform::InputType::keyUp;
    e.character = character;
    e.physicalKey = physicalKey;
    e.shift = shift;
    return e;
}

// A key that types no character (function keys, arrows, Shift...).
inline platform::InputEvent specialKey(bool down, int physicalKey, platform::SpecialKey key,
                                       bool shift = false) {
    platform::InputEvent e;
    e.type = down ? platform::InputType::keyDown : platform::InputType::keyUp;
    e.special = key;
    e.physicalKey = physicalKey;
    e.shift = shift;
    return e;
}

inline platform::InputEvent mouseButton(bool down, int button, int x, int y) {
    platform::InputEvent e;
    e.type = down ? platform::InputType::buttonDown : platform::InputType::buttonUp;
    e.button = button;
    e.x = x;
    e.y = y;
    return e;
}

// Pointer motion, with a button held (drag) or not.
inline platform::InputEvent pointerMotion(bool drag, int x, int y) {
    platform::InputEvent e;
    e.type = drag ? platform::InputType::pointerDrag : platform::InputType::pointerMove;
    e.x = x;
    e.y = y;
    return e;
}

}  // namespace testsupport
