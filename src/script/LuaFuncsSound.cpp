// Script functions: sounds from the engine's sound cache.
#include "FrameClock.h"
#include "script/LuaArgs.h"
#include "script/LuaFuncs.h"
#include "script/ScriptContext.h"
#include "SoundCache.h"
#include "Sound_Abstract.h"

// loadSound(file) -> sound
int script_loadSound(lua_State* lua) {
    std::string file = argGameFile(lua, 1, "loadSound");
    SoundCache* scriptSoundCache = scriptContext(lua).sound;
    CK_CHECK_MSG(scriptSoundCache != NULL, "The script was loaded without a sound cache.");
    Sound_Abstract* sound = scriptSoundCache->getSound(file);
    registerScriptHandle(HANDLE_SOUND, sound);
    lua_pushlightuserdata(lua, sound);
    return 1;
}

// playSound(sound)
int script_playSound(lua_State* lua) {
    argSound(lua, 1)->play(false);
    return 0;
}

// isPlayingSound(sound) -> 1 or 0
int script_isPlayingSound(lua_State* lua) {
    // Whether it still plays depends on the wall clock: a measured value.
    pushFlag(lua, measuredValue(argSound(lua, 1)->isPlaying() ? 1 : 0) != 0);
    return 1;
}
