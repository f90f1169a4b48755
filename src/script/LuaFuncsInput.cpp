// Script functions: keyboard and mouse state, and the 2D space size.
#include "GLManager.h"
#include "KeyboardManager.h"
#include "script/LuaArgs.h"
#include "script/LuaFuncs.h"
#include "Scene2D.h"

// getKey(key) -> 1 or 0
int script_getKey(lua_State* lua) {
    int argc = lua_gettop(lua);
    CK_CHECK(argc == 1);
    std::string chars = argText(lua, 1);
    CK_CHECK(chars.size() == 1);
    unsigned char code = static_cast<unsigned char>(chars[0]);
    bool down = GLManager::keyboard && GLManager::keyboard->keyDown[code];
    pushFlag(lua, down);
    return 1;
}

// getMouseInfos() -> left, middle, right, x, y
int script_getMouseInfos(lua_State* lua) {
    int argc = lua_gettop(lua);
    CK_CHECK(argc == 0);
    pushFlag(lua, mouseState.buttons[0]);
    pushFlag(lua, mouseState.buttons[1]);
    pushFlag(lua, mouseState.buttons[2]);
    pushNumber(lua, mouseState.spaceX);
    pushNumber(lua, mouseState.spaceY);
    return 5;
}

// getWindowSize() -> width, height
int script_getWindowSize(lua_State* lua) {
    int argc = lua_gettop(lua);
    CK_CHECK(argc == 0);
    const Int2& space = GLManager::scene2D->spaceSize;
    pushNumber(lua, space.x());
    pushNumber(lua, space.y());
    return 2;
}
