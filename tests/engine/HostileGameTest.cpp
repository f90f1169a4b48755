// A game folder is untrusted input: hostile calls and files, one row each,
// through the real program. Rows that end the game (a refused call, a
// refused start) each run in a folder of their own, all started together;
// files that the game refuses and plays on run as one game that tries them
// in turn and prints what it found.
#include "TestSupport.h"
#include "ConfigEdit.h"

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
    const std::string originalWorld = readFile(testsupport::starterDir() + "/world.dat");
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
        {"another save's world changes", "saveGame('g.sav.world')", 1,
         refusedName("g.sav.world", "it is the name of a saved game's world changes")},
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

namespace {

// The line of the first-frame statements in gameScript's script.
const std::string kFirstFrameLine = "world.lua:12: ";

void setEntry(const std::string& dir, const char* group, const char* key, const char* value) {
    ASSERT_EQ(ConfigEdit::writeEntry(dir + "/config.xml", group, key, value), "");
}

void openString(const std::string& dir) { setEntry(dir, "string", "script_libraries", "string"); }

void replaceWithPipe(const std::string& path) {
    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
}

std::string loadRefused(const char* function, const std::string& why) {
    return std::string(function) + ": " + why;
}

}  // namespace

// The files a script loads stay in the game folder (or the engine's own
// assets): a path out of it is refused at the call, naming the function,
// and so is anything but a regular file.
TEST(HostileGame, LoadsOutsideTheGameFolderAreRefusedAtTheCall) {
    std::vector<HostileCase> cases = {
        {"model by absolute path", "load3DModel('/etc/passwd')", 1,
         loadRefused("load3DModel", "'/etc/passwd' is an absolute path")},
        {"model climbing out", "load3DModel('models/../../../etc/passwd')", 1,
         loadRefused("load3DModel", "'models/../../../etc/passwd' leaves the game folder")},
        {"animated model frame out", "load3DModelAnimated(100, '../frame.obj')", 1,
         loadRefused("load3DModelAnimated", "'../frame.obj' leaves the game folder")},
        {"sprite climbing out", "load2DSprite('../../sky.png')", 1,
         loadRefused("load2DSprite", "'../../sky.png' leaves the game folder")},
        {"sound by absolute path", "loadSound('/dev/zero')", 1,
         loadRefused("loadSound", "'/dev/zero' is an absolute path")},
        {"model through a shipped link", "load3DModel('link.obj')", 1,
         loadRefused("load3DModel", "'link.obj' leads out of the game folder"),
         [](const std::string& dir) {
             ASSERT_EQ(symlink("/etc/passwd", (dir + "/link.obj").c_str()), 0);
         }},
        {"sprite that is a named pipe", "load2DSprite('pipe.png')", 1,
         loadRefused("load2DSprite", "'pipe.png' is not a regular file"),
         [](const std::string& dir) { ASSERT_EQ(mkfifo((dir + "/pipe.png").c_str(), 0600), 0); }},
        {"model naming a material file outside", "load3DModel('evil.obj')", 1,
         "the material file \"../../../etc/x.mtl\" of model \"evil.obj\" lies outside",
         [](const std::string& dir) {
             writeFile(dir + "/evil.obj", "mtllib ../../../etc/x.mtl\nv 0 0 0\n");
         }},
        {"model naming a texture outside", "load3DModel('evil.obj')", 1,
         "the texture \"/etc/x.png\" of model \"evil.obj\" lies outside",
         [](const std::string& dir) {
             writeFile(dir + "/evil.obj", "mtllib evil.mtl\nv 0 0 0\n");
             writeFile(dir + "/evil.mtl", "newmtl a\nmap_Kd /etc/x.png\n");
         }},
        {"model whose texture is a link out", "load3DModel('evil.obj')", 1,
         "the texture cannot be read: 'skin.png' leads out of the game folder",
         [](const std::string& dir) {
             writeFile(dir + "/evil.obj", "mtllib evil.mtl\nv 0 0 0\n");
             writeFile(dir + "/evil.mtl", "newmtl a\nmap_Kd skin.png\n");
             ASSERT_EQ(symlink("/etc/passwd", (dir + "/skin.png").c_str()), 0);
         }},
        {"model whose material file is a named pipe", "load3DModel('piped.obj')", 1,
         "the material file cannot be read: 'pipe.mtl' is not a regular file",
         [](const std::string& dir) {
             writeFile(dir + "/piped.obj", "mtllib pipe.mtl\nv 0 0 0\n");
             ASSERT_EQ(mkfifo((dir + "/pipe.mtl").c_str(), 0600), 0);
         }},
        {"link to the engine's own asset",
         "local s = load2DSprite('shared.png') unload2DSprite(s) print('shared loaded')", 0,
         "lua print: shared loaded",
         [](const std::string& dir) {
             ASSERT_EQ(symlink((testsupport::gameDir() + "/loading.png").c_str(), (dir + "/shared.png").c_str()), 0);
         }},
        {"sound that is a folder", "loadSound('sound')", 1,
         loadRefused("loadSound", "'sound' is not a regular file"),
         [](const std::string& dir) { fs::create_directories(dir + "/sound"); }},
    };
    runCases(cases);
}

