// The game maker's loop with the real program under the virtual display:
// a game folder given on the command line, a new game from the template,
// live reload of world.lua with the error overlay, screenshots, and the
// installed Debian package run from an unpacked root.
#include "ReplayScript.h"
#include "TestSupport.h"
#include "engine/CommandLine.h"
#include "engine/GameFolders.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace testsupport;

TEST(CommandLine, GameFolderBesideTheOtherOptions) {
    struct Case {
        std::vector<std::string> args;
        const char* folder;
        const char* newGame;
        bool help, version;
        std::vector<std::string> warnings;
        const char* replay;
    };
    const Case cases[] = {
        {{"blockscape"}, "", "", false, false, {}, ""},
        {{"blockscape", "--fullscreen", "games/one"}, "games/one", "", false, false, {}, ""},
        {{"blockscape", "--replay", "r.replay", "--fast", "mine"}, "mine", "", false, false, {}, "r.replay"},
        {{"blockscape", "mine", "--new", "other"}, "mine", "other", false, false, {}, ""},
        {{"blockscape", "--help", "--version"}, "", "", true, true, {}, ""},
        {{"blockscape", "a", "b", "--what", "-x"}, "a", "", false, false,
         {"Extra argument ignored: b", "Unknown argument ignored: --what",
          "Unknown argument ignored: -x"},
         ""},
        {{"blockscape", "a", "--fullscreen"}, "a", "", false, false, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : "no argument");
        const CommandLine line = readCommandLine(c.args);
        EXPECT_EQ(line.gameFolder, c.folder);
        EXPECT_EQ(line.newGameFolder, c.newGame);
        EXPECT_EQ(line.help, c.help);
        EXPECT_EQ(line.version, c.version);
        EXPECT_EQ(line.warnings, c.warnings);
        EXPECT_EQ(line.replay.replayFile, c.replay);
        EXPECT_EQ(line.error, "");
    }
    EXPECT_EQ(readCommandLine({"blockscape", "--new"}).error, "--new needs a folder name");
    // An option is no folder name: --new --help makes no folder "--help".
    for (const char* option : {"--help", "-h", "--version"})
        EXPECT_EQ(readCommandLine({"blockscape", "--new", option}).error,
                  "--new needs a folder name")
            << option;
    EXPECT_EQ(readCommandLine({"blockscape", "--new", "./-h"}).newGameFolder, "./-h");
    EXPECT_EQ(readCommandLine({"blockscape", "--record", "a", "--fast"}).error,
              "--fast goes with --replay only");
}

TEST(GameFolders, UserDemoFolderFollowsXdgThenHome) {
    EXPECT_EQ(userDemoFolder("/data", "/home/u"), "/data/blockscape/demo");
    // A relative XDG_DATA_HOME is invalid and ignored.
    EXPECT_EQ(userDemoFolder("relative", "/home/u"), "/home/u/.local/share/blockscape/demo");
    EXPECT_EQ(userDemoFolder(nullptr, "/home/u"), "/home/u/.local/share/blockscape/demo");
    EXPECT_EQ(userDemoFolder(nullptr, nullptr), "");
}

