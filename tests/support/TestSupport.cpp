/*
 * Implements the shared test helpers. Temporary folders are recorded per process, so an atexit
 * handler can remove the ones that exit() skips. WindowEnvironment moves into its folder before
 * DeviceManager opens the window. GameProcess forks the real program with its console sent to
 * files in the game folder, which the waiting helpers poll alongside waitpid. Screenshots come
 * from import and are decoded through libpng into a small cache that averageColour reads. A
 * GameProcess is started by its constructor; waitUntilPlaying comes before sending input, and
 * wait() or the destructor collects the child.
 */
#include "TestSupport.h"

#include "DeviceManager.h"

#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace testsupport {

namespace {

// The folders made by this process and not yet removed. A death test's
// child ends by exit() from inside a test, past every destructor: the
// folders it made are removed when it exits. A forked child inherits the
// list but leaves its parent's folders alone.
struct LiveFolders {
    std::mutex lock;
    // Each entry pairs the creating process id with the folder path, so a forked child that
    // inherits the list can tell its parent's folders from its own.
    std::vector<std::pair<pid_t, std::string>> dirs;
};

LiveFolders& liveFolders() {
    // The list is allocated once and not freed, so it still exists when the atexit handler runs
    // after static destructors; the handler is registered on first use, before any folder is
    // added.
    static LiveFolders* folders = [] {
        std::atexit([] {
            LiveFolders& f = liveFolders();
            std::lock_guard<std::mutex> held(f.lock);
            for (const auto& [owner, dir] : f.dirs) {
                std::error_code ec;
                // Only folders made by this pid are removed; a forked child exiting this way
                // leaves its parent's folders in place.
                if (owner == getpid()) fs::remove_all(dir, ec);
            }
            f.dirs.clear();
        });
        return new LiveFolders;
    }();
    return *folders;
}

// rfind starting at position 0 matches only when the path begins with the prefix.
bool isTestFolder(const std::string& dir) { return dir.rfind("/tmp/blockscape-test-", 0) == 0; }

}  // namespace

TempDir::TempDir() {
    char tmpl[] = "/tmp/blockscape-test-XXXXXX";
    char* d = mkdtemp(tmpl);
    // If mkdtemp fails the path becomes "/tmp", which fails isTestFolder, so it is neither
    // recorded nor removed by the destructor.
    dir = d ? d : "/tmp";
    if (!isTestFolder(dir)) return;
    LiveFolders& f = liveFolders();
    std::lock_guard<std::mutex> held(f.lock);
    f.dirs.emplace_back(getpid(), dir);
}

TempDir::~TempDir() {
    if (!isTestFolder(dir)) return;
    std::error_code ec;
    // A folder made read-only by a test still goes.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
    LiveFolders& f = liveFolders();
    std::lock_guard<std::mutex> held(f.lock);
    // Drops only this process's entry for the folder, matched on both pid and path.
    f.dirs.erase(std::remove(f.dirs.begin(), f.dirs.end(), std::make_pair(getpid(), dir)),
                 f.dirs.end());
}

WindowEnvironment::WindowEnvironment(std::string programName, int width, int height)
    : program(std::move(programName)), windowWidth(width), windowHeight(height) {}

void WindowEnvironment::SetUp() {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "these tests need a display";
    prepareFolder();
    // The working directory must change before DeviceManager::create so the program finds its
    // files by relative paths inside the prepared folder.
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    DeviceManager::create(program, "", windowWidth, windowHeight, false);
    afterWindowOpens();
}

void WindowEnvironment::TearDown() {
    beforeWindowCloses();
    // Destroy runs only when a device exists, for instance not after SetUp stopped at a failed
    // assertion.
    if (deviceManager != nullptr) DeviceManager::destroy();
}

