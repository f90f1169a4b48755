// The script's own string.find, match, gmatch, gsub and rep: a table of
// ordinary patterns with the results a Lua 5.1 script expects (each row also
// run through the interpreter's stock string library, which must agree),
// the pattern errors, and the step budget that stops a pattern which
// backtracks without end.
#include "script/ScriptStringFunctions.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

namespace {

// A plain interpreter with the base and string libraries; the stock string
// functions stay reachable as the global table "stock", the engine's take
// their places in "string".
class PatternState {
public:
    explicit PatternState(uint64_t budget = SCRIPT_PATTERN_STEP_BUDGET) : lua(luaL_newstate()) {
        lua_pushcfunction(lua, luaopen_base);
        lua_call(lua, 0, 0);
        lua_pushcfunction(lua, luaopen_string);
        lua_call(lua, 0, 0);
        lua_pushcfunction(lua, luaopen_table);
        lua_call(lua, 0, 0);
        run("stock = {} for k, v in pairs(string) do stock[k] = v end");
        installScriptStringFunctions(lua, budget);
        run("function show(...)\n"
            "  local t = {}\n"
            "  for i = 1, select('#', ...) do t[#t + 1] = tostring((select(i, ...))) end\n"
            "  return table.concat(t, '|')\n"
            "end\n"
            "function collect(iterator)\n"
            "  local t = {}\n"
            "  for a, b in iterator do t[#t + 1] = b and (a .. '=' .. b) or a end\n"
            "  return table.concat(t, ',')\n"
            "end\n");
    }
    ~PatternState() { lua_close(lua); }

    // Runs a chunk: "" when it ran, else its error.
    std::string run(const std::string& chunk) {
        lua_settop(lua, 0);
        if (luaL_loadbuffer(lua, chunk.data(), chunk.size(), "=test") != 0 ||
            lua_pcall(lua, 0, 0, 0) != 0) {
            const char* e = lua_tostring(lua, -1);
            return e ? e : "(error)";
        }
        return std::string();
    }

    // The value of an expression in which S stands for the string table
    // given: its text, or "error: " and the message.
    std::string value(const std::string& expression, const char* strings) {
        lua_settop(lua, 0);
        const std::string chunk = "local S = " + std::string(strings) + " return show(" + expression + ")";
        if (luaL_loadbuffer(lua, chunk.data(), chunk.size(), "=test") != 0 ||
            lua_pcall(lua, 0, 1, 0) != 0)
            return std::string("error: ") + lua_tostring(lua, -1);
        size_t n = 0;
        const char* s = lua_tolstring(lua, -1, &n);
        return std::string(s, n);
    }

    lua_State* lua;
};

}  // namespace

