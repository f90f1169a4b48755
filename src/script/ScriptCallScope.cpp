/*
 * Keeps a stack of open scopes, linked through innermost and outer, and a vector of engine calls
 * shared by all scopes. Opening a scope installs reportContext as FailCheck's context provider, so
 * a failed check reports the script position and the engine call in progress. Scopes must close in
 * the reverse order of opening, since each destructor restores its outer scope.
 */
#include "script/ScriptCallScope.h"

#include "FailCheck.h"
#include "script/LuaFuncs.h"

#include <lua.hpp>

#include <vector>

namespace {

ScriptCallScope* innermost = nullptr;

struct FunctionCall {
    const ScriptFunctionEntry* entry;
    int argc;
};
std::vector<FunctionCall> calls;

// Counts frames by probing levels until lua_getstack finds none.
int activeFrames(lua_State* lua) {
    lua_Debug ar;
    int n = 0;
    while (lua_getstack(lua, n, &ar)) ++n;
    return n;
}

std::string reportContext() {
    const std::string at = ScriptCallScope::currentPosition();
    // With no script position the report gets no context at all.
    if (at.empty()) return at;
    if (calls.empty()) return "Called from " + at;
    const FunctionCall& call = calls.back();
    const std::string described = describeScriptCall(*call.entry, call.argc);
    // describeScriptCall gives back the bare signature for a plain refusal, so "Calling" is added
    // only then; any other text is shown as it is.
    if (described != call.entry->signature) return "Called from " + at + "\n" + described;
    return "Called from " + at + "\nCalling " + described;
}

}  // namespace

ScriptCallScope::ScriptCallScope(lua_State* parLua, const char* parCallback)
    : lua(parLua),
      callback(parCallback),
      baseDepth(activeFrames(parLua)),
      outer(innermost),
      baseCalls(calls.size()) {
    innermost = this;
    setFailCheckContextProvider(&reportContext);
}

ScriptCallScope::~ScriptCallScope() {
    innermost = outer;
    // Drops calls that a Lua error left behind by jumping past leaveFunction.
    if (calls.size() > baseCalls) calls.resize(baseCalls);
}

void ScriptCallScope::enterFunction(const ScriptFunctionEntry* entry, int argc) {
    calls.push_back(FunctionCall{entry, argc});
}

void ScriptCallScope::leaveFunction() {
    if (!calls.empty()) calls.pop_back();
}

std::string ScriptCallScope::currentPosition() {
    const ScriptCallScope* scope = innermost;
    // No more frames than at opening means the scope's script code is no longer running.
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
    // A null callback name is shown as "?".
    return where + "(in " + (scope->callback ? scope->callback : "?") + ")";
}
