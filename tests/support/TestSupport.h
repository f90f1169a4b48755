// Helpers shared by the tests: temporary folders, running the real program
// in a prepared game folder and reading its console, files and screenshots.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// Where this build keeps what the tests use: its game folder (generated
// files), the starter world, the folder for pictures the tests keep, the
// program and the world builder. Compiled into the support library of each
// build, so that test objects hold no build path and one compile of them
// serves both the normal and the sanitized build.
const std::string& gameDir();
const std::string& starterDir();
const std::string& artefactDir();
const std::string& programPath();
const std::string& worldbuilderPath();
// Whether the game's code is built with the address sanitizer (whose
// shadow memory no memory limit can hold).
bool gameSanitized();

// A fresh empty folder under /tmp, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return dir; }
    std::string file(const std::string& name) const { return dir + "/" + name; }

private:
    std::string dir;
};

// Runs in another working directory for the object's life.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::string& dir);
    ~WorkingDirectory();
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    std::string previous;
};

// A real window with its GL context for a whole test program, opened in a
// fresh temporary folder that becomes the working directory. Subclasses fill
// the folder before the window opens and add what they need after it.
class WindowEnvironment : public ::testing::Environment {
public:
    explicit WindowEnvironment(std::string programName, int width = 800, int height = 600);
    void SetUp() override;
    void TearDown() override;
    TempDir dir;

protected:
    virtual void prepareFolder() {}
    virtual void afterWindowOpens() {}
    virtual void beforeWindowCloses() {}

private:
    std::string program;
    int windowWidth, windowHeight;
};

// A short mono 16-bit WAV file of silence.
std::string wavOfSilence();

void writeFile(const std::string& path, const std::string& bytes);
// The 32-bit integer stored at offset, in the machine's byte order (as the
// game's files store them); the bytes from offset on must be there.
int32_t int32At(const std::string& bytes, size_t offset);
std::string readFile(const std::string& path);
// What the script printed in a console output ("lua print: " lines), the
// lines joined by " | ".
std::string printed(const std::string& out);
bool fileExists(const std::string& path);

// The console line the program prints once its window shows the first frame.
inline constexpr const char* kInitializedLine = "================ Initialized, first draw ...";

// Sleeps for ms milliseconds (time for the game to take input or draw).
void pause(int ms);

// The callbacks a game script for the starter world needs besides lua_loop:
// game start (running onInitGame, Lua statements) and end, the number of
// custom object types, and empty callbacks for its object types 0 and 1.
std::string starterWorldCallbacks(const std::string& onInitGame = "");

// Copies the built game folder (assets) into dir, with the starter world,
// script and settings of the tests in place of the demo game.
void copyGameFolder(const std::string& dir);
// Copies the built game folder as it ships: the demo world and its script.
void copyDemoGame(const std::string& dir);

// A fresh temporary folder holding a copy of the built game folder: the
// starter world of the tests, or the demo game as it ships.
class GameFolder : public TempDir {
public:
    enum Game { starter, demo };
    explicit GameFolder(Game game = starter);
};

// The real program, started in a folder with arguments; output captured.
struct RunResult {
    int exitStatus = -1;  // -1 when killed or not ended
    std::string out;
    std::string err;
};

class GameProcess {
public:
    // With showDialogs the fatal report's dialog is not switched off.
    // inChild runs in the new process just before the program starts (to
    // set limits or drop privileges for it).
    GameProcess(const std::string& dir, const std::vector<std::string>& args = {},
                bool showDialogs = false, const std::function<void()>& inChild = nullptr);
    ~GameProcess();
    // Waits for the process to end (at most timeoutSeconds, then kills it).
    RunResult wait(double timeoutSeconds);
    // From a menu: presses q until the program ends (at most five times),
    // so a key lost on a slow frame, or one the options menu takes to go
    // back, does not leave it running; then waits as wait() does.
    RunResult quitFromMenu(double timeoutSeconds = 30);
    bool running();
    int pid() const { return childPid; }
    // Current console output so far.
    std::string output() const;
    // Waits until the console shows text; false on timeout or exit.
    bool waitForOutput(const std::string& text, double timeoutSeconds);
    // X window id of the game window, found through xdotool; 0 if none.
    unsigned long findWindow(double timeoutSeconds);
    // Waits for the initialized line (at most initSeconds) and the window
    // (at most 20 seconds), then lets the first frames settle for settleMs.
    // Returns the window id, or 0 with the failure recorded in the test.
    unsigned long waitUntilPlaying(double initSeconds, int settleMs);

private:
    // Reaps the child when it has ended; true once it has.
    bool reap(bool block);

    int childPid = -1;
    bool ended = false;
    int endStatus = 0;  // wait status of the ended child
    std::string outPath, errPath;
};

// Writes the script as world.lua into the game folder dir, runs the program
// there until it ends (at most timeoutSeconds) and returns what it printed.
RunResult runGameScript(const std::string& dir, const std::string& script,
                        double timeoutSeconds = 120);

// Runs a shell command, returns its exit status and standard output.
int runCommand(const std::string& command, std::string* output = nullptr);

// An 8-bit RGB colour read from a screenshot.
struct Pixel {
    int r, g, b;
};
// The sum of the three channels (0 to 765).
inline int brightness(const Pixel& p) { return p.r + p.g + p.b; }
// Screenshot of one window (its own pixels, window coordinates).
bool windowScreenshot(unsigned long windowId, const std::string& pngPath);
// Average colour of a rectangle of a PNG file (the part of it inside the
// picture), rounded to the nearest level; {-1, -1, -1} when unreadable.
Pixel averageColour(const std::string& pngPath, int x, int y, int width, int height);
// Sends xdotool commands to a window after pointing at it and focusing it
// (without a window manager keys go to the window under the pointer).
int sendToWindow(unsigned long windowId, const std::string& xdotoolCommands);

}  // namespace testsupport