TEST(ScriptPatterns, OrdinaryPatternsGiveLuasResults) {
    struct Row {
        const char* expression;
        const char* expected;
    };
    const Row rows[] = {
        // find: plain text, positions, init, plain flag, anchors, captures
        {"S.find('hello world', 'o w')", "5|7"},
        {"S.find('hello', 'l')", "3|3"},
        {"S.find('hello', 'xyz')", "nil"},
        {"S.find('a.b', '.', 1, true)", "2|2"},
        {"S.find('a+b', '+', 1, true)", "2|2"},
        {"S.find('hello', '')", "1|0"},
        {"S.find('hello', '', 10)", "6|5"},
        {"S.find('hello', 'l', -2)", "4|4"},
        {"S.find('hello', 'h', -100)", "1|1"},
        {"S.find('abc', '^b')", "nil"},
        {"S.find('abc', '^a')", "1|1"},
        {"S.find('aXb', '%u')", "2|2"},
        {"S.find('the cat', 'c(a)t')", "5|7|a"},
        {"S.find('key = value', '(%w+)%s*=%s*(%w+)')", "1|11|key|value"},
        {"S.find(12345, 3)", "3|3"},
        // match: classes, sets, quantifiers, captures, anchors
        {"S.match('hello 123 world', '%d+')", "123"},
        {"S.match('2024-01-15', '(%d+)-(%d+)-(%d+)')", "2024|01|15"},
        {"S.match('hello', '()ll()')", "3|5"},
        {"S.match('ab', '()')", "1"},
        {"S.match('  trim me  ', '^%s*(.-)%s*$')", "trim me"},
        {"S.match('hello', '.-l')", "hel"},
        {"S.match('hello', '.*l')", "hell"},
        {"S.match('aaa', 'a-b')", "nil"},
        {"S.match('abc', 'b?c')", "bc"},
        {"S.match('hello', 'h.?llo')", "hello"},
        {"S.match('abc', '[^%a]')", "nil"},
        {"S.match('a-b', '[a%-]+')", "a-"},
        {"S.match('a]b', '[]]')", "]"},
        {"S.match('x9_y', '[%d_]+')", "9_"},
        {"S.match('hello', '[^aeiou]+', 2)", "ll"},
        {"S.match('Hello World', '%u%l+', 2)", "World"},
        {"S.match('0x1F', '^0x(%x+)$')", "1F"},
        {"S.match('hello', '(h)(e)(l)(l)(o)')", "h|e|l|l|o"},
        {"S.match('f(a,b)', '%((.-)%)')", "a,b"},
        {"S.match('2^3', '%^')", "^"},
        {"S.match('price: $5', '%$(%d)')", "5"},
        {"S.match('end$', 'd%$$')", "d$"},
        {"S.match('abc$x', 'c$x')", "c$x"},
        {"S.match('key: value', '(%w+):%s(%w+)')", "key|value"},
        {"S.match('a,b;c', '[,;](.)')", "b"},
        {"S.match('\\tx', '%c')", "\t"},
        {"S.match('a.b', '%p')", "."},
        {"S.match('AbC', '%U+')", "b"},
        {"S.match('ab12', '%W')", "nil"},
        // %b, %f and back references
        {"S.match('x [[nested]] y', '%b[]')", "[[nested]]"},
        {"S.match('call f(a(b)c) end', '%b()')", "(a(b)c)"},
        {"S.match('THE (quick) fox', '%f[%a]%a+')", "THE"},
        {"S.match('the cat sat', '%f[%w]s%a+')", "sat"},
        {"S.match('abc', '%f[%z]')", ""},
        {"S.match('x = \"a\" .. \"b\"', '([\"\\'])(.-)%1')", "\"|a"},
        {"S.match('abab', '(ab)%1')", "ab"},
        // gsub: texts with %0 to %9 and %%, tables, functions, counts
        {"S.gsub('hello world', 'o', '0')", "hell0 w0rld|2"},
        {"S.gsub('hello world', '(%w+)', '<%1>')", "<hello> <world>|2"},
        {"S.gsub('hello', '', '-')", "-h-e-l-l-o-|6"},
        {"S.gsub('abc', '%w', '%0%0')", "aabbcc|3"},
        {"S.gsub('abc', 'b', '%%')", "a%c|1"},
        {"S.gsub('abc', 'b', '%x')", "axc|1"},
        {"S.gsub('hello world', '%w+', {hello = 'HI'})", "HI world|2"},
        {"S.gsub('abc', '.', {a = 1})", "1bc|3"},
        {"S.gsub('abc', '%w', function(c) return c:upper() .. '.' end)", "A.B.C.|3"},
        {"S.gsub('abc', '%w', function(c) if c == 'b' then return false end return 'x' end)", "xbx|3"},
        {"S.gsub('hello world', 'o', 'O', 1)", "hellO world|1"},
        {"S.gsub('aaa', '^a', 'b')", "baa|1"},
        {"S.gsub('a.b.c', '%.', '/')", "a/b/c|2"},
        {"S.gsub('abc', '()', '%1')", "1a2b3c4|4"},
        {"S.gsub('one two', '(%w+) (%w+)', '%2 %1')", "two one|1"},
        {"S.gsub('x', 'x', 5)", "5|1"},
        // gmatch: words, pairs, empty matches, '^' as a plain byte
        {"collect(S.gmatch('one two three', '%a+'))", "one,two,three"},
        {"collect(S.gmatch('a=1, b=2', '(%w+)=(%w+)'))", "a=1,b=2"},
        {"collect(S.gmatch('abc', 'x*'))", ",,,"},
        {"collect(S.gmatch('a^b^', '^'))", "^,^"},
        {"collect(S.gmatch('', '.'))", ""},
        // rep
        {"S.rep('ab', 3)", "ababab"},
        {"S.rep('x', 0)", ""},
        {"S.rep('x', -1)", ""},
        {"S.rep('', 5)", ""},
        {"S.rep('xy', 2.7)", "xyxy"},
    };
    PatternState state;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expression);
        EXPECT_EQ(state.value(row.expression, "string"), row.expected);
        EXPECT_EQ(state.value(row.expression, "stock"), row.expected);
    }
}

