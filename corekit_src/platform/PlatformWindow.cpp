// The window through freeglut, the input queue its callbacks feed, and the
// physical key of each key event from the X keyboard map.
#include "Platform.h"

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace platform {

namespace {

std::vector<InputEvent> queue;
bool opened = false;

// Storage for the argument vector freeglut keeps pointers into.
std::vector<char> programName;
char* argv[2] = {nullptr, nullptr};
int argc = 1;

// Physical keys the keyboard map does not know get an id of their own,
// above every X key code (which are below 256).
constexpr int32_t UNMAPPED_CHARACTER = 0x10000;
constexpr int32_t UNMAPPED_SPECIAL = 0x20000;

// The key symbol of the key that typed c: Ctrl with a letter types a
// control character, which comes from the letter's key; without Ctrl those
// characters come from keys of their own. 0 when there is none.
KeySym keySymOfCharacter(unsigned char c, bool ctrl) {
    if (ctrl) {
        if (c >= 1 && c <= 26) return XK_a + (c - 1);
        switch (c) {
            case 0: return XK_space;
            case 27: return XK_bracketleft;
            case 28: return XK_backslash;
            case 29: return XK_bracketright;
            case 30: return XK_asciicircum;
            case 31: return XK_underscore;
            default: break;
        }
    }
    switch (c) {
        case 8: return XK_BackSpace;
        case 9: return XK_Tab;
        case 10: return XK_Linefeed;
        case 13: return XK_Return;
        case 27: return XK_Escape;
        case 127: return XK_Delete;
        default: break;
    }
    // Latin-1 characters are their own key symbols.
    if ((c >= 0x20 && c <= 0x7e) || c >= 0xa0) return c;
    return 0;
}

KeySym keySymOfSpecial(int key) {
    if (key >= GLUT_KEY_F1 && key <= GLUT_KEY_F12) return XK_F1 + (key - GLUT_KEY_F1);
    switch (key) {
        case GLUT_KEY_LEFT: return XK_Left;
        case GLUT_KEY_UP: return XK_Up;
        case GLUT_KEY_RIGHT: return XK_Right;
        case GLUT_KEY_DOWN: return XK_Down;
        case GLUT_KEY_PAGE_UP: return XK_Prior;
        case GLUT_KEY_PAGE_DOWN: return XK_Next;
        case GLUT_KEY_HOME: return XK_Home;
        case GLUT_KEY_END: return XK_End;
        case GLUT_KEY_INSERT: return XK_Insert;
        case GLUT_KEY_NUM_LOCK: return XK_Num_Lock;
        case GLUT_KEY_BEGIN: return XK_Begin;
        case GLUT_KEY_DELETE: return XK_Delete;
        case GLUT_KEY_SHIFT_L: return XK_Shift_L;
        case GLUT_KEY_SHIFT_R: return XK_Shift_R;
        case GLUT_KEY_CTRL_L: return XK_Control_L;
        case GLUT_KEY_CTRL_R: return XK_Control_R;
        case GLUT_KEY_ALT_L: return XK_Alt_L;
        case GLUT_KEY_ALT_R: return XK_Alt_R;
        case GLUT_KEY_SUPER_L: return XK_Super_L;
        case GLUT_KEY_SUPER_R: return XK_Super_R;
        default: return 0;
    }
}

// The X key code carrying sym on the window's display, or fallback.
int32_t keyCodeOf(KeySym sym, int32_t fallback) {
    Display* dpy = glXGetCurrentDisplay();
    if (!dpy || sym == 0) return fallback;
    const KeyCode code = XKeysymToKeycode(dpy, sym);
    return code != 0 ? static_cast<int32_t>(code) : fallback;
}

SpecialKey specialOf(int key) {
    if (key >= GLUT_KEY_F1 && key <= GLUT_KEY_F12)
        return static_cast<SpecialKey>(static_cast<int>(SpecialKey::f1) + (key - GLUT_KEY_F1));
    switch (key) {
        case GLUT_KEY_LEFT: return SpecialKey::left;
        case GLUT_KEY_UP: return SpecialKey::up;
        case GLUT_KEY_RIGHT: return SpecialKey::right;
        case GLUT_KEY_DOWN: return SpecialKey::down;
        case GLUT_KEY_PAGE_UP: return SpecialKey::pageUp;
        case GLUT_KEY_PAGE_DOWN: return SpecialKey::pageDown;
        default: return SpecialKey::other;
    }
}

// The modifiers can only be asked inside a keyboard or mouse callback.
void characterKey(InputType type, unsigned char c) {
    const int mods = glutGetModifiers();
    InputEvent e;
    e.type = type;
    e.character = c;
    e.shift = (mods & GLUT_ACTIVE_SHIFT) != 0;
    e.physicalKey =
        keyCodeOf(keySymOfCharacter(c, (mods & GLUT_ACTIVE_CTRL) != 0), UNMAPPED_CHARACTER + c);
    queue.push_back(e);
}

void specialKey(InputType type, int key) {
    InputEvent e;
    e.type = type;
    e.special = specialOf(key);
    e.shift = (glutGetModifiers() & GLUT_ACTIVE_SHIFT) != 0;
    e.physicalKey = keyCodeOf(keySymOfSpecial(key), UNMAPPED_SPECIAL + key);
    queue.push_back(e);
}

void onCharDown(unsigned char c, int, int) { characterKey(InputType::keyDown, c); }
void onCharUp(unsigned char c, int, int) { characterKey(InputType::keyUp, c); }
void onSpecialDown(int key, int, int) { specialKey(InputType::keyDown, key); }
void onSpecialUp(int key, int, int) { specialKey(InputType::keyUp, key); }

void onMouseButton(int button, int state, int x, int y) {
    InputEvent e;
    e.type = state == GLUT_DOWN ? InputType::buttonDown : InputType::buttonUp;
    e.button = button;
    e.x = x;
    e.y = y;
    queue.push_back(e);
}

void pointer(InputType type, int x, int y) {
    InputEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    queue.push_back(e);
}

void onDrag(int x, int y) { pointer(InputType::pointerDrag, x, y); }
void onMove(int x, int y) { pointer(InputType::pointerMove, x, y); }

void onReshape(int width, int height) {
    InputEvent e;
    e.type = InputType::resize;
    e.x = width;
    e.y = height;
    queue.push_back(e);
}

// freeglut ends the program at the first event pump when a window has no
// display callback; the engine draws from its own loop, so this does nothing.
void emptyDisplay() {}

}  // namespace

void pushInputEvent(const InputEvent& event) { queue.push_back(event); }

void takeInputEvents(std::vector<InputEvent>& events) {
    events.clear();
    events.swap(queue);
}

bool isSoftwareRenderer(const std::string& renderer) {
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (renderer.find(name) != std::string::npos) return true;
    return false;
}

void openWindow(const std::string& programPath, const std::string& title, int width, int height) {
    programName.assign(programPath.begin(), programPath.end());
    programName.push_back('\0');
    argv[0] = programName.data();
    argc = 1;
    glutInit(&argc, argv);

    const unsigned int mode = GLUT_RGBA | GLUT_DOUBLE | GLUT_ALPHA | GLUT_DEPTH;
    glutInitDisplayMode(mode | GLUT_MULTISAMPLE);
    glutInitWindowSize(width, height);
    int window = glutCreateWindow(title.c_str());
    // A renderer without a graphics processor shades every sample: four
    // samples a pixel make each frame about three times as costly. There
    // the window is opened again without them.
    const GLubyte* renderer = glGetString(GL_RENDERER);
    if (isSoftwareRenderer(renderer ? reinterpret_cast<const char*>(renderer) : "")) {
        glutDestroyWindow(window);
        glutInitDisplayMode(mode);
        window = glutCreateWindow(title.c_str());
    }
    opened = true;
    glutDisplayFunc(emptyDisplay);
    tagCurrentWindowWithProcess();
    glutKeyboardFunc(onCharDown);
    glutKeyboardUpFunc(onCharUp);
    glutSpecialFunc(onSpecialDown);
    glutSpecialUpFunc(onSpecialUp);
    glutMouseFunc(onMouseButton);
    glutMotionFunc(onDrag);
    glutPassiveMotionFunc(onMove);
    glutReshapeFunc(onReshape);
}

void pumpEvents() {
    if (opened) glutMainLoopEvent();
}

void swapBuffers() {
    if (opened) glutSwapBuffers();
}

void hidePointer() {
    if (opened) glutSetCursor(GLUT_CURSOR_NONE);
}

void warpPointer(int x, int y) {
    if (opened) glutWarpPointer(x, y);
}

void requestFullScreen() {
    if (opened) glutFullScreen();
}

void reshapeWindow(int width, int height) {
    if (opened) glutReshapeWindow(width, height);
}

void drawBitmapText(const std::string& text) {
    if (!opened) return;
    for (unsigned char c : text) glutBitmapCharacter(GLUT_BITMAP_8_BY_13, c);
}

}  // namespace platform
