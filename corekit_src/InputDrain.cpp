/*
 * Applies one frame's platform events to the keyboard record and the mouse state in list order, so
 * a press and release in the same list both take effect, in turn.
 */
#include "InputDrain.h"

#include "GLManager.h"
#include "Scene2D.h"

namespace {

// The window position is kept as given; the space position equals it when there is no 2D scene,
// else it is converted by that scene.
void pointerMoved(MouseState& mouse, int x, int y, int state) {
    mouse.windowX = x;
    mouse.windowY = y;
    mouse.events.push_back(MouseEvent{x, y, -1, state});
    Int2 p(x, y);
    if (GLManager::scene2D) p = GLManager::scene2D->toSpace(p);
    mouse.spaceX = p.x();
    mouse.spaceY = p.y();
}

void button(MouseState& mouse, const platform::InputEvent& e, bool down) {
    mouse.events.push_back(MouseEvent{e.x, e.y, e.button, down ? MOUSE_PRESSED : MOUSE_RELEASED});
    // Wheel buttons 3 and 4, and any other number, are only added to the event list; just 0..2
    // have a held flag.
    if (e.button >= 0 && e.button <= 2) mouse.buttons[e.button] = down;
}

}  // namespace

void drainInput(const std::vector<platform::InputEvent>& events, KeyboardManager& keyboard,
                MouseState& mouse) {
    using platform::InputType;
    for (const platform::InputEvent& e : events) {
        switch (e.type) {
            case InputType::keyDown: {
                const int code = KeyboardManager::codeOf(e);
                // Keys with no engine code are dropped before anything is typed or held.
                if (code < 0) break;
                keyboard.type(e.physicalKey, code);
                break;
            }
            case InputType::keyUp:
                // A negative code is passed on, and release then ignores the event.
                keyboard.release(e.physicalKey, KeyboardManager::codeOf(e));
                break;
            case InputType::pointerMove: pointerMoved(mouse, e.x, e.y, MOUSE_MOVED); break;
            case InputType::pointerDrag: pointerMoved(mouse, e.x, e.y, MOUSE_DRAGGED); break;
            case InputType::buttonDown: button(mouse, e, true); break;
            case InputType::buttonUp: button(mouse, e, false); break;
            case InputType::resize: GLManager::applyWindowSize(e.x, e.y); break;
        }
    }
}