TEST(GameMakerLoop, CommandLineHelpVersionAndFolderMessages) {
    TempDir cwd;
    const RunResult help = GameProcess(cwd.path(), {"--help"}).wait(30);
    EXPECT_EQ(help.exitStatus, 0);
    for (const char* option : {"GAME_FOLDER", "--fullscreen", "--new", "--record", "--replay",
                               "--fast", "--help", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;

    const RunResult version = GameProcess(cwd.path(), {"--version"}).wait(30);
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.out.rfind("Blockscape ", 0), 0u) << version.out;

    // A folder without world.lua: named, with --new suggested; an unknown
    // argument is one warning line.
    const RunResult empty = GameProcess(cwd.path(), {"--frobnicate", cwd.path()}).wait(30);
    EXPECT_EQ(empty.exitStatus, 1);
    EXPECT_NE(empty.err.find("Unknown argument ignored: --frobnicate\n"), std::string::npos)
        << empty.err;
    EXPECT_NE(empty.err.find(cwd.path() + " holds no world.lua"), std::string::npos) << empty.err;
    EXPECT_NE(empty.err.find("blockscape --new " + cwd.path()), std::string::npos) << empty.err;
}

TEST(GameMakerLoop, NewGameRunsFromAnotherWorkingFolder) {
    TempDir root;
    const std::string game = root.file("mygame");
    const RunResult made = GameProcess(root.path(), {"--new", game}).wait(60);
    ASSERT_EQ(made.exitStatus, 0) << made.err;
    for (const char* file : {"world.lua", "world.dat", "config.xml", "default_font.png",
                             "menus/main_menu.png", "obj_player/player_frame1.obj",
                             "obj_demo/gem.obj", "sound/gem.wav"})
        EXPECT_TRUE(fileExists(game + "/" + file)) << file;
    // The new game draws coarse land to four times its view distance.
    const std::string config = readFile(game + "/config.xml");
    EXPECT_NE(config.find("<view_distance>1200.0</view_distance>"), std::string::npos) << config;
    EXPECT_NE(config.find("<far_view_distance>4800.0</far_view_distance>"), std::string::npos) << config;
    // A folder that already holds a game is refused.
    const RunResult again = GameProcess(root.path(), {"--new", game}).wait(60);
    EXPECT_EQ(again.exitStatus, 1);
    EXPECT_NE(again.err.find("already holds a game"), std::string::npos) << again.err;
    // So is one that holds a world or settings of its own, which the copy
    // would keep; nothing is made there.
    const std::string leftover = root.file("left over");
    writeFile(leftover + "/config.xml", "<config><double>broken");
    const RunResult kept = GameProcess(root.path(), {"--new", leftover}).wait(60);
    EXPECT_EQ(kept.exitStatus, 1);
    EXPECT_NE(kept.err.find("already holds config.xml"), std::string::npos) << kept.err;
    EXPECT_FALSE(fileExists(leftover + "/world.lua"));
    EXPECT_EQ(readFile(leftover + "/config.xml"), "<config><double>broken");
    // The hint quotes a path the shell would split.
    const std::string spaced = root.file("my game");
    const RunResult quoted = GameProcess(root.path(), {"--new", spaced}).wait(60);
    ASSERT_EQ(quoted.exitStatus, 0) << quoted.err;
    EXPECT_NE(quoted.out.find("Play it with: blockscape '" + spaced + "'\n"), std::string::npos)
        << quoted.out;
    EXPECT_EQ(shellQuoted("it's"), "'it'\\''s'");
    EXPECT_EQ(shellQuoted("/plain/path-1.0"), "/plain/path-1.0");

    // The template's own frame runs (through a wrapper that says so once).
    writeFile(game + "/world.lua",
              readFile(game + "/world.lua") +
                  "\nlocal templateLoop = lua_loop\nlocal said = false\n"
                  "function lua_loop()\n  templateLoop()\n"
                  "  if not said then said = true print('template frame ran') end\nend\n");
    TempDir elsewhere;
    GameProcess run(elsewhere.path(), {game});
    EXPECT_TRUE(run.waitForOutput(kInitializedLine, 120)) << run.output();
    EXPECT_TRUE(run.waitForOutput("template frame ran", 60)) << run.output();
    EXPECT_TRUE(run.running());
}

TEST(GameMakerLoop, ReloadKeepsThePlayerAndShowsErrorsUntilMended) {
    GameFolder dir;
    const std::string common = starterWorldCallbacks();
    auto version = [&](const std::string& init, const std::string& loop) {
        return common + "function lua_onInitGame()\n" + init +
               "\nend\nlocal said = false\nfunction lua_loop()\n  clearBackground()\n"
               "  draw3DWorld()\n  draw2DWorld()\n" + loop + "\nend\n";
    };
    writeFile(dir.file("world.lua"),
              version("setPlayerPosition(30, 40, 30) setPlayerMovementNone()",
                      "if not said then said = true print('version 1') end"));
    GameProcess game(dir.path());
    ASSERT_NE(game.waitUntilPlaying(120, 500), 0u);
    ASSERT_TRUE(game.waitForOutput("version 1", 30)) << game.output();

    // Each later version would start elsewhere: the reload keeps the player.
    const std::string elsewhere = "setPlayerPosition(900, 900, 900)";
    writeFile(dir.file("world.lua"),
              version(elsewhere, "if not said then said = true print('version 2') end"));
    EXPECT_TRUE(game.waitForOutput("version 2", 30)) << game.output();
    EXPECT_NE(game.output().find("Script reloaded"), std::string::npos);

    // A syntax error: the file and line in the overlay's text, and the
    // program still runs.
    writeFile(dir.file("world.lua"), "function lua_loop(\n");
    EXPECT_TRUE(game.waitForOutput("Script error: lua ('in file world.lua'): world.lua:", 30))
        << game.output();
    pause(1500);
    EXPECT_TRUE(game.running());

    // A wrong argument count names the function and its signature.
    writeFile(dir.file("world.lua"), version(elsewhere, "drawText('two', 1)"));
    EXPECT_TRUE(game.waitForOutput("drawText(text, x, y): expected 3 arguments, got 2", 30))
        << game.output();
    EXPECT_NE(game.output().find("lua ('calling function lua_loop'): world.lua:"),
              std::string::npos);
    pause(1500);
    EXPECT_TRUE(game.running());

    // Mended: running again where the player was.
    writeFile(dir.file("world.lua"),
              version(elsewhere,
                      "if not said then said = true local x, y, z = getPlayerPosition() "
                      "print('mended at ' .. x .. ' ' .. y .. ' ' .. z) end"));
    EXPECT_TRUE(game.waitForOutput("mended at 30 40 30", 30)) << game.output();
    EXPECT_TRUE(game.running());
}

TEST(GameMakerLoop, F12SavesAPictureOfTheWindow) {
    GameFolder dir;
    GameProcess game(dir.path());
    const unsigned long win = game.waitUntilPlaying(120, 1000);
    ASSERT_NE(win, 0u);
    ASSERT_EQ(sendToWindow(win, "key F12"), 0);
    ASSERT_TRUE(game.waitForOutput("Screenshot saved: screenshots/blockscape-", 30))
        << game.output();
    const std::string out = game.output();
    const size_t at = out.find("screenshots/blockscape-");
    const std::string name = out.substr(at, out.find('\n', at) - at);
    EXPECT_EQ(name.size(), std::string("screenshots/blockscape-20261213-101010.png").size()) << name;
    std::string size;
    ASSERT_EQ(runCommand("identify -format '%w %h' '" + dir.file(name) + "'", &size), 0);
    EXPECT_EQ(size, "800 600");
}

TEST(GameMakerLoop, DebianPackageInstallsAndRunsToItsFirstFrame) {
    TempDir work;
    const std::string build = testsupport::gameDir() + "/..";
    std::string log;
    ASSERT_EQ(runCommand("cd '" + work.path() + "' && cpack --config '" + build +
                             "/CPackConfig.cmake' -G DEB -B '" + work.path() + "/pkg' 2>&1",
                         &log),
              0)
        << log;
    std::string deb;
    ASSERT_EQ(runCommand("ls '" + work.path() + "'/pkg/*.deb", &deb), 0) << log;
    deb = deb.substr(0, deb.find('\n'));
    std::string depends;
    ASSERT_EQ(runCommand("dpkg-deb -f '" + deb + "' Depends", &depends), 0);
    for (const char* library : {"libglut", "liblua5.1", "libpng", "libopenal"})
        EXPECT_NE(depends.find(library), std::string::npos) << depends;
    ASSERT_EQ(runCommand("dpkg-deb -x '" + deb + "' '" + work.file("root") + "'"), 0);

    // Run with no folder in an empty one: the demo is copied to the user's
    // data folder and runs there.
    TempDir home, cwd;
    const std::string homePath = home.path();
    const std::string program = work.file("root") + "/usr/bin/blockscape";
    GameProcess game(cwd.path(), {}, false, [homePath, program]() {
        setenv("HOME", homePath.c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    });
    EXPECT_TRUE(game.waitForOutput(kInitializedLine, 120)) << game.output();
    EXPECT_NE(game.output().find("Copied the demo game to " + homePath +
                                 "/.local/share/blockscape/demo"),
              std::string::npos)
        << game.output();
    EXPECT_TRUE(fileExists(homePath + "/.local/share/blockscape/demo/world.dat"));
    EXPECT_TRUE(game.running());
}

TEST(GameMakerLoop, EveryStepOfTheMakeAGameGuideRuns) {
    const std::string guide =
        readFile(std::string(BLOCKSCAPE_TEST_SOURCE_DIR) + "/../docs/make-a-game.md");
    std::vector<std::string> steps;
    size_t at = 0;
    while ((at = guide.find("```lua\n", at)) != std::string::npos) {
        at += 7;
        const size_t end = guide.find("```\n", at);
        ASSERT_NE(end, std::string::npos);
        steps.push_back(guide.substr(at, end - at));
        at = end;
    }
    ASSERT_GE(steps.size(), 4u);
    // Each step keeps what the steps before it brought: the message of
    // step 1, the sound and the way back of step 2, the building and
    // saving of step 3; the last digs and builds at the crosshair.
    const std::vector<std::pair<size_t, std::string>> kept = {
        {1, "All the coins! Well done."}, {2, "playSound(coinSound)"},
        {2, "if y < -100 then setPlayerPosition"}, {3, "createCube("},
        {3, "saveGame(\"savegame.sav\")"}, {3, "loadGame(\"savegame.sav\")"},
        {3, "drawTextCenter("},
    };
    for (size_t i = 0; i < steps.size(); ++i)
        for (const auto& k : kept)
            if (i + 1 >= k.first) {
                EXPECT_NE(steps[i].find(k.second), std::string::npos)
                    << "step " << i + 1 << " drops " << k.second;
            }
    for (const char* call : {"pickCube()", "removeCubes(", "createCube("})
        EXPECT_NE(steps.back().find(call), std::string::npos) << call;
    TempDir root;
    const std::string game = root.file("mygame");
    ASSERT_EQ(GameProcess(root.path(), {"--new", game}).wait(60).exitStatus, 0);
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        // Forty frames of the step, then the game ends itself.
        writeFile(game + "/world.lua",
                  steps[i] + "\nlocal stepLoop = lua_loop\nlocal frames = 0\n"
                             "function lua_loop()\n  stepLoop()\n  frames = frames + 1\n"
                             "  if frames == 40 then print('step ran') quitGame() end\nend\n");
        const RunResult r = GameProcess(root.path(), {game}).wait(120);
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_NE(r.out.find("step ran"), std::string::npos) << r.out << r.err;
    }
}

// The template's coins seen from above, before and after the one at
// (55, 25, 55) is taken: that coin is gone from the picture and the other
// two are still drawn, each coin being drawn by its own state.
TEST(GameMakerLoop, TemplateCoinsAreDrawnEachByItsOwnState) {
    TempDir root;
    const std::string game = root.file("mygame");
    ASSERT_EQ(GameProcess(root.path(), {"--new", game}).wait(60).exitStatus, 0);
    // Looking straight down on the island; u puts the player on a coin.
    writeFile(game + "/world.lua", readFile(game + "/world.lua") + R"(
local templateLoop = lua_loop
function lua_loop()
  setPlayerMovementNone()
  if getKey("u") == 1 then setPlayerPosition(55, 20, 55) else setPlayerPosition(0, 25, 0) end
  setCameraAngleAndDistance(-89, 0, 150)
  templateLoop()
end
)");
    const RunResult r = ReplayScript().wait(15).keys("F12").down("u").wait(4).up("u").wait(15)
                            .keys("F12").play(game);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_NE(r.out.find("lua print: A coin!"), std::string::npos) << r.out;
    const std::vector<std::string> shots = screenshotsTaken(game);
    ASSERT_EQ(shots.size(), 2u) << r.out;
    keepPicture(shots[0], "template-coins-before.png");
    keepPicture(shots[1], "template-coins-after.png");
    // Where the coins are in the 800 x 600 picture (on grass, and at the
    // stone steps' edge); a coin is bright cyan, neither grass nor stone.
    struct Coin {
        const char* name;
        int x, y;
        bool takenAfter;
    };
    const Coin coins[] = {{"coin at -85, -65", 236, 174, false},
                          {"coin on the steps", 614, 168, false},
                          {"coin taken at 55, 55", 499, 400, true}};
    auto coinAt = [](const std::string& picture, const Coin& c) {
        const Pixel p = averageColour(picture, c.x, c.y, 8, 8);
        return p.b > 110 && p.g > p.r + 50;
    };
    for (const Coin& c : coins) {
        EXPECT_TRUE(coinAt(shots[0], c)) << c.name << " before";
        EXPECT_EQ(coinAt(shots[1], c), !c.takenAfter) << c.name << " after";
    }
}
