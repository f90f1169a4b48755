#include "script/ScriptStringFunctions.h"

#include "script/PatternMatcher.h"
#include "script/ScriptHost.h"

#include <lua.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

// Lua errors jump out of these functions (longjmp): nothing here may need
// a destructor to run, so every local is a plain value, the matcher
// included, and texts are built in the interpreter's buffers.

namespace {

uint64_t budgetOf(lua_State* lua, int upvalue) {
    return static_cast<uint64_t>(lua_tonumber(lua, lua_upvalueindex(upvalue)));
}

// The error of a failed match: out of steps (naming the function), or
// the pattern's own fault. budget is the matcher's step budget.
int raiseMatchError(lua_State* lua, const PatternMatcher& m, const char* function,
                    uint64_t budget) {
    if (m.outOfSteps())
        return luaL_error(lua,
                          "string.%s: the pattern took more than %d matching steps on this text "
                          "(it backtracks too much; make it simpler)",
                          function, static_cast<int>(budget));
    return luaL_error(lua, "%s", m.error());
}

// A start position as Lua counts it (1 the first byte, -1 the last) made
// an offset from 0, clamped to [0, length].
size_t startOffset(lua_Integer position, size_t length) {
    if (position < 0) position += static_cast<lua_Integer>(length) + 1;
    lua_Integer offset = (position >= 0 ? position : 0) - 1;
    if (offset < 0) return 0;
    if (static_cast<size_t>(offset) > length) return length;
    return static_cast<size_t>(offset);
}

void pushCapture(lua_State* lua, const PatternMatcher& m, int i, const char* s, const char* e) {
    if (i >= m.captureCount()) {
        if (i != 0) luaL_error(lua, "invalid capture index");
        lua_pushlstring(lua, s, static_cast<size_t>(e - s));
        return;
    }
    const PatternMatcher::Capture& c = m.capture(i);
    if (c.length == PatternMatcher::CAPTURE_UNFINISHED) luaL_error(lua, "unfinished capture");
    if (c.length == PatternMatcher::CAPTURE_POSITION)
        lua_pushinteger(lua, static_cast<lua_Integer>(c.start - m.subjectStart + 1));
    else
        lua_pushlstring(lua, c.start, static_cast<size_t>(c.length));
}

// The captures of a match (the whole match when the pattern has none and
// s is given); their count.
int pushCaptures(lua_State* lua, const PatternMatcher& m, const char* s, const char* e) {
    const int count = (m.captureCount() == 0 && s != nullptr) ? 1 : m.captureCount();
    luaL_checkstack(lua, count, "too many captures");
    for (int i = 0; i < count; ++i) pushCapture(lua, m, i, s, e);
    return count;
}

// Whether the pattern (up to its first zero byte) holds none of the bytes
// that make it more than plain text.
bool isPlainPattern(const char* p) { return std::strpbrk(p, "^$*+?.([%-") == nullptr; }

const char* findPlain(const char* s, size_t ls, const char* p, size_t lp) {
    if (lp == 0) return s;
    if (lp > ls) return nullptr;
    const char* last = s + (ls - lp);
    for (const char* at = s; at <= last; ++at) {
        at = static_cast<const char*>(std::memchr(at, p[0], static_cast<size_t>(last - at) + 1));
        if (at == nullptr) return nullptr;
        if (std::memcmp(at + 1, p + 1, lp - 1) == 0) return at;
    }
    return nullptr;
}

int findOrMatch(lua_State* lua, bool find) {
    size_t ls = 0, lp = 0;
    const char* s = luaL_checklstring(lua, 1, &ls);
    const char* p = luaL_checklstring(lua, 2, &lp);
    const size_t init = startOffset(luaL_optinteger(lua, 3, 1), ls);
    if (find && (lua_toboolean(lua, 4) || isPlainPattern(p))) {
        const char* at = findPlain(s + init, ls - init, p, lp);
        if (at != nullptr) {
            lua_pushinteger(lua, static_cast<lua_Integer>(at - s + 1));
            lua_pushinteger(lua, static_cast<lua_Integer>(at - s + lp));
            return 2;
        }
        lua_pushnil(lua);
        return 1;
    }
    PatternMatcher m(s, ls, p, lp, budgetOf(lua, 1));
    const bool anchored = lp > 0 && p[0] == '^';
    const char* pattern = anchored ? p + 1 : p;
    for (const char* start = s + init;; ++start) {
        const char* e = m.matchAt(start, pattern);
        if (m.failed()) return raiseMatchError(lua, m, find ? "find" : "match", budgetOf(lua, 1));
        if (e != nullptr) {
            if (!find) return pushCaptures(lua, m, start, e);
            lua_pushinteger(lua, static_cast<lua_Integer>(start - s + 1));
            lua_pushinteger(lua, static_cast<lua_Integer>(e - s));
            return pushCaptures(lua, m, nullptr, nullptr) + 2;
        }
        if (anchored || start >= m.subjectEnd) break;
    }
    lua_pushnil(lua);
    return 1;
}

// string.find(s, pattern [, init [, plain]])
int stringFind(lua_State* lua) { return findOrMatch(lua, true); }

// string.match(s, pattern [, init])
int stringMatch(lua_State* lua) { return findOrMatch(lua, false); }

// The iterator string.gmatch returns; upvalues: the text, the pattern,
// the offset to go on from and the step budget. A '^' is an ordinary
// byte here, as in Lua 5.1.
int gmatchNext(lua_State* lua) {
    size_t ls = 0, lp = 0;
    const char* s = lua_tolstring(lua, lua_upvalueindex(1), &ls);
    const char* p = lua_tolstring(lua, lua_upvalueindex(2), &lp);
    PatternMatcher m(s, ls, p, lp, budgetOf(lua, 4));
    for (size_t offset = static_cast<size_t>(lua_tointeger(lua, lua_upvalueindex(3)));
         offset <= ls; ++offset) {
        const char* start = s + offset;
        const char* e = m.matchAt(start, p);
        if (m.failed()) return raiseMatchError(lua, m, "gmatch", budgetOf(lua, 4));
        if (e != nullptr) {
            lua_Integer next = static_cast<lua_Integer>(e - s);
            // An empty match moves on by one, so the loop ends.
            if (e == start) ++next;
            lua_pushinteger(lua, next);
            lua_replace(lua, lua_upvalueindex(3));
            return pushCaptures(lua, m, start, e);
        }
    }
    return 0;
}

// string.gmatch(s, pattern)
int stringGmatch(lua_State* lua) {
    luaL_checkstring(lua, 1);
    luaL_checkstring(lua, 2);
    lua_settop(lua, 2);
    lua_pushinteger(lua, 0);
    lua_pushvalue(lua, lua_upvalueindex(1));
    lua_pushcclosure(lua, gmatchNext, 4);
    return 1;
}

// Adds the replacement text with %0 to %9 filled in (a '%' before any
// other byte stands for that byte).
void addReplacementText(lua_State* lua, luaL_Buffer* b, const PatternMatcher& m, const char* s,
                        const char* e) {
    size_t length = 0;
    const char* text = lua_tolstring(lua, 3, &length);
    for (size_t i = 0; i < length; ++i) {
        if (text[i] != '%') {
            luaL_addchar(b, text[i]);
            continue;
        }
        ++i;  // past the end, this reads the text's closing zero byte
        const unsigned char next = static_cast<unsigned char>(text[i]);
        if (!std::isdigit(next)) {
            luaL_addchar(b, static_cast<char>(next));
        } else if (next == '0') {
            luaL_addlstring(b, s, static_cast<size_t>(e - s));
        } else {
            pushCapture(lua, m, next - '1', s, e);
            luaL_addvalue(b);
        }
    }
}

void addReplacement(lua_State* lua, luaL_Buffer* b, const PatternMatcher& m, const char* s,
                    const char* e) {
    switch (lua_type(lua, 3)) {
    case LUA_TNUMBER:
    case LUA_TSTRING:
        addReplacementText(lua, b, m, s, e);
        return;
    case LUA_TFUNCTION: {
        lua_pushvalue(lua, 3);
        const int n = pushCaptures(lua, m, s, e);
        lua_call(lua, n, 1);
        break;
    }
    default:  // a table
        pushCapture(lua, m, 0, s, e);
        lua_gettable(lua, 3);
        break;
    }
    if (!lua_toboolean(lua, -1)) {
        // nil or false: the match stays as it was.
        lua_pop(lua, 1);
        lua_pushlstring(lua, s, static_cast<size_t>(e - s));
    } else if (!lua_isstring(lua, -1)) {
        luaL_error(lua, "invalid replacement value (a %s)", luaL_typename(lua, -1));
    }
    luaL_addvalue(b);
}

// string.gsub(s, pattern, repl [, n]) -> text, count
int stringGsub(lua_State* lua) {
    size_t ls = 0, lp = 0;
    const char* s = luaL_checklstring(lua, 1, &ls);
    const char* p = luaL_checklstring(lua, 2, &lp);
    const int replType = lua_type(lua, 3);
    const lua_Integer most = luaL_optinteger(lua, 4, static_cast<lua_Integer>(ls) + 1);
    luaL_argcheck(lua,
                  replType == LUA_TNUMBER || replType == LUA_TSTRING ||
                      replType == LUA_TFUNCTION || replType == LUA_TTABLE,
                  3, "string/function/table expected");
    const bool anchored = lp > 0 && p[0] == '^';
    const char* pattern = anchored ? p + 1 : p;
    luaL_Buffer b;
    luaL_buffinit(lua, &b);
    PatternMatcher m(s, ls, p, lp, budgetOf(lua, 1));
    const char* at = s;
    lua_Integer count = 0;
    while (count < most) {
        const char* e = m.matchAt(at, pattern);
        if (m.failed()) return raiseMatchError(lua, m, "gsub", budgetOf(lua, 1));
        if (e != nullptr) {
            ++count;
            addReplacement(lua, &b, m, at, e);
        }
        if (e != nullptr && e > at)
            at = e;
        else if (at < m.subjectEnd)
            luaL_addchar(&b, *at++);
        else
            break;
        if (anchored) break;
    }
    luaL_addlstring(&b, at, static_cast<size_t>(m.subjectEnd - at));
    luaL_pushresult(&b);
    lua_pushinteger(lua, count);
    return 2;
}

// string.rep(s, n): n copies of s. A result past the memory the script
// has left is the memory error, raised here at the script's line rather
// than after the copies were made (or, for 2^31 copies, wrapped to none).
int stringRep(lua_State* lua) {
    size_t length = 0;
    const char* s = luaL_checklstring(lua, 1, &length);
    const double n = std::floor(static_cast<double>(luaL_checknumber(lua, 2)));
    if (!(n >= 1) || length == 0) {
        lua_pushliteral(lua, "");
        return 1;
    }
    const double total = n * static_cast<double>(length);
    const ScriptHandle* handle = scriptHandleOf(lua);
    if (handle != nullptr &&
        total > static_cast<double>(handle->options.memoryLimitBytes - handle->memoryUsed)) {
        // Asking the interpreter for the whole block at once meets the cap
        // in its allocator: the script's memory error, with its line.
        lua_newuserdata(lua, static_cast<size_t>(std::min(total, 4e18)));
        return 0;
    }
    luaL_Buffer b;
    luaL_buffinit(lua, &b);
    for (double i = 0; i < n; ++i) luaL_addlstring(&b, s, length);
    luaL_pushresult(&b);
    return 1;
}

void setStringFunction(lua_State* lua, const char* name, lua_CFunction function,
                       uint64_t stepBudget) {
    lua_pushnumber(lua, static_cast<lua_Number>(stepBudget));
    lua_pushcclosure(lua, function, 1);
    lua_setfield(lua, -2, name);
}

}  // namespace

void installScriptStringFunctions(lua_State* lua, uint64_t stepBudget) {
    lua_getglobal(lua, "string");
    if (!lua_istable(lua, -1)) {
        lua_pop(lua, 1);
        return;
    }
    setStringFunction(lua, "find", stringFind, stepBudget);
    setStringFunction(lua, "match", stringMatch, stepBudget);
    setStringFunction(lua, "gmatch", stringGmatch, stepBudget);
    setStringFunction(lua, "gsub", stringGsub, stepBudget);
    setStringFunction(lua, "rep", stringRep, stepBudget);
    lua_pop(lua, 1);
}
