// Every Lua example of docs/scripting.md run in the real program on the
// shipped game folder. Whole scripts (those that define lua_loop) run one by
// one for a few dozen frames; the short examples run together, one per
// frame inside lua_loop after the world is drawn. Any script error or
// refused call fails the test, naming the example's line in the guide.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

struct Example {
    int guideLine = 0;  // line of the first code line in the guide
    std::string code;
};

std::vector<Example> guideExamples(const std::string& guide) {
    std::vector<Example> examples;
    std::istringstream in(guide);
    std::string line;
    int number = 0;
    Example* open = nullptr;
    while (std::getline(in, line)) {
        ++number;
        if (open == nullptr && line == "```lua") {
            examples.push_back(Example{number + 1, ""});
            open = &examples.back();
        } else if (open != nullptr && line == "```") {
            open = nullptr;
        } else if (open != nullptr) {
            open->code += line + "\n";
        }
    }
    return examples;
}

bool isWholeScript(const Example& e) { return e.code.find("function lua_loop(") != std::string::npos; }

int lineCount(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

// Empty callbacks for every custom object type a world may hold, defined
// first so that a script's own definitions replace them.
std::string defaultCallbacks() {
    std::string s =
        "function lua_onInitGame() end\n"
        "function lua_onUninitGame() end\n"
        "function lua_getNbObjects() return 2 end\n";
    for (int n = 0; n < 32; ++n)
        for (const char* base : {"lua_load_", "lua_manage_", "lua_draw_", "lua_unload_"})
            s += "function " + std::string(base) + std::to_string(n) + "() end\n";
    return s;
}

// The script lines that the report names ("world.lua:12"), mapped back to
// the guide through the line of world.lua where each example starts.
std::string whereInGuide(const std::string& report, const std::vector<int>& exampleStarts,
                         const std::vector<const Example*>& examples) {
    std::smatch m;
    std::string text = report, where;
    static const std::regex position("world\\.lua:([0-9]+)");
    while (std::regex_search(text, m, position)) {
        const int line = std::stoi(m[1]);
        for (size_t i = examples.size(); i-- > 0;)
            if (line >= exampleStarts[i]) {
                where += " docs/scripting.md:" +
                         std::to_string(examples[i]->guideLine + line - exampleStarts[i]);
                break;
            }
        text = m.suffix();
    }
    return where.empty() ? " (no script line named)" : where;
}

RunResult runGame(const std::string& script) {
    GameFolder dir(GameFolder::demo);
    writeFile(dir.file("world.lua"), script);
    GameProcess game(dir.path());
    return game.wait(180);
}

void expectClean(const RunResult& r, const std::string& where) {
    EXPECT_EQ(r.exitStatus, 0) << "example at" << where << "\n" << r.err;
    EXPECT_EQ(r.err.find("ERROR : "), std::string::npos) << "example at" << where << "\n" << r.err;
}

class ScriptingGuide : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
        examples = guideExamples(
            readFile(std::string(BLOCKSCAPE_TEST_SOURCE_DIR) + "/../docs/scripting.md"));
        ASSERT_GT(examples.size(), 40u) << "the guide's examples are found";
    }
    std::vector<Example> examples;
};

}  // namespace

TEST_F(ScriptingGuide, ShortExamplesRunOnePerFrame) {
    std::string script = defaultCallbacks() + "local docExamples = {}\n";
    std::vector<int> starts;
    std::vector<const Example*> used;
    for (const Example& e : examples) {
        if (isWholeScript(e)) continue;
        script += "docExamples[" + std::to_string(used.size() + 1) + "] = function()\n";
        starts.push_back(lineCount(script) + 1);
        used.push_back(&e);
        script += e.code + "end\n";
    }
    script +=
        "local docFrame = 0\n"
        "function lua_loop()\n"
        "  clearBackground()\n"
        "  draw3DWorld()\n"
        "  draw2DWorld()\n"
        "  docFrame = docFrame + 1\n"
        "  local example = docExamples[docFrame]\n"
        "  if example then example() end\n"
        "  if docFrame == " +
        std::to_string(used.size() + 10) +
        " then print('examples done') quitGame() end\n"
        "end\n";
    const RunResult r = runGame(script);
    const std::string where = whereInGuide(r.err, starts, used);
    expectClean(r, where);
    EXPECT_NE(r.out.find("lua print: examples done"), std::string::npos) << where << "\n" << r.err;
}

TEST_F(ScriptingGuide, WholeScriptsRunForAFewFrames) {
    int run = 0;
    for (const Example& e : examples) {
        if (!isWholeScript(e)) continue;
        ++run;
        // The script's own loop runs 40 frames, then the game quits.
        std::string script = defaultCallbacks();
        const int start = lineCount(script) + 1;
        script += e.code +
                  "local docLoop = lua_loop\n"
                  "local docFrame = 0\n"
                  "function lua_loop()\n"
                  "  docLoop()\n"
                  "  docFrame = docFrame + 1\n"
                  "  if docFrame == 40 then print('example done') quitGame() end\n"
                  "end\n";
        const RunResult r = runGame(script);
        const std::string where = whereInGuide(r.err, {start}, {&e});
        SCOPED_TRACE("example starting at docs/scripting.md:" + std::to_string(e.guideLine));
        expectClean(r, where);
        EXPECT_NE(r.out.find("lua print: example done"), std::string::npos) << r.err;
    }
    EXPECT_GE(run, 5);
}