// Index arguments are checked at the call: a cube type that does not
// exist is refused there, with the function's signature.
TEST(HostileGame, IndexArgumentsAreCheckedAtTheCall) {
    std::vector<HostileCase> cases = {
        {"negative cube type", "createCube(0, 0, 0, 2, 2, 2, -1)", 1,
         "createCube: cube type -1 does not exist (the world's types are 0 to "},
        {"cube type past the last", "createCube(0, 0, 0, 2, 2, 2, 100000)", 1,
         "Calling createCube(x1, y1, z1, x2, y2, z2, type)"},
    };
    runCases(cases);
}

// Settings are bounded: a value outside its limits is refused at the start
// with a report naming the key and the limits, where it once ended in a
// signal on the first frame.
TEST(HostileGame, SettingsOutsideTheirLimitsAreRefused) {
    std::vector<HostileCase> cases = {
        {"view distance 1e12", "", 1,
         "config.xml: view_distance is 1e+12, outside its limits 50 to 100000.",
         [](const std::string& dir) { setEntry(dir, "double", "view_distance", "1e12"); }},
        {"cube of 1e-10", "", 1,
         "config.xml: size_one_cube is 1e-10, outside its limits 0.01 to 1000.",
         [](const std::string& dir) { setEntry(dir, "double", "size_one_cube", "1e-10"); }},
        {"region of 100000 cubes", "", 1,
         "config.xml: size_one_region is 100000, outside its limits 1 to 256.",
         [](const std::string& dir) { setEntry(dir, "int", "size_one_region", "100000"); }},
        {"no memory for the script", "", 1,
         "config.xml: script_memory_mb is -5, outside its limits 1 to 65536.",
         [](const std::string& dir) { setEntry(dir, "int", "script_memory_mb", "-5"); }},
    };
    runCases(cases);
}

