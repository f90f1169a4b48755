// Record and replay with the real program: a session played with real keys
// and mouse and recorded gives, replayed twice without pacing in fresh
// copies of the same folder, the same saved game, world file and console;
// damaged replay files end in a report naming the file; a replay in a
// folder whose world file changed says so and plays to its end.
#include "ByteWriter.h"
#include "TestSupport.h"
#include "engine/CommandLine.h"
#include "engine/FolderStamp.h"
#include "engine/ReplayFile.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace testsupport;

namespace {

// The starter game, and each frame K is held a line with the clock, the
// frame period and a draw's measured time: values a replay must give back.
std::string recordedScript() {
    return readFile(testsupport::starterDir() + "/world.lua") +
           "local starterLoop = lua_loop\n"
           "function lua_loop()\n"
           "  starterLoop()\n"
           "  if getKey('k') == 1 then\n"
           "    print('k held: clock ' .. getTime() .. ', period ' .. getPeriodDuration() ..\n"
           "          ', draw ' .. draw2DWorld())\n"
           "  end\n"
           "end\n";
}

// A starter game folder with the recorded script.
struct SessionFolder : GameFolder {
    SessionFolder() { writeFile(file("world.lua"), recordedScript()); }
};

void keys(unsigned long win, const std::string& names) {
    ASSERT_EQ(sendToWindow(win, "key --delay 80 " + names), 0);
    pause(300);
}

void hold(unsigned long win, const std::string& key, int ms) {
    ASSERT_EQ(sendToWindow(win, "keydown " + key), 0);
    pause(ms);
    ASSERT_EQ(sendToWindow(win, "keyup " + key), 0);
    pause(200);
}

std::string xdo(unsigned long win, const std::string& what) {
    return "xdotool " + what + " --window " + std::to_string(win);
}

// The console without the lines that hold the wall clock of the machine.
std::string consoleLines(const std::string& out) {
    std::istringstream in(out);
    std::string kept, line;
    while (std::getline(in, line))
        if (line.find(" ms") == std::string::npos && line.find("seconds") == std::string::npos)
            kept += line + "\n";
    return kept;
}

const char* const kSaved = "==== World saved to file";

}  // namespace

TEST(Replay, ARecordedSessionReplaysToTheSameFilesAndConsoleTwice) {
    TempDir replays;
    const std::string replay = replays.file("session.replay");

    SessionFolder recorded;
    GameProcess game(recorded.path(), {"--record", replay});
    const unsigned long win = game.waitUntilPlaying(120, 1000);
    ASSERT_NE(win, 0u);
    // Walk, turn with the mouse, jump, save the game (K, the script's
    // saveGame).
    hold(win, "e", 700);
    runCommand(xdo(win, "mousemove") + " 300 300");
    runCommand(xdo(win, "mousemove") + " 420 280");
    pause(200);
    hold(win, "space", 150);
    pause(600);
    hold(win, "k", 150);
    // The editor: a new cube type through the question series (F3+Q, six
    // texture names, three options, collidable), the menu opened and
    // closed by clicks, the view turned by a drag and zoomed by the wheel,
    // a box of the new type, undo, redo, the static shadows of the cursor's
    // region (a long computation that takes the window's events when it
    // ends), save.
    keys(win, "a");
    ASSERT_EQ(sendToWindow(win, "keydown F3"), 0);
    pause(300);
    keys(win, "q");
    ASSERT_EQ(sendToWindow(win, "keyup F3"), 0);
    pause(300);
    keys(win, "b r i c k period p n g Return Return Return Return Return Return y n y y");
    runCommand(xdo(win, "mousemove") + " 760 15 click 1");
    pause(400);
    runCommand(xdo(win, "mousemove") + " 760 15 click 1");
    pause(400);
    runCommand(xdo(win, "mousemove") + " 400 400 mousedown 1");
    runCommand(xdo(win, "mousemove") + " 480 390");
    runCommand(xdo(win, "mousemove") + " 560 380 mouseup 1");
    runCommand(xdo(win, "mousemove") + " 400 300 click 4 click 4 click 5");
    pause(300);
    keys(win, "space Left Left Up Up Prior space ctrl+z ctrl+y h");
    // Keys pressed while the shadows are computed are not kept for later
    // (the progress display drains them), and on a busy machine the
    // computation may begin before a key sent with H arrives: save after it.
    ASSERT_TRUE(game.waitForOutput("Calculating shadows done.", 120)) << game.output();
    keys(win, "s");
    ASSERT_TRUE(game.waitForOutput(kSaved, 30)) << game.output();
    keys(win, "a Escape");
    const RunResult first = game.quitFromMenu();
    ASSERT_EQ(first.exitStatus, 0) << first.err;
    ASSERT_NE(first.out.find("Saving game into file savegame.sav"), std::string::npos)
        << first.out;
    ASSERT_NE(first.out.find("k held: clock"), std::string::npos) << first.out;
    ASSERT_NE(first.out.find(kSaved), std::string::npos);
    ASSERT_NE(first.out.find("Add cube type with brick.png, etc. and collidable = 1"), std::string::npos);
    ASSERT_NE(first.out.find("Redo: fill"), std::string::npos);
    const std::string world = readFile(recorded.file("world.dat"));
    const std::string saved = readFile(recorded.file("savegame.sav"));
    ASSERT_NE(world, readFile(testsupport::starterDir() + "/world.dat")) << "the box was saved";

    for (int run = 0; run < 2; ++run) {
        SessionFolder again;
        const RunResult r = GameProcess(again.path(), {"--replay", replay, "--fast"}).wait(120);
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_EQ(consoleLines(r.out), consoleLines(first.out)) << "replay " << run;
        EXPECT_EQ(readFile(again.file("world.dat")), world) << "replay " << run;
        EXPECT_EQ(readFile(again.file("savegame.sav")), saved) << "replay " << run;
    }
}

