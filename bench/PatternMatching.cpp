// The engine's pattern matcher (string.find, match, gmatch, gsub with a
// step budget) beside the interpreter's stock string library, on the same
// text and patterns, in one run: what the budget and the engine's own
// matcher cost a script.
#include "script/ScriptStringFunctions.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <string>

namespace {

// An interpreter with base, string and table; "stock" holds the stock
// string functions, "string" the engine's. The text is 64 KB of words
// and numbers, as a game's data might be.
lua_State* makeState() {
    lua_State* lua = luaL_newstate();
    for (lua_CFunction open : {luaopen_base, luaopen_string, luaopen_table}) {
        lua_pushcfunction(lua, open);
        lua_call(lua, 0, 0);
    }
    const char* setup =
        "stock = {} for k, v in pairs(string) do stock[k] = v end\n"
        "local words = {} for i = 1, 8000 do words[i] = 'word' .. i .. ' = ' .. (i * 7) end\n"
        "text = table.concat(words, ', ')\n";
    luaL_dostring(lua, setup);
    installScriptStringFunctions(lua);
    return lua;
}

// Runs `expression` with S standing for the library, once per iteration.
void run(benchmark::State& state, const char* library, const char* expression) {
    lua_State* lua = makeState();
    const std::string chunk =
        std::string("local S = ") + library + " return function() return " + expression + " end";
    luaL_dostring(lua, chunk.c_str());
    const int f = lua_gettop(lua);
    for (auto _ : state) {
        lua_pushvalue(lua, f);
        lua_call(lua, 0, 1);
        lua_pop(lua, 1);
    }
    lua_close(lua);
}

const char* const kFind = "S.find(text, 'word7999 = (%d+)')";
const char* const kGsub = "S.gsub(text, '(%w+) = (%d+)', '%2=%1')";
const char* const kGmatch =
    "(function() local n = 0 for k, v in S.gmatch(text, '(%w+) = (%d+)') do n = n + 1 end "
    "return n end)()";
const char* const kTrim = "S.match(text, '^%s*(.-)%s*$')";

void stockFind(benchmark::State& s) { run(s, "stock", kFind); }
void engineFind(benchmark::State& s) { run(s, "string", kFind); }
void stockGsub(benchmark::State& s) { run(s, "stock", kGsub); }
void engineGsub(benchmark::State& s) { run(s, "string", kGsub); }
void stockGmatch(benchmark::State& s) { run(s, "stock", kGmatch); }
void engineGmatch(benchmark::State& s) { run(s, "string", kGmatch); }
void stockTrim(benchmark::State& s) { run(s, "stock", kTrim); }
void engineTrim(benchmark::State& s) { run(s, "string", kTrim); }

}  // namespace

BENCHMARK(stockFind);
BENCHMARK(engineFind);
BENCHMARK(stockGsub);
BENCHMARK(engineGsub);
BENCHMARK(stockGmatch);
BENCHMARK(engineGmatch);
BENCHMARK(stockTrim);
BENCHMARK(engineTrim);
