// Saved games written and read by the real program on the script's request:
// the byte layout, the round trip of the player block and the global
// variables, and a save that cannot be created.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

using namespace testsupport;

namespace {

// A game script that runs `actions` (Lua statements keyed by frame number)
// and quits after the last one.
std::string scriptWith(const std::string& frames) {
    // The frame tests go inside lua_loop after the counter grows, so the first call sees frame 1.
    return starterWorldCallbacks() +
           "frame = 0\n"
           "function lua_loop()\n"
           "  frame = frame + 1\n" +
           frames + "end\n";
}

// memcpy reads the float in the host's byte order without an unaligned cast. Each offset must
// leave four bytes, which the size assertions before each use ensure.
float floatAt(const std::string& bytes, size_t offset) {
    float v = 0;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

}  // namespace

TEST(SavedGame, EmptySaveIs28BytesAndARoundTripRestoresEverything) {
    GameFolder dir;

    RunResult r = runGameScript(dir.path(), scriptWith("  if frame == 1 then saveGame('empty.sav') end\n"
                                            "  if frame == 3 then quitGame() end\n"));
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_NE(r.out.find("Saving game into file empty.sav\n"), std::string::npos);
    const std::string empty = readFile(dir.file("empty.sav"));
    // 20 bytes of floats (x, y, z, yaw, pitch), the movement type at 20 and the count of globals
    // at 24 make 28.
    ASSERT_EQ(empty.size(), 28u);
    EXPECT_EQ(int32At(empty, 20), 0) << "walking";
    EXPECT_EQ(int32At(empty, 24), 0) << "no global variables";

    r = runGameScript(dir.path(), scriptWith("  if frame == 1 then\n"
                                  "    setGlobalVar('zeta', 2) setGlobalVar('alpha', -7)\n"
                                  "    setPlayerMovementFly()\n"
                                  "    setPlayerPosition(12.5, 300, -4)\n"
                                  "    setCameraAngleAndDistance(-20, 45, 40)\n"
                                  "    saveGame('game.sav')\n"
                                  "  end\n"
                                  "  if frame == 3 then quitGame() end\n"));
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const std::string saved = readFile(dir.file("game.sav"));
    // 28, plus the alpha record (4 + 5 + 4 = 13), plus the zeta record (4 + 4 + 4 = 12), gives 53.
    ASSERT_EQ(saved.size(), 28u + (4u + 5u + 4u) + (4u + 4u + 4u));
    EXPECT_FLOAT_EQ(floatAt(saved, 0), 12.5f);
    EXPECT_FLOAT_EQ(floatAt(saved, 4), 300.f);
    EXPECT_FLOAT_EQ(floatAt(saved, 8), -4.f);
    EXPECT_FLOAT_EQ(floatAt(saved, 12), 45.f) << "yaw";
    EXPECT_FLOAT_EQ(floatAt(saved, 16), -20.f) << "pitch";
    EXPECT_EQ(int32At(saved, 20), 2) << "flying";
    EXPECT_EQ(int32At(saved, 24), 2);
    // Records in ascending byte order of their names.
    EXPECT_EQ(int32At(saved, 28), 5);
    // alpha was set after zeta but comes first, since 'a' sorts before 'z'. Its record runs from
    // 28 (length), through 32 to 36 (name), to 37 (value). The zeta record starts at 41, with its
    // name at 45 and its value at 49.
    EXPECT_EQ(saved.substr(32, 5), "alpha");
    EXPECT_EQ(int32At(saved, 37), -7);
    EXPECT_EQ(int32At(saved, 41), 4);
    EXPECT_EQ(saved.substr(45, 4), "zeta");
    EXPECT_EQ(int32At(saved, 49), 2);
    // A whole save leaves no name.tmp temporary beside the saved file.
    EXPECT_FALSE(fileExists(dir.file("game.sav.tmp")));

    // A fresh process loads at frame 1. The restored values are read at frame 2, after the load
    // line is printed.
    r = runGameScript(dir.path(), scriptWith("  if frame == 1 then loadGame('game.sav') end\n"
                                  "  if frame == 2 then\n"
                                  "    print(getGlobalVar('alpha')) print(getGlobalVar('zeta'))\n"
                                  "    print(getPlayerMovementType())\n"
                                  "    local x, y, z = getPlayerPosition()\n"
                                  "    print(x) print(y) print(z)\n"
                                  "    local p, yaw = getCameraAngleAndDistance()\n"
                                  "    print(p) print(yaw)\n"
                                  "    quitGame()\n"
                                  "  end\n"));
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    // The print order is the two globals, the movement type, x, y and z, then the pitch and the
    // yaw.
    EXPECT_NE(r.out.find("Loading game from file game.sav\n"
                         "lua print: -7\nlua print: 2\nlua print: 2\n"
                         "lua print: 12\nlua print: 300\nlua print: -4\n"
                         "lua print: -20\nlua print: 45\n"),
              std::string::npos)
        << r.out;
}

TEST(SavedGame, MissingFilesAndFailedSavesDoNotStopTheGame) {
    GameFolder dir;
    // A 28-byte file whose size is checked at the end shows that the failed save left it
    // untouched.
    writeFile(dir.file("keep.sav"), std::string(28, '\0'));
    // The save's temporary cannot be made where a folder of that name is.
    fs::create_directories(dir.file("keep.sav.tmp/inside"));
    const RunResult r =
        runGameScript(dir.path(), scriptWith("  if frame == 1 then loadGame('nothing-here.sav') end\n"
                                  "  if frame == 2 then saveGame('keep.sav') end\n"
                                  "  if frame == 4 then quitGame() end\n"));
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    // Loading a missing file prints no Loading line, and the script goes on to frame 2.
    EXPECT_EQ(r.out.find("Loading game from file"), std::string::npos);
    // The save is announced first; the failure line then names the temporary that could not be
    // created.
    EXPECT_NE(r.out.find("Saving game into file keep.sav\n"
                         "Could not save the game into file keep.sav (creating keep.sav.tmp: "),
              std::string::npos)
        << r.out;
    // Besides the reason, the failure line says the previous save is kept.
    EXPECT_NE(r.out.find("the previous save is kept"), std::string::npos) << r.out;
    // The earlier 28-byte file is still the whole save on disk.
    EXPECT_EQ(readFile(dir.file("keep.sav")).size(), 28u);
}
