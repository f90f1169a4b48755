// Turns the platform window's input events into the records the game reads
// each frame: the keyboard record (held keys, typed keys) and the mouse
// state (buttons, positions, the frame's MouseEvent list); a resize sets the
// window size through GLManager. One function over a list of plain events,
// so recorded events can be fed in place of the window's own.
// Relies on KeyboardManager's key codes and held-key record, the 2D scene
// for pointer positions and GLManager for the window size.
#pragma once

#include "KeyboardManager.h"

#include <vector>

// Applies the events in order: a key down types its code (appended to the
// typed keys) and holds it while its physical key stays down, a key up
// lets it go, pointer and button events go to the mouse state and are
// appended to its event list, a resize resizes the GL view. The frame step
// empties the typed keys and the event list before its drain.
void drainInput(const std::vector<platform::InputEvent>& events, KeyboardManager& keyboard,
                MouseState& mouse);
