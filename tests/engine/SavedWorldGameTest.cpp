// Saved games that keep the world, in the real program: what a game builds
// and takes away comes back after a restart and loadGame; a damaged
// companion is refused in one line while the saved game itself loads; and
// a game killed at random moments while it saves every frame leaves a pair
// that is either one save or is found to be cut apart when loaded.
#include "TestSupport.h"
#include "engine/SavedWorld.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <random>
#include <thread>

using namespace testsupport;

namespace {

// Frame 1 builds a box of cubes 10 to 12 (world 100 to 120) high in the
// air, takes the ground cube under the start, makes an object, and saves.
const char* kBuildAndSave = R"(
frame = 0
function lua_loop()
  frame = frame + 1
  clearBackground() draw3DWorld() draw2DWorld()
  if frame == 1 then
    print("before " .. isCollidingPoint(110, 110, 110))
    createCube(10, 10, 10, 12, 12, 12, 0)
    removeCubes(0, -1, 0, 1, 0, 1)
    setGlobalVar("built", 1)
    saveGame("a.sav")
  end
  if frame == 3 then
    print("built " .. isCollidingPoint(110, 110, 110) .. " ground " .. getCube(0, -1, 0))
    quitGame()
  end
end
)";

const char* kLoad = R"(
frame = 0
function lua_loop()
  frame = frame + 1
  clearBackground() draw3DWorld() draw2DWorld()
  if frame == 1 then
    print("fresh " .. isCollidingPoint(110, 110, 110) .. " ground " .. getCube(0, -1, 0))
    loadGame("a.sav")
  end
  if frame == 3 then
    print("loaded " .. isCollidingPoint(110, 110, 110) .. " ground " .. getCube(0, -1, 0) ..
          " built " .. getGlobalVar("built"))
    quitGame()
  end
end
)";

}  // namespace

TEST(SavedWorldGame, WhatTheGameBuiltComesBackAfterARestart) {
    GameFolder dir;
    RunResult first = runGameScript(dir.path(), starterWorldCallbacks() + kBuildAndSave);
    ASSERT_EQ(first.exitStatus, 0) << first.out << first.err;
    const std::string ground = printed(first.out);
    EXPECT_EQ(ground.substr(0, 8), "before 0");
    EXPECT_NE(ground.find("built 1 ground -1"), std::string::npos) << ground;
    ASSERT_FALSE(readFile(dir.file("a.sav.world")).empty());

    RunResult second = runGameScript(dir.path(), starterWorldCallbacks() + kLoad);
    ASSERT_EQ(second.exitStatus, 0) << second.out << second.err;
    const std::string lines = printed(second.out);
    EXPECT_EQ(lines.substr(0, 7), "fresh 0");
    EXPECT_NE(lines.find("ground -1 built 1"), std::string::npos) << lines;
    EXPECT_NE(lines.find("loaded 1 ground -1 built 1"), std::string::npos) << lines;
    EXPECT_EQ(second.out.find("World changes"), std::string::npos) << second.out;
}

TEST(SavedWorldGame, ADamagedCompanionIsRefusedInOneLineAndTheSavedGameStillLoads) {
    GameFolder dir;
    ASSERT_EQ(runGameScript(dir.path(), starterWorldCallbacks() + kBuildAndSave).exitStatus, 0);
    std::string companion = readFile(dir.file("a.sav.world"));
    ASSERT_GT(companion.size(), 60u);
    companion[8] = 9;  // the version
    writeFile(dir.file("a.sav.world"), companion);

    RunResult r = runGameScript(dir.path(), starterWorldCallbacks() + kLoad);
    ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("World changes a.sav.world are damaged and were not loaded: version 9 "
                         "is not 1 (at byte 8 of " +
                         std::to_string(companion.size()) + ")\n"),
              std::string::npos)
        << r.out;
    const std::string lines = printed(r.out);
    EXPECT_NE(lines.find("loaded 0 ground "), std::string::npos) << lines;
    EXPECT_NE(lines.find(" built 1"), std::string::npos) << lines;
}

// Every frame the game builds one more cube and saves the pair; the
// saved game is large, so a kill often lands while it is written.
TEST(SavedWorldGame, AKillBetweenTheTwoFilesIsFoundWhenThePairIsLoaded) {
    GameFolder dir;
    const std::string saving = starterWorldCallbacks() + R"(
frame = 0
function lua_loop()
  frame = frame + 1
  for i = 1, 20000 do setGlobalVar('g' .. i, frame) end
  createCube(frame, 60, 0, frame + 1, 61, 1, 0)
  saveGame('pair.sav')
end
)";
    std::mt19937 random(28);
    std::uniform_int_distribution<int> moment(0, 400);
    int whole = 0, apart = 0;
    for (int trial = 0; trial < 12; ++trial) {
        writeFile(dir.file("world.lua"), saving);
        {
            GameProcess game(dir.path());
            ASSERT_TRUE(game.waitForOutput("Saving game into file pair.sav", 120)) << game.output();
            std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
            kill(game.pid(), SIGKILL);
            game.wait(30);
        }
        const std::string game = readFile(dir.file("pair.sav"));
        const std::string world = readFile(dir.file("pair.sav.world"));
        if (game.empty()) continue;  // killed before the first save
        // Each file on its own is always whole.
        SavedWorldContents contents;
        ASSERT_EQ(SavedWorld::parse(reinterpret_cast<const unsigned char*>(world.data()),
                                    world.size(), contents),
                  "")
            << "trial " << trial;
        const bool same = contents.savedGame ==
                          SavedWorld::identify(reinterpret_cast<const unsigned char*>(game.data()),
                                               game.size());
        (same ? whole : apart) += 1;
        // Loading the pair says so exactly when it was cut apart.
        RunResult r = runGameScript(dir.path(), starterWorldCallbacks() +
                                                    "frame = 0\nfunction lua_loop()\n"
                                                    "  frame = frame + 1\n"
                                                    "  if frame == 1 then loadGame('pair.sav') end\n"
                                                    "  if frame == 3 then quitGame() end\nend\n");
        ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;
        EXPECT_EQ(r.out.find("World changes pair.sav.world do not belong to saved game pair.sav") !=
                      std::string::npos,
                  !same)
            << "trial " << trial << "\n" << r.out;
    }
    EXPECT_GT(whole, 0);
    std::cout << "pairs whole " << whole << ", cut apart " << apart << std::endl;
}