// 800 samples at 8000 Hz is a tenth of a second: byte rate 16000, block align 2, data size 1600
// bytes and RIFF size 36 + 1600 = 1636.
std::string wavOfSilence() {
    auto u32 = [](uint32_t v) {
        std::string s(4, '\0');
        // Writes the least significant byte first, the little-endian order WAV headers use.
        for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
        return s;
    };
    auto u16 = [](uint16_t v) {
        return std::string{static_cast<char>(v & 255), static_cast<char>(v >> 8)};
    };
    const uint32_t samples = 800;
    return "RIFF" + u32(36 + samples * 2) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) +
           u32(8000) + u32(16000) + u16(2) + u16(16) + "data" + u32(samples * 2) +
           std::string(samples * 2, '\0');
}

void writeFile(const std::string& path, const std::string& bytes) {
    fs::path p(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// For "lua print: a\nx\nlua print: b\n" this returns "a | b"; other lines are skipped.
std::string printed(const std::string& out) {
    std::string s;
    size_t at = 0;
    const std::string prefix = "lua print: ";
    while ((at = out.find(prefix, at)) != std::string::npos) {
        // With no newline after the last prefix, end is npos, so substr takes the rest of the text
        // and the next find from npos ends the loop.
        const size_t end = out.find('\n', at);
        s += (s.empty() ? "" : " | ") + out.substr(at + prefix.size(), end - at - prefix.size());
        at = end;
    }
    return s;
}

WorkingDirectory::WorkingDirectory(const std::string& dir) {
    char buf[PATH_MAX];
    // If getcwd fails, previous stays empty and the destructor does not change directory back.
    if (getcwd(buf, sizeof buf) != nullptr) previous = buf;
    EXPECT_EQ(chdir(dir.c_str()), 0) << dir;
}

WorkingDirectory::~WorkingDirectory() {
    if (!previous.empty()) {
        EXPECT_EQ(chdir(previous.c_str()), 0);
    }
}

int32_t int32At(const std::string& bytes, size_t offset) {
    int32_t v = 0;
    // Copying the bytes avoids a misaligned read at any offset.
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    // A file that cannot be opened yields an empty string.
    ss << f.rdbuf();
    return ss.str();
}

bool fileExists(const std::string& path) { return fs::exists(path); }

void copyDemoGame(const std::string& dir) {
    fs::copy(testsupport::gameDir(), dir,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void copyGameFolder(const std::string& dir) {
    // The starter files are copied second so they overwrite the same-named files of the built game
    // folder.
    fs::copy(testsupport::gameDir(), dir,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // The small starter world, its script and settings, not the demo game.
    fs::copy(testsupport::starterDir(), dir,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

GameProcess::GameProcess(const std::string& dir, const std::vector<std::string>& args,
                         bool showDialogs, const std::function<void()>& inChild) {
    // The console files live in the game folder itself, so they go away with it.
    outPath = dir + "/.stdout.txt";
    errPath = dir + "/.stderr.txt";
    childPid = fork();
    if (childPid == 0) {
        // _exit, not exit, so the child runs none of the parent's atexit handlers, including the
        // folder removal, and flushes no duplicated stdio buffers.
        if (chdir(dir.c_str()) != 0) _exit(127);
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Descriptors 1 and 2 now point at the files, so the program's standard output and error
        // land there after execv.
        dup2(out, 1);
        dup2(err, 2);
        if (showDialogs)
            unsetenv("BLOCKSCAPE_NO_DIALOG");
        else
            setenv("BLOCKSCAPE_NO_DIALOG", "1", 1);
        // inChild runs after the redirection and the environment change and just before execv, so
        // its limits apply to the program.
        if (inChild) inChild();
        std::vector<char*> argv;
        std::string bin = testsupport::programPath();
        argv.push_back(const_cast<char*>(bin.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        _exit(127);
    }
}

GameProcess::~GameProcess() {
    // A child still running when the object goes is killed and then waited for, leaving no zombie.
    if (childPid > 0 && !reap(false)) {
        kill(childPid, SIGKILL);
        reap(true);
    }
}

bool GameProcess::reap(bool block) {
    // Once reaped the status is cached, because waitpid on an already reaped child would no longer
    // find it.
    if (ended) return true;
    if (childPid <= 0) return false;
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child runs, leaving ended false.
    if (waitpid(childPid, &status, block ? 0 : WNOHANG) == childPid) {
        ended = true;
        endStatus = status;
    }
    return ended;
}

bool GameProcess::running() { return childPid > 0 && !reap(false); }

RunResult GameProcess::quitFromMenu(double timeoutSeconds) {
    // Up to five presses of q, each followed by at most two seconds of polling (20 times 100 ms).
    for (int tries = 0; tries < 5 && running(); ++tries) {
        runCommand("xdotool key q");
        for (int i = 0; i < 20 && running(); ++i) pause(100);
    }
    return wait(timeoutSeconds);
}

RunResult GameProcess::wait(double timeoutSeconds) {
    RunResult r;
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::milliseconds(static_cast<int>(timeoutSeconds * 1000));
    while (!reap(false) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // On timeout the child is killed and exitStatus stays -1, as it also does when a signal ended
    // the child.
    if (!ended) {
        kill(childPid, SIGKILL);
        reap(true);
    } else if (WIFEXITED(endStatus)) {
        r.exitStatus = WEXITSTATUS(endStatus);
    }
    r.out = readFile(outPath);
    r.err = readFile(errPath);
    return r;
}

std::string GameProcess::output() const { return readFile(outPath); }

bool GameProcess::waitForOutput(const std::string& text, double timeoutSeconds) {
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::milliseconds(static_cast<int>(timeoutSeconds * 1000));
    while (std::chrono::steady_clock::now() < deadline) {
        if (output().find(text) != std::string::npos) return true;
        // After the process ends, one last read catches text written just before it exited.
        if (!running()) return output().find(text) != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

unsigned long GameProcess::findWindow(double timeoutSeconds) {
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::milliseconds(static_cast<int>(timeoutSeconds * 1000));
    while (std::chrono::steady_clock::now() < deadline) {
        std::string out;
        // Only the first visible window of the child's pid is taken; its decimal id is parsed with
        // strtoul.
        if (runCommand("xdotool search --onlyvisible --pid " + std::to_string(childPid) +
                           " 2>/dev/null | head -n 1",
                       &out) == 0 &&
            !out.empty())
            return std::strtoul(out.c_str(), nullptr, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}

GameFolder::GameFolder(Game game) {
    if (game == demo) copyDemoGame(path());
    else copyGameFolder(path());
}

unsigned long GameProcess::waitUntilPlaying(double initSeconds, int settleMs) {
    // The initialized line comes first, then the window search, so a program that never starts
    // fails without a 20-second window search.
    if (!waitForOutput(kInitializedLine, initSeconds)) {
        ADD_FAILURE() << "the game did not print its initialized line:\n" << output();
        return 0;
    }
    const unsigned long window = findWindow(20);
    if (window == 0) {
        ADD_FAILURE() << "the game's window was not found";
        return 0;
    }
    pause(settleMs);
    return window;
}

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::string starterWorldCallbacks(const std::string& onInitGame) {
    // For example, starterWorldCallbacks("x=1") begins "function lua_onInitGame() x=1 end".
    return "function lua_onInitGame() " + (onInitGame.empty() ? "" : onInitGame + " ") +
           "end\n"
           "function lua_onUninitGame() end\n"
           "function lua_getNbObjects() return 2 end\n"
           "function lua_load_0() end function lua_manage_0() end\n"
           "function lua_draw_0() end function lua_unload_0() end\n"
           "function lua_load_1() end function lua_manage_1() end\n"
           "function lua_draw_1() end function lua_unload_1() end\n";
}

RunResult runGameScript(const std::string& dir, const std::string& script,
                        double timeoutSeconds) {
    writeFile(dir + "/world.lua", script);
    GameProcess game(dir);
    return game.wait(timeoutSeconds);
}

int runCommand(const std::string& command, std::string* output) {
    FILE* p = popen(command.c_str(), "r");
    if (!p) return -1;
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), p)) > 0) out.append(buf, n);
    int status = pclose(p);
    if (output) *output = out;
    // -1 covers both a popen failure and a command ended by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool windowScreenshot(unsigned long windowId, const std::string& pngPath) {
    // import can wait forever on a window that has gone; bound it.
    return runCommand("timeout 30 import -window " + std::to_string(windowId) + " '" + pngPath +
                      "' 2>/dev/null") == 0;
}

namespace {

// The last pictures read, decoded to 8-bit RGB, so that a test measuring
// many strips of one screenshot decodes it once. A file is read again when
// its size or time of change differs.
struct DecodedPicture {
    std::uintmax_t size = 0;
    fs::file_time_type changed;
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

const DecodedPicture* decodedPicture(const std::string& pngPath) {
    static std::mutex lock;
    static std::map<std::string, DecodedPicture> pictures;
    std::error_code error;
    // Size and change time are read before taking the lock, and a cached entry is reused only when
    // both match.
    const std::uintmax_t size = fs::file_size(pngPath, error);
    if (error) return nullptr;
    const fs::file_time_type changed = fs::last_write_time(pngPath, error);
    if (error) return nullptr;
    std::lock_guard<std::mutex> held(lock);
    auto found = pictures.find(pngPath);
    if (found != pictures.end() && found->second.size == size && found->second.changed == changed)
        return &found->second;
    // The cache holds at most eight pictures and is emptied whole when full.
    if (pictures.size() >= 8) pictures.clear();  // a few screenshots at a time are enough
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, pngPath.c_str())) return nullptr;
    // Setting the format after begin_read asks libpng to convert any PNG to packed 8-bit RGB.
    image.format = PNG_FORMAT_RGB;
    DecodedPicture picture;
    picture.size = size;
    picture.changed = changed;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    // A picture with transparency is laid on black, as it would show.
    const png_color black{0, 0, 0};
    // A row stride of 0 means rows are packed one after another, width times 3 bytes each.
    if (!png_image_finish_read(&image, &black, picture.rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return nullptr;
    }
    return &(pictures[pngPath] = std::move(picture));
}

}  // namespace

Pixel averageColour(const std::string& pngPath, int x, int y, int width, int height) {
    const DecodedPicture* picture = decodedPicture(pngPath);
    // The part of the rectangle inside the picture, as a crop takes it.
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = picture ? std::min(x + width, picture->width) : 0;
    const int bottom = picture ? std::min(y + height, picture->height) : 0;
    if (!picture || left >= right || top >= bottom) return Pixel{-1, -1, -1};
    uint64_t sum[3] = {0, 0, 0};
    for (int row = top; row < bottom; ++row) {
        const unsigned char* p = &picture->rgb[(size_t(row) * size_t(picture->width) + size_t(left)) * 3];
        for (int column = left; column < right; ++column, p += 3)
            for (int c = 0; c < 3; ++c) sum[c] += p[c];
    }
    const uint64_t count = uint64_t(right - left) * uint64_t(bottom - top);
    // Rounds half up: a sum of 5 over 2 pixels gives (10 + 2) / 4 = 3.
    auto mean = [&](int c) { return static_cast<int>((2 * sum[c] + count) / (2 * count)); };
    return Pixel{mean(0), mean(1), mean(2)};
}

int sendToWindow(unsigned long windowId, const std::string& commands) {
    const std::string w = std::to_string(windowId);
    // "--sync" waits for the focus to arrive, forever if the window goes.
    return runCommand("timeout 30 xdotool mousemove --window " + w + " 400 300 windowfocus --sync " +
                      w + " " + commands + " 2>/dev/null");
}

}  // namespace testsupport
