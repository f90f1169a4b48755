#include "script/ScriptCallScope.h"

#include "FailCheck.h"

#include <lua.hpp>

namespace {

ScriptCallScope* innermost = nullptr;

int activeFrames(lua_State* lua) {
    lua_Debug ar;
    int n = 0;
    while (lua_getstack(lua, n, &ar)) ++n;
    return n;
}

std::string reportContext() {
    const std::string at = ScriptCallScope::currentPosition();
    return at.empty() ? at : "Called from " + at;
}

}  // namespace

ScriptCallScope::ScriptCallScope(lua_State* parLua, const char* parCallback)
    : lua(parLua), callback(parCallback), baseDepth(activeFrames(parLua)), outer(innermost) {
    innermost = this;
    setFailCheckContextProvider(&reportContext);
}

ScriptCallScope::~ScriptCallScope() { innermost = outer; }

std::string ScriptCallScope::currentPosition() {
    const ScriptCallScope* scope = innermost;
    if (scope == nullptr || activeFrames(scope->lua) <= scope->baseDepth) return std::string();
    std::string where;
    lua_Debug ar;
    // Level 0 is the engine function that failed; the first level above it
    // with a line is the script code that called it.
    for (int level = 0; lua_getstack(scope->lua, level, &ar); ++level) {
        if (lua_getinfo(scope->lua, "Sl", &ar) && ar.currentline > 0) {
            where = std::string(ar.short_src) + ":" + std::to_string(ar.currentline) + " ";
            break;
        }
    }
    return where + "(in " + (scope->callback ? scope->callback : "?") + ")";
}
