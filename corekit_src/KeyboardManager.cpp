#include "KeyboardManager.h"

#include "FailCheck.h"
#include "GLManager.h"
#include "Scene2D.h"

#include <GL/freeglut.h>

KeyboardManager* KeyboardManager::current = nullptr;
MouseState mouseState;

KeyboardManager::KeyboardManager() {
    for (bool& k : keyDown) k = false;
    typedKeys.reserve(64);
}

bool KeyboardManager::isKeyDown(int code) const {
    if (code < 0 || code >= KEY_CODE_COUNT) return false;
    return keyDown[code];
}

int KeyboardManager::mapSpecialKey(int glutKey) {
    if (glutKey >= GLUT_KEY_F1 && glutKey <= GLUT_KEY_F12) return KEY_F1 + (glutKey - GLUT_KEY_F1);
    switch (glutKey) {
        case GLUT_KEY_LEFT: return KEY_LEFT;
        case GLUT_KEY_UP: return KEY_UP;
        case GLUT_KEY_RIGHT: return KEY_RIGHT;
        case GLUT_KEY_DOWN: return KEY_DOWN;
        case GLUT_KEY_PAGE_UP: return KEY_PAGE_UP;
        case GLUT_KEY_PAGE_DOWN: return KEY_PAGE_DOWN;
        default: return -1;  // home, end, insert, modifiers...
    }
}

int KeyboardManager::mapCharKey(unsigned char c, bool shiftHeld) {
    return (c == KEY_CTRL_Z && shiftHeld) ? KEY_CTRL_SHIFT_Z : c;
}

void KeyboardManager::onCharDown(unsigned char c, int, int) {
    if (!current) return;
    // The modifiers can only be asked inside a window-system callback.
    const bool shift =
        glutGet(GLUT_INIT_STATE) && (glutGetModifiers() & GLUT_ACTIVE_SHIFT) != 0;
    const int code = mapCharKey(c, shift);
    current->typedKeys.push_back(code);
    current->keyDown[code] = true;
}

void KeyboardManager::onCharUp(unsigned char c, int, int) {
    if (!current) return;
    current->keyDown[c] = false;
    // Shift may have been let go first: both codes of Ctrl+Z come up.
    if (c == KEY_CTRL_Z) current->keyDown[KEY_CTRL_SHIFT_Z] = false;
}

void KeyboardManager::onSpecialDown(int key, int, int) {
    if (!current) return;
    const int code = mapSpecialKey(key);
    if (code < 0) return;
    current->typedKeys.push_back(code);
    current->keyDown[code] = true;
}

void KeyboardManager::onSpecialUp(int key, int, int) {
    if (!current) return;
    const int code = mapSpecialKey(key);
    if (code < 0) return;
    current->keyDown[code] = false;
}

void KeyboardManager::onMouseButton(int button, int state, int x, int y) {
    const int pressed = (state == GLUT_DOWN) ? 0 : 1;
    mouseState.events.push_back(MouseEvent{x, y, button, pressed});
    if (button >= 0 && button <= 2) mouseState.buttons[button] = (state == GLUT_DOWN);
}

static void recordMotion(int x, int y, int state) {
    mouseState.windowX = x;
    mouseState.windowY = y;
    mouseState.events.push_back(MouseEvent{x, y, -1, state});
    Int2 p(x, y);
    if (GLManager::scene2D) p = GLManager::scene2D->toSpace(p);
    mouseState.spaceX = p.x();
    mouseState.spaceY = p.y();
}

void KeyboardManager::onMouseDrag(int x, int y) { recordMotion(x, y, MOUSE_DRAGGED); }

void KeyboardManager::onMousePassive(int x, int y) { recordMotion(x, y, MOUSE_MOVED); }

void KeyboardManager::installCallbacks(KeyboardManager* record) {
    current = record;
    // The record checks itself as it is handed to the window system.
    if (record == nullptr)
        failCheck(__DATE__, checkSourceName(__FILE__).c_str(), "this != NULL", __LINE__, __TIME__,
                  nullptr);
    glutKeyboardFunc(onCharDown);
    glutKeyboardUpFunc(onCharUp);
    glutSpecialFunc(onSpecialDown);
    glutSpecialUpFunc(onSpecialUp);
}
