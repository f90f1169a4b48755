/*
 * Builds replay sessions for the game from chained calls, each of which appends frames of input
 * events: keys by name, pointer moves, clicks, drags, wheel steps, resizes and waits. write turns
 * the frames into a replay file stamped for a game folder, timing each frame from the period. play
 * runs the game on that file with --replay and --fast. The remaining helpers collect the
 * screenshots a run left, run a whole picture test from settings and a Lua world, and generate a
 * Lua world that places the camera according to the key held.
 */
#include "ReplayScript.h"

#include "ByteWriter.h"
#include "ConfigEdit.h"
#include "engine/FolderStamp.h"
#include "engine/ReplayFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <cmath>
#include <map>
#include <sstream>

namespace testsupport {

namespace {

using platform::InputEvent;
using platform::InputType;
using platform::SpecialKey;

// Physical keys of the written events: any number the same at press and
// release serves, as the window system's key codes do.
constexpr int kCharacterKeys = 1000;
// Special keys get their own base, so a special key's physical key is 2000 plus its enum value,
// apart from the 1000-based character keys.
constexpr int kSpecialKeys = 2000;

// Names that stand for a character code instead of the character itself.
const std::map<std::string, int>& namedCharacters() {
    static const std::map<std::string, int> names = {
        {"space", ' '},  {"Return", 13},   {"Escape", 27}, {"Tab", 9},
        {"BackSpace", 8}, {"Delete", 127}, {"period", '.'}, {"minus", '-'},
        {"comma", ','},  {"slash", '/'},   {"underscore", '_'}, {"plus", '+'},
    };
    return names;
}

const std::map<std::string, SpecialKey>& namedSpecials() {
    static const std::map<std::string, SpecialKey> names = {
        {"Left", SpecialKey::left},     {"Up", SpecialKey::up},
        {"Right", SpecialKey::right},   {"Down", SpecialKey::down},
        {"Prior", SpecialKey::pageUp},  {"Next", SpecialKey::pageDown},
        {"Page_Up", SpecialKey::pageUp}, {"Page_Down", SpecialKey::pageDown},
    };
    return names;
}

// Splits on whitespace; empty text gives no words.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

}  // namespace

ReplayScript::ReplayScript(int periodMicros) : period(periodMicros) {}

// The returned reference is valid only until the next frame is added.
std::vector<ReplayScript::Event>& ReplayScript::nextFrame() {
    frames.emplace_back();
    return frames.back();
}

std::vector<ReplayScript::Event>& ReplayScript::lastFrame() {
    // Creates a first frame when none exists, so the caller always gets one to add to.
    return frames.empty() ? nextFrame() : frames.back();
}

void ReplayScript::keyEvent(const std::string& name, bool isDown, std::vector<Event>& into) const {
    Event e;
    e.type = isDown ? InputType::keyDown : InputType::keyUp;
    std::string key = name;
    bool ctrl = false;
    // Prefixes may come in any order and may repeat, so "shift+ctrl+a" and "ctrl+shift+a" give the
    // same event.
    for (;;) {
        if (key.rfind("ctrl+", 0) == 0) {
            ctrl = true;
            key = key.substr(5);
        } else if (key.rfind("shift+", 0) == 0) {
            e.shift = true;
            key = key.substr(6);
        } else {
            break;
        }
    }
    // Only 'F' followed by one or two digits counts as a function key; "F" alone is typed as the
    // letter F.
    const bool functionKey = key.size() >= 2 && key.size() <= 3 && key[0] == 'F' &&
                             key.find_first_not_of("0123456789", 1) == std::string::npos;
    if (functionKey) {
        const int n = std::stoi(key.substr(1));
        // F0 or F13 fails the test.
        if (n < 1 || n > 12) ADD_FAILURE() << "no key " << name;
        e.special = static_cast<SpecialKey>(static_cast<int>(SpecialKey::f1) + n - 1);
    } else if (namedSpecials().count(key)) {
        e.special = namedSpecials().at(key);
    } else {
        int c;
        if (namedCharacters().count(key))
            c = namedCharacters().at(key);
        else if (key.size() == 1)
            c = static_cast<unsigned char>(key[0]);
        else {
            ADD_FAILURE() << "no key " << name;
            return;
        }
        // An upper-case letter sets Shift, and Shift raises a lower-case one, so "A" and "shift+a"
        // give the same event: physical key 1000 + 'a' and character 'A'.
        if (std::isupper(c)) e.shift = true;
        if (e.shift && std::islower(c)) c = std::toupper(c);
        e.physicalKey = kCharacterKeys + std::tolower(c);
        // Ctrl with a letter types its control code: ctrl+c gives 'c' & 0x1f = 3.
        e.character = ctrl && std::isalpha(c) ? (std::tolower(c) & 0x1f) : c;
        into.push_back(e);
        return;
    }
    e.physicalKey = kSpecialKeys + static_cast<int>(e.special);
    into.push_back(e);
}

ReplayScript& ReplayScript::keys(const std::string& names, int holdFrames) {
    for (const std::string& name : words(names)) hold(name, holdFrames);
    return *this;
}

// Down goes in one frame, then frameCount - 1 empty frames, then up: hold 3 takes 4 frames. A
// frameCount of 0 or 1 puts down and up in consecutive frames.
ReplayScript& ReplayScript::hold(const std::string& name, int frameCount) {
    keyEvent(name, true, nextFrame());
    wait(frameCount - 1);
    keyEvent(name, false, nextFrame());
    return *this;
}

// Down and up share a single frame.
ReplayScript& ReplayScript::tap(const std::string& name) {
    std::vector<Event>& frame = nextFrame();
    keyEvent(name, true, frame);
    keyEvent(name, false, frame);
    return *this;
}

// All the named keys are pressed and released in one frame, in the order given.
ReplayScript& ReplayScript::together(const std::string& names) {
    std::vector<Event>& frame = nextFrame();
    for (const std::string& name : words(names)) {
        keyEvent(name, true, frame);
        keyEvent(name, false, frame);
    }
    return *this;
}

ReplayScript& ReplayScript::resize(int width, int height) {
    Event e;
    e.type = InputType::resize;
    e.x = width;
    e.y = height;
    nextFrame().push_back(e);
    return *this;
}

ReplayScript& ReplayScript::down(const std::string& name) {
    keyEvent(name, true, nextFrame());
    return *this;
}

ReplayScript& ReplayScript::up(const std::string& name) {
    keyEvent(name, false, nextFrame());
    return *this;
}

// The position is remembered so that drag can send its release at the last point.
ReplayScript& ReplayScript::move(int x, int y) {
    Event e;
    e.type = InputType::pointerMove;
    e.x = pointerX = x;
    e.y = pointerY = y;
    nextFrame().push_back(e);
    return *this;
}

// The press shares the move's frame and the release gets the next one.
ReplayScript& ReplayScript::click(int x, int y, int button) {
    move(x, y);
    Event e;
    e.type = InputType::buttonDown;
    e.x = x;
    e.y = y;
    e.button = button;
    lastFrame().push_back(e);
    e.type = InputType::buttonUp;
    nextFrame().push_back(e);
    return *this;
}

// Three points give a move-and-press frame at the first point, drag frames at the second and
// third, and a release at the third.
ReplayScript& ReplayScript::drag(const std::vector<std::pair<int, int>>& points) {
    if (points.empty()) return *this;
    click(points.front().first, points.front().second);
    // The release is copied before its frame is removed; a reference would dangle after pop_back.
    Event released = lastFrame().back();
    frames.pop_back();  // the release goes at the end
    for (size_t i = 1; i < points.size(); ++i) {
        Event e;
        e.type = InputType::pointerDrag;
        e.x = pointerX = points[i].first;
        e.y = pointerY = points[i].second;
        nextFrame().push_back(e);
    }
    released.x = pointerX;
    released.y = pointerY;
    nextFrame().push_back(released);
    return *this;
}

// Wheel steps are buttons 3 (up) and 4 (down), all placed as press and release pairs in the move's
// frame.
ReplayScript& ReplayScript::wheel(int x, int y, int steps, bool up) {
    move(x, y);
    std::vector<Event>& frame = lastFrame();
    for (int i = 0; i < steps; ++i) {
        Event e;
        e.x = x;
        e.y = y;
        e.button = up ? 3 : 4;
        e.type = InputType::buttonDown;
        frame.push_back(e);
        e.type = InputType::buttonUp;
        frame.push_back(e);
    }
    return *this;
}

ReplayScript& ReplayScript::wait(int frameCount) {
    for (int i = 0; i < frameCount; ++i) nextFrame();
    return *this;
}

ReplayScript& ReplayScript::waitSeconds(double seconds) {
    // Seconds become frames rounded up: at a 20000 µs period, 0.05 s is 2.5 and so 3 frames.
    return wait(static_cast<int>(std::ceil(seconds * 1e6 / period)));
}

void ReplayScript::write(const std::string& folder, const std::string& path) const {
    ByteWriter out;
    replayfile::writeHeader(out, stampGameFolder(folder));
    FrameInputs inputs;
    inputs.periodMicros = period;
    for (size_t i = 0; i < frames.size(); ++i) {
        // The product is taken in 64 bits before the division: with a 16667 µs period, frame 3 is
        // at 50001 / 1000 = 50 ms.
        inputs.clockMillis = static_cast<int32_t>(static_cast<int64_t>(period) * i / 1000);
        inputs.events = frames[i];
        replayfile::writeFrame(out, inputs);
    }
    // The end of the file records how many frames were written.
    replayfile::writeEnd(out, static_cast<uint32_t>(frames.size()));
    writeFile(path, std::string(reinterpret_cast<const char*>(out.data()), out.size()));
}

RunResult ReplayScript::play(const std::string& folder, double timeoutSeconds,
                             const std::vector<std::string>& extraArgs,
                             const std::function<void()>& inChild) const {
    // The replay file is written in its own temporary folder, not in the game folder.
    TempDir beside;
    const std::string path = beside.file("session.replay");
    write(folder, path);
    std::vector<std::string> args = extraArgs;
    // The caller's arguments come before the replay arguments.
    args.insert(args.end(), {"--replay", path, "--fast"});
    return GameProcess(folder, args, false, inChild).wait(timeoutSeconds);
}

std::vector<std::string> screenshotsTaken(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::pair<int, std::string>> numbered;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder + "/screenshots", ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("blockscape-", 0) != 0 || e.path().extension() != ".png") continue;
        // blockscape-YYYYMMDD-HHMMSS.png, then blockscape-YYYYMMDD-HHMMSS-N.png
        const std::string stem = e.path().stem().string();
        // "blockscape-YYYYMMDD-HHMMSS" is 26 characters with its last dash at 19. A longer stem
        // whose last dash lies past 20 carries a -N number, and an unnumbered shot counts as 1.
        const size_t dash = stem.rfind('-');
        const std::string tail = stem.substr(dash + 1);
        const int n = stem.size() > 26 && dash > 20 ? std::atoi(tail.c_str()) : 1;
        numbered.emplace_back(n, e.path().string());
    }
    // Sorting by number keeps -10 after -2; equal numbers fall back to path order.
    std::sort(numbered.begin(), numbered.end());
    std::vector<std::string> paths;
    for (const auto& [n, path] : numbered) paths.push_back(path);
    return paths;
}