TEST(Replay, AChangedWorldFileIsNamedAndTheReplayStillPlaysToItsEnd) {
    SessionFolder dir;
    TempDir replays;
    const std::string replay = replays.file("still.replay");
    // The folder's stamps with the world file's hash changed, then 20 frames
    // without input.
    std::vector<FileStamp> stamps = stampGameFolder(dir.path());
    ASSERT_EQ(stamps[0].name, "world.dat");
    stamps[0].hash ^= 1;
    ByteWriter out;
    replayfile::writeHeader(out, stamps);
    FrameInputs still;
    still.periodMicros = 16000;
    for (int i = 0; i < 20; ++i) {
        still.clockMillis = 16 * i;
        replayfile::writeFrame(out, still);
    }
    replayfile::writeEnd(out, 20);
    writeFile(replay, std::string(reinterpret_cast<const char*>(out.data()), out.size()));

    const RunResult r = GameProcess(dir.path(), {"--replay", replay, "--fast"}).wait(120);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    const std::size_t size = readFile(dir.file("world.dat")).size();
    const std::string line = "Replay: world.dat differs from the recorded run's (" +
                             std::to_string(size) + " bytes now, " + std::to_string(size) +
                             " bytes then); playing anyway\n";
    EXPECT_NE(r.out.find(line), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Replay: world.lua"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(kInitializedLine), std::string::npos);
    EXPECT_NE(r.out.find("==== Script file reloaded"), std::string::npos);
}

TEST(Replay, ARunEndedByAFatalReportLeavesItsFramesAndReplaysToTheSameReport) {
    TempDir replays;
    const std::string replay = replays.file("fatal.replay");
    const std::string script = starterWorldCallbacks() +
                               "frame = 0\n"
                               "function lua_loop()\n"
                               "  frame = frame + 1\n"
                               "  clearBackground() draw3DWorld() draw2DWorld()\n"
                               "  if frame % 10 == 0 then print('frame ' .. frame .. ' at ' .. getTime()) end\n"
                               "  if frame == 30 then assert(0) end\n"
                               "end\n";
    GameFolder recorded;
    writeFile(recorded.file("world.lua"), script);
    const RunResult first = GameProcess(recorded.path(), {"--record", replay}).wait(120);
    ASSERT_EQ(first.exitStatus, 1);
    ASSERT_NE(first.err.find("An assert condition into lua script was false."), std::string::npos);
    const ReplayContents c = replayfile::load(replay);
    EXPECT_EQ(c.frames.size(), 30u) << "every frame up to the fatal one";
    EXPECT_FALSE(c.endMarked);

    GameFolder again;
    writeFile(again.file("world.lua"), script);
    const RunResult r = GameProcess(again.path(), {"--replay", replay, "--fast"}).wait(120);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.err.find("An assert condition into lua script was false."), std::string::npos);
    const std::string note = "Replay: " + replay +
                             " has no end mark (the recorded run ended abruptly); playing its 30 "
                             "frames\n";
    ASSERT_EQ(r.out.substr(0, note.size()), note);
    EXPECT_EQ(r.out.substr(note.size()), first.out);
}
