// Saved games that cannot be written whole: the real program saving a large
// game every frame is killed with SIGKILL at seeded random moments, runs
// out of disk space (a file size limit) or meets a read-only folder. The
// saved game on disk must always be one complete save, and a failed save
// is reported while the game goes on.
#include "ReadOnlyFolder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>

using namespace testsupport;

namespace {

constexpr int GLOBALS = 20000;

// Every frame all the globals take the frame number and the game is saved
// into `file`; the game quits at frame `lastFrame`.
std::string savingScript(const std::string& file, int lastFrame) {
    return starterWorldCallbacks() +
           "frame = 0\n"
           "function lua_loop()\n"
           "  frame = frame + 1\n"
           "  for i = 1, " + std::to_string(GLOBALS) + " do setGlobalVar('g' .. i, frame) end\n"
           "  saveGame('" + file + "')\n"
           "  if frame == " + std::to_string(lastFrame) + " then quitGame() end\n"
           "end\n";
}

// The frame whose save the file holds, or -1 when it is not one complete
// save of the script above (GLOBALS globals, all with the same value).
int frameOfSave(const std::string& bytes) {
    size_t at = 24;
    if (bytes.size() < at + 4 || int32At(bytes, at) != GLOBALS) return -1;
    at += 4;
    int frame = -1;
    for (int i = 0; i < GLOBALS; ++i) {
        if (bytes.size() < at + 4) return -1;
        const int32_t length = int32At(bytes, at);
        if (length <= 0 || bytes.size() < at + 4 + size_t(length) + 4) return -1;
        at += 4 + size_t(length);
        const int32_t value = int32At(bytes, at);
        at += 4;
        if (i == 0) frame = value;
        if (value != frame || value < 1) return -1;
    }
    return at == bytes.size() ? frame : -1;
}

TEST(SavedGameKill, TheSaveOnDiskIsAlwaysOneWholeSave) {
    GameFolder dir;
    writeFile(dir.file("world.lua"), savingScript("savegame.sav", 1000000));
    std::mt19937 random(14);
    std::uniform_int_distribution<int> moment(0, 400);
    int previousFrame = -1;
    for (int trial = 0; trial < 20; ++trial) {
        {
            GameProcess game(dir.path());
            ASSERT_TRUE(game.waitForOutput("Saving game into file savegame.sav", 120))
                << game.output();
            std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
            kill(game.pid(), SIGKILL);
            EXPECT_EQ(game.wait(30).exitStatus, -1) << "the game was still running";
        }
        const std::string onDisk = readFile(dir.file("savegame.sav"));
        const int frame = frameOfSave(onDisk);
        EXPECT_GE(frame, 1) << "trial " << trial << ": " << onDisk.size()
                            << " bytes that are not one whole save";
        // A kill before the first save of a run leaves the previous run's.
        EXPECT_TRUE(frame >= 1 || previousFrame < 1);
        previousFrame = frame;
    }
}

// The game fails to save into savegame.sav from its first frame on and
// quits by itself at frame 5; the earlier save must be left as it was.
void expectFailedSavesAreReported(const TempDir& dir, const std::string& file,
                                  const std::function<void()>& inChild) {
    const std::string before = readFile(dir.file(file));
    ASSERT_GE(frameOfSave(before), 1);
    writeFile(dir.file("world.lua"), savingScript(file, 5));
    GameProcess game(dir.path(), {}, false, inChild);
    RunResult r = game.wait(120);
    EXPECT_EQ(r.exitStatus, 0) << "the game went on and quit by itself\n" << r.err;
    EXPECT_NE(r.out.find("Could not save the game"), std::string::npos) << r.out;
    EXPECT_EQ(readFile(dir.file(file)), before);
}

// A saved game made by a run without limits.
void saveOnce(const TempDir& dir, const std::string& file) {
    ASSERT_EQ(runGameScript(dir.path(), savingScript(file, 2)).exitStatus, 0);
}

TEST(SavedGameKill, AFullDiskIsReportedAndKeepsThePreviousSave) {
    GameFolder dir;
    saveOnce(dir, "savegame.sav");
    // Files may grow to 64 kB: enough for the console, not for the save.
    expectFailedSavesAreReported(dir, "savegame.sav", [] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{64 << 10, 64 << 10};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
}

TEST(SavedGameKill, AReadOnlyFolderIsReportedAndKeepsThePreviousSave) {
    GameFolder dir;
    saveOnce(dir, "savegame.sav");
    // The files the game writes at every start (its console, the extension
    // list) exist now and stay writable; only new files cannot be made.
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    // Folder permissions do not stop the superuser: the game then runs
    // without the capabilities that override them.
    const std::string problem = readOnlyFolderProblem(dir.path(), dir.path());
    if (!problem.empty()) {
        chmod(dir.path().c_str(), 0755);
        GTEST_SKIP() << "no read-only folder here: " << problem;
    }
    expectFailedSavesAreReported(dir, "savegame.sav", [] {
        if (!obeyFilePermissions()) _exit(126);
    });
    chmod(dir.path().c_str(), 0755);
}

}  // namespace