// Malformed patterns and refused arguments end in the same errors as the
// stock library's.
TEST(ScriptPatterns, PatternErrorsAreLuas) {
    struct Row {
        const char* expression;
        const char* error;
    };
    const Row rows[] = {
        {"S.find('abc', '[a-')", "malformed pattern (missing ']')"},
        {"S.find('abc', 'a%')", "malformed pattern (ends with '%')"},
        {"S.match('abc', '(a')", "unfinished capture"},
        {"S.match('abc', 'a)')", "invalid pattern capture"},
        {"S.gsub('abc', 'a', '%2')", "invalid capture index"},
        {"S.match('abc', '%1')", "invalid capture index"},
        {"S.match('abc', '%b(')", "unbalanced pattern"},
        {"S.match('abc', '%fx')", "missing '[' after '%f' in pattern"},
        {"S.gsub('abc', 'b', true)", "string/function/table expected"},
        {"S.gsub('abc', 'b', {b = {}})", "invalid replacement value (a table)"},
        {"S.find(nil, 'a')", "bad argument #1 to 'find' (string expected, got nil)"},
        {"S.rep('x')", "bad argument #2 to 'rep' (number expected, got no value)"},
    };
    PatternState state;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expression);
        const std::string ours = state.value(row.expression, "string");
        EXPECT_NE(ours.find(row.error), std::string::npos) << ours;
        const std::string stock = state.value(row.expression, "stock");
        EXPECT_EQ(ours, stock);
    }
}

// A pattern that backtracks without end runs out of steps, naming the
// function, in each of the four; ordinary work on a long text stays far
// below the budget.
TEST(ScriptPatterns, RunawayPatternsStopWithAClearError) {
    PatternState small(1000000);
    small.run("text = string.rep('a', 20000) pattern = string.rep('a*', 12) .. 'b'");
    const char* calls[][2] = {
        {"S.find(text, pattern)", "string.find: the pattern took more than 1000000 matching steps"},
        {"S.match(text, pattern)", "string.match: the pattern took more than 1000000 matching steps"},
        {"S.gsub(text, pattern, '')", "string.gsub: the pattern took more than 1000000 matching steps"},
        {"collect(S.gmatch(text, pattern))",
         "string.gmatch: the pattern took more than 1000000 matching steps"},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call[0]);
        const std::string result = small.value(call[0], "string");
        EXPECT_NE(result.find(call[1]), std::string::npos) << result;
    }
    // Nesting deeper than the matcher allows is an error, not a crash.
    EXPECT_NE(small.value("S.match(string.rep('a', 300), string.rep('a?', 300))", "string")
                  .find("pattern too complex"),
              std::string::npos);

    // With the engine's budget, ordinary patterns over a megabyte of text.
    PatternState full;
    full.run("big = string.rep('ab ', 400000)");
    EXPECT_EQ(full.value("select(2, S.gsub(big, 'a', 'c'))", "string"), "400000");
    EXPECT_EQ(full.value("select(2, S.gsub(big, '%a+', '<%0>'))", "string"), "400000");
    EXPECT_EQ(full.value("S.find(big .. 'x', 'b x')", "string"), "1199999|1200001");
    EXPECT_EQ(full.value("#S.match(big, '^[ab ]*')", "string"), "1200000");
}
