#include "script/LuaArgs.h"

#include <cmath>
#include <set>

int32_t argTruncated(lua_State* lua, int index) {
    double v = argNumber(lua, index);
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

std::string argText(lua_State* lua, int index) {
    CK_CHECK_MSG(lua_isstring(lua, index),
                 "A text argument of a script function must be a text or a number.");
    size_t length = 0;
    const char* s = lua_tolstring(lua, index, &length);
    return std::string(s, length);
}

void* argPointer(lua_State* lua, int index) {
    if (!lua_isuserdata(lua, index)) return nullptr;
    return lua_touserdata(lua, index);
}

static std::set<void*> liveHandles[3];

void registerScriptHandle(ScriptHandleKind kind, void* p) { liveHandles[kind].insert(p); }

void unregisterScriptHandle(ScriptHandleKind kind, void* p) { liveHandles[kind].erase(p); }

bool isLiveScriptHandle(ScriptHandleKind kind, void* p) { return liveHandles[kind].count(p) != 0; }

Animated3DModel* argModel(lua_State* lua, int index) {
    void* modelp = argPointer(lua, index);
    CK_CHECK(modelp != 0);
    CK_CHECK_MSG(isLiveScriptHandle(HANDLE_MODEL, modelp),
                 "The model handle does not name a loaded model (unknown or already unloaded).");
    return static_cast<Animated3DModel*>(modelp);
}

Sprite* argSprite(lua_State* lua, int index) {
    void* spritep = argPointer(lua, index);
    CK_CHECK(spritep != 0);
    CK_CHECK_MSG(isLiveScriptHandle(HANDLE_SPRITE, spritep),
                 "The sprite handle does not name a loaded sprite (unknown or already unloaded).");
    return static_cast<Sprite*>(spritep);
}

Sound_Abstract* argSound(lua_State* lua, int index) {
    void* soundp = argPointer(lua, index);
    CK_CHECK(soundp != 0);
    CK_CHECK_MSG(isLiveScriptHandle(HANDLE_SOUND, soundp),
                 "The sound handle does not name a loaded sound.");
    return static_cast<Sound_Abstract*>(soundp);
}