std::vector<std::string> replayPictures(const TempDir& dir, const std::vector<BoolSetting>& settings,
                                        const std::string& script, const ReplayScript& replay,
                                        const std::vector<std::string>& names) {
    copyGameFolder(dir.path());
    const std::string config = dir.file("config.xml");
    for (const BoolSetting& s : settings) {
        // Each setting must already appear in the copied config.xml before it is rewritten.
        EXPECT_NE(readFile(config).find(std::string("<") + s.key + ">"), std::string::npos)
            << "the settings name " << s.key;
        EXPECT_EQ(ConfigEdit::writeEntry(config, "bool", s.key, s.value ? "true" : "false"), "");
    }
    writeFile(dir.file("world.lua"), script);
    const RunResult r = replay.play(dir.path());
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    const std::vector<std::string> shots = screenshotsTaken(dir.path());
    EXPECT_EQ(shots.size(), names.size()) << r.out;
    // On a count mismatch an empty list is returned and nothing is kept, so callers never pair
    // shots with the wrong names.
    if (shots.size() != names.size()) return {};
    for (size_t i = 0; i < shots.size(); ++i) keepPicture(shots[i], names[i]);
    return shots;
}

std::string seaViewScript(const std::string& fogColour, const std::vector<KeyedSeaView>& views) {
    auto place = [](int y, int pitch, int distance) {
        return "    setPlayerPosition(2500, " + std::to_string(y) + ", 0)\n" +
               "    setCameraAngleAndDistance(" + std::to_string(pitch) + ", -90, " +
               std::to_string(distance) + ")\n";
    };
    std::string loop = "function lua_loop()\n";
    for (const KeyedSeaView& v : views)
        loop += std::string(&v == &views.front() ? "  if" : "  elseif") + " getKey('" + v.key +
                "') == 1 then\n" + place(v.y, v.pitch, v.distance);
    // With no views the default placement runs unconditionally; otherwise it is the else branch.
    loop += views.empty() ? place(40, 0, 40) : "  else\n" + place(40, 0, 40) + "  end\n";
    // The generated loop follows the starter world's callbacks, which also set the fog colour and
    // stop player movement.
    return starterWorldCallbacks("setFogColor(" + fogColour + ") setPlayerMovementNone()") + loop +
           "  clearBackground()\n"
           "  draw3DWorld()\n"
           "  draw2DWorld()\n"
           "end\n";
}

}  // namespace testsupport
