// The shape of the source tree: the game's floors include one way
// (engine -> script -> scene -> editor -> worldgen -> world, the player
// beside the world), the engine library knows nothing of the game, the
// window system is reached only through the platform folder, and the
// configuration is read above the world. Each rule is a row of one table,
// checked over every source file of the tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path root = fs::path(BLOCKSCAPE_TEST_SOURCE_DIR).parent_path();

struct SourceFile {
    std::string path;  // relative to the source root, with '/'
    std::string text;
};

const std::vector<SourceFile>& sourceFiles() {
    static const std::vector<SourceFile> files = [] {
        std::vector<SourceFile> all;
        for (const char* top : {"src", "corekit_src", "tools", "bench", "fuzz"}) {
            if (!fs::exists(root / top)) continue;
            for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
                const std::string ext = entry.path().extension().string();
                if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
                std::ifstream in(entry.path());
                std::stringstream text;
                text << in.rdbuf();
                all.push_back({fs::relative(entry.path(), root).generic_string(), text.str()});
            }
        }
        return all;
    }();
    return files;
}

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// The quoted and bracketed includes of a file.
std::vector<std::string> includesOf(const std::string& text) {
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<std::string> found;
    std::istringstream lines(text);
    std::string line;
    std::smatch m;
    while (std::getline(lines, line))
        if (std::regex_search(line, m, include)) found.push_back(m[1]);
    return found;
}

// The text without comments and string literals, for looking at calls.
std::string codeOnly(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "//") == 0) {
            while (i < text.size() && text[i] != '\n') ++i;
            out += '\n';
        } else if (text.compare(i, 2, "/*") == 0) {
            const size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 1;
        } else if (text[i] == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

struct Rule {
    const char* what;
    std::vector<std::string> filesUnder;  // path prefixes the rule covers
    std::vector<std::string> exceptUnder;
    std::vector<std::string> forbiddenIncludes;  // include path prefixes
    const char* forbiddenCode;                   // a pattern, or null
};

const std::vector<Rule>& rules() {
    static const std::vector<Rule> table = {
        {"the world includes no floor above it, nor the player",
         {"src/world/"}, {},
         {"editor/", "player/", "scene/", "script/", "engine/", "worldgen/"}, nullptr},
        {"world generation includes only the world below it",
         {"src/worldgen/"}, {},
         {"editor/", "player/", "scene/", "script/", "engine/"}, nullptr},
        {"the player stands beside the world and below the scene",
         {"src/player/"}, {},
         {"world/", "editor/", "worldgen/", "scene/", "script/", "engine/"}, nullptr},
        {"the editor includes no floor above it",
         {"src/editor/"}, {}, {"scene/", "script/", "engine/"}, nullptr},
        {"the scene includes neither the script nor the engine",
         {"src/scene/"}, {}, {"script/", "engine/"}, nullptr},
        {"the script reaches the editor only through the scene",
         {"src/script/"}, {}, {"engine/", "editor/", "worldgen/"}, nullptr},
        {"tools and benchmarks use no editor",
         {"tools/", "bench/"}, {}, {"editor/"}, nullptr},
        {"the engine library knows nothing of the game",
         {"corekit_src/"}, {},
         {"engine/", "script/", "scene/", "editor/", "worldgen/", "world/", "player/"}, nullptr},
        {"window-system headers only in the platform folder",
         {"src/", "corekit_src/", "tools/", "bench/"}, {"corekit_src/platform/"},
         {"GL/glut.h", "GL/freeglut", "GL/glx", "X11/"}, R"(\bglut[A-Z]\w*\s*\()"},
        {"the configuration is read above the world, the editor and the player",
         {"src/world/", "src/worldgen/", "src/editor/", "src/player/"}, {},
         {"XMLSimple.h"}, R"(\bconfig\s*\.\s*get|deviceManager\s*->\s*config)"},
    };
    return table;
}

bool covered(const Rule& rule, const std::string& path) {
    for (const std::string& e : rule.exceptUnder)
        if (startsWith(path, e)) return false;
    for (const std::string& p : rule.filesUnder)
        if (startsWith(path, p)) return true;
    return false;
}

}  // namespace

TEST(Layout, EveryRuleHoldsOverTheWholeTree) {
    ASSERT_GT(sourceFiles().size(), 100u) << "the sources are found under " << root;
    for (const Rule& rule : rules()) {
        SCOPED_TRACE(rule.what);
        int coveredFiles = 0;
        for (const SourceFile& f : sourceFiles()) {
            if (!covered(rule, f.path)) continue;
            ++coveredFiles;
            for (const std::string& inc : includesOf(f.text))
                for (const std::string& bad : rule.forbiddenIncludes)
                    EXPECT_FALSE(startsWith(inc, bad)) << f.path << " includes " << inc;
            if (rule.forbiddenCode) {
                const std::regex pattern(rule.forbiddenCode);
                std::smatch m;
                const std::string code = codeOnly(f.text);
                EXPECT_FALSE(std::regex_search(code, m, pattern)) << f.path << ": " << m.str();
            }
        }
        EXPECT_GT(coveredFiles, 0) << "the rule looks at some files";
    }
}

// Folders of the game that include each other, directly or through others,
// would tie them into one: the include graph between folders has no cycle.
TEST(Layout, GameFoldersIncludeEachOtherInNoLoop) {
    std::map<std::string, std::set<std::string>> edges;
    for (const SourceFile& f : sourceFiles()) {
        if (!startsWith(f.path, "src/")) continue;
        const std::string from = f.path.substr(4, f.path.find('/', 4) - 4);
        for (const std::string& inc : includesOf(f.text)) {
            const size_t slash = inc.find('/');
            if (slash == std::string::npos) continue;
            const std::string to = inc.substr(0, slash);
            if (to != from && fs::is_directory(root / "src" / to)) edges[from].insert(to);
        }
    }
    // Depth-first search for a path back to where it started.
    std::map<std::string, int> state;  // 0 new, 1 on the path, 2 done
    std::vector<std::string> path;
    std::function<bool(const std::string&)> visit = [&](const std::string& n) {
        state[n] = 1;
        path.push_back(n);
        for (const std::string& m : edges[n]) {
            if (state[m] == 1) {
                path.push_back(m);
                return true;
            }
            if (state[m] == 0 && visit(m)) return true;
        }
        path.pop_back();
        state[n] = 2;
        return false;
    };
    for (const auto& e : edges) {
        if (state[e.first] != 0) continue;
        if (visit(e.first)) {
            std::string loop;
            for (const std::string& n : path) loop += n + " ";
            FAIL() << "folders include each other: " << loop;
        }
    }
}