// Runaway work ends in a report naming the script line, wherever it runs:
// a pattern that backtracks without end, callbacks that are each under the
// limit but over it together in one frame, the world drawn inside its own
// drawing, memory past the cap through string.rep and concatenation. A
// text of fifty million characters is drawn cut short, without a stall.
TEST(HostileGame, RunawayWorkIsStoppedEverywhere) {
    const std::string callbacks = starterWorldCallbacks();
    std::vector<HostileCase> cases = {
        {"runaway pattern",
         "string.find(string.rep('a', 20000), string.rep('a*', 12) .. 'b')", 1,
         kFirstFrameLine + "string.find: the pattern took more than", openString},
        {"callbacks over the limit together", "", 1,
         "the script's callbacks ran for more than 5 seconds in all in one frame", nullptr, {},
         nullptr,
         callbacks +
             "function busy() local t = getTime() while getTime() - t < 2000 do end end\n"
             "function lua_manage_0() busy() end function lua_manage_1() busy() end\n"
             "function lua_loop() end\n"},
        {"world drawn in a draw callback", "", 1,
         "draw3DWorld cannot be called from inside a draw callback", nullptr, {}, nullptr,
         callbacks +
             "function lua_draw_0() draw3DWorld() end function lua_draw_1() draw3DWorld() end\n"
             "frame = 0\n"
             "function lua_loop() frame = frame + 1 clearBackground() draw3DWorld() "
             "draw2DWorld() if frame == 30 then quitGame() end end\n"},
        {"2D pass inside its own count", "", 1,
         "draw2DWorld cannot be called from inside a draw callback", nullptr, {}, nullptr,
         callbacks +
             "function lua_getNbObjects() draw2DWorld() return 2 end\n"
             "function lua_loop() draw2DWorld() end\n"},
        {"string.rep of 2^31", "local s = string.rep('x', 2^31)", 1,
         kFirstFrameLine + "not enough memory (the script went past its memory cap of 16 MB",
         [](const std::string& dir) {
             openString(dir);
             setEntry(dir, "int", "script_memory_mb", "16");
         }},
        {"concatenation past the cap",
         "local s = string.rep('x', 6000000) local t = s .. s .. s", 1,
         kFirstFrameLine + "not enough memory (the script went past its memory cap of 16 MB",
         [](const std::string& dir) {
             openString(dir);
             setEntry(dir, "int", "script_memory_mb", "16");
         }},
        {"fifty million characters of text",
         "drawText(string.rep('x', 50000000), 0, 0) drawTextCenter(string.rep('y', 50000000)) "
         "print('text drawn')",
         0, "lua print: text drawn", openString},
    };
    runCases(cases);
}

// Files of the game that are no regular files, a precompiled script, and
// recording over the game's own files are refused before anything else
// happens, with a clear report.
TEST(HostileGame, GameFilesAndRecordTargetsThatCannotBeUsedAreRefused) {
    const std::string originalWorld = readFile(testsupport::starterDir() + "/world.dat");
    auto keepsWorld = [originalWorld](const std::string& dir) {
        EXPECT_EQ(readFile(dir + "/world.dat"), originalWorld);
    };
    std::vector<HostileCase> cases = {
        {"settings as a named pipe", "", 1, "config.xml is not a regular file",
         [](const std::string& dir) { replaceWithPipe(dir + "/config.xml"); }},
        {"world as a named pipe", "", 1, "world file 'world.dat' is not a regular file",
         [](const std::string& dir) { replaceWithPipe(dir + "/world.dat"); }},
        {"precompiled script", "", 1,
         "world.lua is precompiled Lua (bytecode), which the engine does not run", nullptr, {},
         nullptr, std::string("\x1bLuaQ\0\x01\x04\x08", 8) + "rest of a chunk"},
        {"precompiled script after a first # line", "", 1,
         "world.lua is precompiled Lua (bytecode)", nullptr, {}, nullptr,
         "#!/usr/bin/blockscape\n\x1bLuaQ"},
        {"recording over the world", "", 1,
         "refused, it is one of a game's own files", nullptr, {"--record", "world.dat"},
         keepsWorld},
        {"recording over the script", "", 1, "refused, it is one of a game's own files", nullptr,
         {"--record", "world.lua"}},
        {"recording into a named pipe", "", 1, "refused, it is not a regular file",
         [](const std::string& dir) { ASSERT_EQ(mkfifo((dir + "/rec.replay").c_str(), 0600), 0); },
         {"--record", "rec.replay"}},
        {"recording through a link", "", 1, "refused, it is a symbolic link",
         [](const std::string& dir) {
             plantOutsideFolder(dir);
             ASSERT_EQ(symlink((dir + "/outside/x").c_str(), (dir + "/rec.replay").c_str()), 0);
         },
         {"--record", "rec.replay"}, [](const std::string& dir) { noFile(dir + "/outside/x"); }},
    };
    runCases(cases);
}
