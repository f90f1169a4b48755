// The string library's functions that could run away, replaced in a game
// script's interpreter by ones that cannot: string.find, string.match,
// string.gmatch and string.gsub match with the engine's PatternMatcher
// under a step budget per call (same results as Lua 5.1 on ordinary
// patterns, a clear error naming the function when the budget runs out),
// and string.rep refuses a result past the script's memory cap with the
// memory error at the script line, where Lua 5.1 wraps a count of 2^31 to
// nothing. Relies on Lua 5.1, the pattern matcher and the script host (for
// the memory cap).
#pragma once

#include <cstdint>

struct lua_State;

// Matching steps one call may take: a plain search of some megabytes, or
// an ordinary pattern over them, stays far below; a pattern that
// backtracks without end reaches it within about a second.
constexpr uint64_t SCRIPT_PATTERN_STEP_BUDGET = 100000000;

// Replaces the functions in the interpreter's "string" table (opened
// before); stepBudget is given to each call.
void installScriptStringFunctions(lua_State* lua, uint64_t stepBudget = SCRIPT_PATTERN_STEP_BUDGET);
