// A game folder is untrusted input: hostile calls and files, one row each,
// through the real program. Rows that end the game (a refused call, a
// refused start) each run in a folder of their own, all started together;
// files that the game refuses and plays on run as one game that tries them
// in turn and prints what it found.
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// One hostile case: what is planted in the game folder, the program's
// arguments, the script's frame 1, and what must come of it.
struct HostileCase {
    const char* name;
    // Lua statements run in the first frame (the game quits at frame 3);
    // __DIR__ stands for the game folder's path.
    std::string firstFrame;
    // The exit status and a text the console (output and errors) shows.
    int exitStatus;
    std::string shown;
    std::function<void(const std::string& dir)> plant = nullptr;
    std::vector<std::string> args = {};
    // Checks on the folder afterwards.
    std::function<void(const std::string& dir)> check = nullptr;
    // A whole world.lua of its own instead of the starter one.
    std::string script = "";
};

std::string gameScript(const HostileCase& c) {
    if (!c.script.empty()) return c.script;
    return starterWorldCallbacks() +
           "frame = 0\n"
           "function lua_loop()\n"
           "  frame = frame + 1\n"
           "  if frame == 1 then\n" +
           c.firstFrame +
           "\n  end\n"
           "  if frame == 3 then quitGame() end\n"
           "end\n";
}

// Runs every case in a folder of its own, a few programs at a time.
void runCases(const std::vector<HostileCase>& cases) {
    const size_t together = 4;
    for (size_t first = 0; first < cases.size(); first += together) {
        std::vector<std::unique_ptr<GameFolder>> folders;
        std::vector<std::unique_ptr<GameProcess>> games;
        const size_t end = std::min(cases.size(), first + together);
        for (size_t i = first; i < end; ++i) {
            folders.emplace_back(new GameFolder());
            const std::string& dir = folders.back()->path();
            std::string script = gameScript(cases[i]);
            for (size_t at; (at = script.find("__DIR__")) != std::string::npos;)
                script.replace(at, 7, dir);
            writeFile(dir + "/world.lua", script);
            if (cases[i].plant) cases[i].plant(dir);
            games.emplace_back(new GameProcess(dir, cases[i].args));
        }
        for (size_t i = first; i < end; ++i) {
            const HostileCase& c = cases[i];
            const RunResult r = games[i - first]->wait(120);
            SCOPED_TRACE(c.name);
            EXPECT_EQ(r.exitStatus, c.exitStatus) << r.out << r.err;
            EXPECT_NE((r.out + r.err).find(c.shown), std::string::npos)
                << "expected: " << c.shown << "\n" << r.out << r.err;
            if (c.check) c.check(folders[i - first]->path());
        }
    }
}

std::string le32(int32_t v) {
    std::string s(4, '\0');
    std::memcpy(&s[0], &v, 4);
    return s;
}

std::string lef(float v) {
    std::string s(4, '\0');
    std::memcpy(&s[0], &v, 4);
    return s;
}

// A saved game: the player at (x, 2, 3), yaw 4, pitch 5, movement type,
// then the global variables' block as given.
std::string savedGame(float x, int32_t type, const std::string& globals) {
    return lef(x) + lef(2) + lef(3) + lef(4) + lef(5) + le32(type) + globals;
}

// The message of a refused saved-game name.
std::string refusedName(const std::string& name, const std::string& why) {
    return "'" + name + "' cannot be a saved game: " + why;
}

void plantOutsideFolder(const std::string& dir) { fs::create_directories(dir + "/outside"); }

void noFile(const std::string& path) {
    struct stat info;
    EXPECT_NE(lstat(path.c_str(), &info), 0) << path << " was made";
}

}  // namespace

