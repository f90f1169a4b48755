// Script functions: keyboard and mouse state, and the 2D space size.
#include "GLManager.h"
#include "KeyboardManager.h"
#include "script/LuaArgs.h"
#include "script/LuaFuncs.h"
#include "script/ScriptContext.h"
#include "Scene2D.h"

// getKey(key) -> 1 or 0
int script_getKey(lua_State* lua) {
    std::string chars = argText(lua, 1);
    CK_CHECK(chars.size() == 1);
    unsigned char code = static_cast<unsigned char>(chars[0]);
    // Held, or tapped since the last frame; not while a menu has the keys,
    // nor once a menu or a panel used the key up.
    bool down = GLManager::keyboard && !scriptContext(lua).menuShown &&
                GLManager::keyboard->heldForScript(code);
    pushFlag(lua, down);
    return 1;
}

// keyPressed(key) -> 1 or 0
int script_keyPressed(lua_State* lua) {
    std::string chars = argText(lua, 1);
    SCRIPT_CHECK_AS(chars.size() == 1, "chars.size() == 1", "The key is one character.");
    // Letters match in either case (Shift or Caps Lock held).
    const int code = lowerKey(static_cast<unsigned char>(chars[0]));
    // Not while a menu has the keys, nor a press a menu or takeKey used up.
    int presses = 0;
    if (GLManager::keyboard && !scriptContext(lua).menuShown)
        for (int32_t typed : GLManager::keyboard->typedKeys)
            if (typed < 256 && lowerKey(typed) == code && !GLManager::keyboard->isTaken(typed))
                ++presses;
    // Each press of this frame answers 1 once.
    std::vector<int32_t>& taken = scriptContext(lua).keyPressesTaken;
    if (taken.size() < 256) taken.assign(256, 0);
    const bool pressed = taken[size_t(code)] < presses;
    if (pressed) ++taken[size_t(code)];
    pushFlag(lua, pressed);
    return 1;
}

// takeKey(key) -> 1 or 0
int script_takeKey(lua_State* lua) {
    std::string chars = argText(lua, 1);
    SCRIPT_CHECK_AS(chars.size() == 1, "chars.size() == 1", "The key is one character.");
    unsigned char code = static_cast<unsigned char>(chars[0]);
    ScriptContext& context = scriptContext(lua);
    bool taken = false;
    if (GLManager::keyboard) {
        if (code == KEY_ESCAPE && context.menuOpenedByEscape) {
            // The Escape that opened the main menu this frame closes the
            // script's panel instead: the menu closes again.
            taken = GLManager::keyboard->take(code);
            if (taken) {
                context.menuShown = false;
                context.menuOpenedByEscape = false;
                context.escapeTakenBack = true;
            }
        } else if (!context.menuShown) {
            taken = GLManager::keyboard->take(code);
        }
    }
    pushFlag(lua, taken);
    return 1;
}

// getMouseInfos() -> left, middle, right, x, y
int script_getMouseInfos(lua_State* lua) {
    pushFlag(lua, mouseState.buttons[0]);
    pushFlag(lua, mouseState.buttons[1]);
    pushFlag(lua, mouseState.buttons[2]);
    pushNumber(lua, mouseState.spaceX);
    pushNumber(lua, mouseState.spaceY);
    return 5;
}

// getWindowSize() -> width, height
int script_getWindowSize(lua_State* lua) {
    const Int2& space = GLManager::scene2D->spaceSize;
    pushNumber(lua, space.x());
    pushNumber(lua, space.y());
    return 2;
}
