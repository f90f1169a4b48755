// Script functions: 3D models loaded, drawn, animated and unloaded by the
// script. Every model handed out is recorded as a live handle until it is
// unloaded.
#include "Animated3DModel.h"
#include "script/LuaArgs.h"
#include "script/LuaFuncs.h"

#include <cmath>
#include <string>
#include <vector>

// A new model of the frame files at scale 1, handed to the script.
static Animated3DModel* pushNewModel(lua_State* lua, const std::vector<std::string>& files) {
    Animated3DModel* model = new Animated3DModel(files, 1.0f);
    registerScriptHandle(HANDLE_MODEL, model);
    lua_pushlightuserdata(lua, model);
    return model;
}

// load3DModel(file) -> model
int script_load3DModel(lua_State* lua) {
    pushNewModel(lua, {argGameFile(lua, 1, "load3DModel")});
    return 1;
}

// load3DModelAnimated(delay, file1, file2, ...) -> model
int script_load3DModelAnimated(lua_State* lua) {
    const int argc = lua_gettop(lua);  // 2 or more (the table's count check)
    int32_t delay = argTruncated(lua, 1);
    std::vector<std::string> files;
    for (int i = 2; i <= argc; ++i) files.push_back(argGameFile(lua, i, "load3DModelAnimated"));
    pushNewModel(lua, files)->frameDelay = delay;
    return 1;
}

// draw3DModel(model)
int script_draw3DModel(lua_State* lua) {
    argModel(lua, 1)->draw();
    return 0;
}

// unload3DModel(model)
int script_unload3DModel(lua_State* lua) {
    delete takeModel(lua, 1);
    return 0;
}

// setModelAnimationSpeed(model, speed)
int script_setModelAnimationSpeed(lua_State* lua) {
    Animated3DModel* model = argModel(lua, 1);
    float speed = argFloat(lua, 2);
    // A speed of 0 (or one so small that the delay overflows) has no finite
    // frame delay.
    float delay = 100000.0f / speed;
    CK_CHECK_MSG(speed != 0 && std::isfinite(delay) && delay < 2147483520.0f &&
                     delay > -2147483520.0f,
                 "setModelAnimationSpeed needs a speed whose frame delay 100000 / speed is a "
                 "32-bit number of milliseconds (not 0).");
    model->frameDelay = static_cast<int32_t>(delay);
    return 0;
}

// stopModelAnimation(model)
int script_stopModelAnimation(lua_State* lua) {
    argModel(lua, 1)->isAnimating = false;
    return 0;
}

// startModelAnimation(model)
int script_startModelAnimation(lua_State* lua) {
    argModel(lua, 1)->isAnimating = true;
    return 0;
}