// saveGame and loadGame take a plain file name of the game folder; the
// game's own files, links and anything but regular files are refused at
// the call, naming the function.
TEST(HostileGame, SavedGameNamesOutsideTheRulesAreRefusedAtTheCall) {
    const std::string own = "it is one of the game's own files or has an extension the engine loads";
    const std::string originalWorld = readFile(std::string(BLOCKSCAPE_STARTER_DIR) + "/world.dat");
    auto keepsWorld = [originalWorld](const std::string& dir) {
        EXPECT_EQ(readFile(dir + "/world.dat"), originalWorld);
    };
    std::vector<HostileCase> cases = {
        {"absolute path", "saveGame('__DIR__/outside/abs.sav')", 1,
         "it is an absolute path; give a plain file name",
         plantOutsideFolder, {}, [](const std::string& dir) { noFile(dir + "/outside/abs.sav"); }},
        {"climbing out", "saveGame('../../x.sav')", 1,
         refusedName("../../x.sav", "it has a folder part")},
        {"folder part", "saveGame('outside/g.sav')", 1,
         refusedName("outside/g.sav", "it has a folder part"), plantOutsideFolder, {},
         [](const std::string& dir) { noFile(dir + "/outside/g.sav"); }},
        {"the world file", "saveGame('world.dat')", 1, refusedName("world.dat", own), nullptr, {},
         keepsWorld},
        {"the script", "saveGame('world.lua')", 1, refusedName("world.lua", own)},
        {"the settings", "saveGame('config.xml')", 1, refusedName("config.xml", own)},
        {"the extensions list", "saveGame('extensions.txt')", 1,
         refusedName("extensions.txt", own)},
        {"a picture's extension", "saveGame('Sky.PNG')", 1, refusedName("Sky.PNG", own)},
        {"a sound's extension", "loadGame('sound/step.wav')", 1,
         refusedName("sound/step.wav", "it has a folder part")},
        {"an empty name", "saveGame('')", 1, refusedName("", "the file name is empty")},
        {"loading a system file", "loadGame('/etc/passwd')", 1,
         refusedName("/etc/passwd", "it is an absolute path")},
        {"loading the world", "loadGame('world.dat')", 1, refusedName("world.dat", own)},
        {"a shipped link", "saveGame('g.sav')", 1,
         refusedName("g.sav", "it is a symbolic link"),
         [](const std::string& dir) {
             plantOutsideFolder(dir);
             ASSERT_EQ(symlink((dir + "/outside/target").c_str(), (dir + "/g.sav").c_str()), 0);
         },
         {}, [](const std::string& dir) { noFile(dir + "/outside/target"); }},
        {"a named pipe", "loadGame('pipe.sav')", 1,
         refusedName("pipe.sav", "it is not a regular file"),
         [](const std::string& dir) { ASSERT_EQ(mkfifo((dir + "/pipe.sav").c_str(), 0600), 0); }},
        {"a folder", "saveGame('folder.sav')", 1,
         refusedName("folder.sav", "it is not a regular file"),
         [](const std::string& dir) { fs::create_directories(dir + "/folder.sav"); }},
    };
    runCases(cases);
}

// Damaged saved games are refused whole with one line naming the file and
// the byte; the game goes on with the player and the globals as they were.
TEST(HostileGame, DamagedSavedGamesAreRefusedAndTheGameGoesOn) {
    GameFolder dir;
    const std::string oneGlobal = le32(1) + le32(1) + "a" + le32(7);
    const struct {
        const char* file;
        std::string bytes;
        const char* problem;
    } files[] = {
        {"nan.sav", savedGame(NAN, 0, le32(0)),
         "the position x is not a finite number within 1e9 (at byte 0 of 28)"},
        {"infinite.sav", savedGame(-INFINITY, 0, le32(0)),
         "the position x is not a finite number within 1e9 (at byte 0 of 28)"},
        {"far.sav", savedGame(3e38f, 0, le32(0)),
         "the position x is not a finite number within 1e9 (at byte 0 of 28)"},
        {"type.sav", savedGame(1, 7, le32(0)), "movement type 7 is not 0 to 3 (at byte 20 of 28)"},
        {"cut-player.sav", savedGame(1, 0, "").substr(0, 13),
         "the player's block is cut short: 24 bytes needed, 13 there (at byte 0 of 13)"},
        {"cut-globals.sav", savedGame(1, 0, oneGlobal.substr(0, 11)),
         "the count of global variables 1 does not fit in the bytes left (at byte 24 of 35)"},
        {"huge-count.sav", savedGame(1, 0, le32(0x40000000) + oneGlobal.substr(4)),
         "the count of global variables 1073741824 does not fit in the bytes left (at byte 24 of "
         "37)"},
        {"trailing.sav", savedGame(1, 0, oneGlobal + "x"),
         "1 bytes follow the last global variable (at byte 37 of 38)"},
    };
    std::string frames;
    int frame = 1;
    for (const auto& f : files) {
        writeFile(dir.file(f.file), f.bytes);
        frames += "  if frame == " + std::to_string(frame++) + " then loadGame('" + f.file + "') end\n";
    }
    // A good one last: it loads.
    writeFile(dir.file("good.sav"), savedGame(40, 2, oneGlobal));
    frames += "  if frame == " + std::to_string(frame++) + " then loadGame('good.sav') end\n";
    frames += "  if frame == " + std::to_string(frame) +
              " then local x = getPlayerPosition() print(x) print(getGlobalVar('a')) quitGame() end\n";
    const RunResult r = runGameScript(
        dir.path(), starterWorldCallbacks("setGlobalVar('a', 1) setPlayerPosition(9, 10, 11)") +
                        "frame = 0\n"
                        "function lua_loop()\n"
                        "  frame = frame + 1\n"
                        "  if frame < " + std::to_string(frame - 1) +
                        " then local x = getPlayerPosition() print(x) print(getGlobalVar('a')) end\n" +
                        frames + "end\n");
    ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;
    for (const auto& f : files)
        EXPECT_NE(r.out.find("Loading game from file " + std::string(f.file) + "\nSaved game " +
                             f.file + " is damaged and was not loaded: " + f.problem + "\n"),
                  std::string::npos)
            << f.file << "\n" << r.out;
    // Nothing changed until the good one: position 9, a = 1 each frame.
    size_t printed = 0;
    for (size_t at = 0; (at = r.out.find("lua print: 9\nlua print: 1\n", at)) != std::string::npos; ++at)
        ++printed;
    EXPECT_EQ(printed, sizeof files / sizeof files[0]) << r.out;
    EXPECT_NE(r.out.find("Loading game from file good.sav\nlua print: 40\nlua print: 7\n"),
              std::string::npos)
        << r.out;
}
