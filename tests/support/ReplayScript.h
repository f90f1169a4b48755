// A played session written frame by frame for the tests: keys, mouse and
// waits in the order a player would give them, written as a replay file
// stamped with the game folder it runs in, then played by the real program
// without frame pacing. What the game does with it is fixed by the frames,
// not by how busy the machine is: no key is lost, no wait runs short.
// Relies on the replay file's writer, the folder stamps and GameProcess.
#pragma once

#include "Pictures.h"
#include "TestSupport.h"
#include "platform/PlatformWindow.h"

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

class ReplayScript {
public:
    // Every frame lasts periodMicros (1/30 s by default).
    explicit ReplayScript(int periodMicros = 33333);

    // Key names as xdotool takes them, separated by spaces: letters and
    // digits, "space", "Return", "Escape", "Tab", "BackSpace", "Delete",
    // "period", "minus", "Left", "Up", "Right", "Down", "Prior", "Next",
    // "F1".."F12"; "ctrl+z" and "shift+a" (or "A") with a modifier.
    // Each key goes down in a frame of its own and comes up holdFrames
    // frames later; the next key follows a frame after that.
    ReplayScript& keys(const std::string& names, int holdFrames = 2);
    // One key held for frames frames (a script reads held keys once a
    // frame), then released.
    ReplayScript& hold(const std::string& name, int frames);
    // The key goes down and comes up again within the next frame (a tap
    // shorter than a frame).
    ReplayScript& tap(const std::string& name);
    // Every key of names (as keys() takes them) goes down and comes up
    // within the next frame, in order: a burst of typing, as the game takes
    // a frame's key events one after the other.
    ReplayScript& together(const std::string& names);
    // The key goes down (or up) at the next frame; nothing else happens.
    ReplayScript& down(const std::string& name);
    ReplayScript& up(const std::string& name);

    // The pointer moves to (x, y) in window pixels at the next frame.
    ReplayScript& move(int x, int y);
    // A button (0 left, 1 middle, 2 right) pressed at (x, y) and released
    // the frame after.
    ReplayScript& click(int x, int y, int button = 0);
    // The left button pressed at the first point, dragged through the
    // others one frame each, released at the last.
    ReplayScript& drag(const std::vector<std::pair<int, int>>& points);
    // Wheel steps at (x, y) in one frame: up (away from the player) or down.
    ReplayScript& wheel(int x, int y, int steps, bool up);

    // The window takes the size width x height at the next frame.
    ReplayScript& resize(int width, int height);

    // Frames with no input.
    ReplayScript& wait(int frames);
    ReplayScript& waitSeconds(double seconds);

    int frameCount() const { return static_cast<int>(frames.size()); }

    // Writes the replay for the game folder's current files to path.
    void write(const std::string& folder, const std::string& path) const;
    // Writes the replay beside the folder, plays it there with --fast (at
    // most timeoutSeconds) and removes the file; extraArgs come first,
    // inChild is GameProcess's.
    RunResult play(const std::string& folder, double timeoutSeconds = 180,
                   const std::vector<std::string>& extraArgs = {},
                   const std::function<void()>& inChild = nullptr) const;

private:
    using Event = platform::InputEvent;
    std::vector<Event>& nextFrame();
    std::vector<Event>& lastFrame();
    void keyEvent(const std::string& name, bool down, std::vector<Event>& into) const;

    int period;
    int pointerX = 400, pointerY = 300;
    std::vector<std::vector<Event>> frames;
};

// The pictures F12 took in a game folder, in the order taken: a replay gives
// the screenshots' clock as 0, so they are named after the same second and
// numbered from the second one on ("-2", "-3"...).
std::vector<std::string> screenshotsTaken(const std::string& folder);

// A switch of config.xml and the value it is given.
struct BoolSetting {
    const char* key;
    bool value;
};
// Plays the replay in a copy of the game folder (the starter world) made
// in dir, with the settings written to its config.xml (each must be named
// there already) and script as its world.lua. Returns the pictures F12
// took, each kept under names[i]; nothing, with the failure recorded, when
// the game failed or took another number of pictures.
std::vector<std::string> replayPictures(const TempDir& dir, const std::vector<BoolSetting>& settings,
                                        const std::string& script, const ReplayScript& replay,
                                        const std::vector<std::string>& names);

// A view of the sea taken while a key is held: the player at height y
// above (2500, 0), the camera pitched by pitch degrees at distance.
struct KeyedSeaView {
    const char* key;
    int y, pitch, distance;
};
// A game script for the starter world that looks far out to sea, east of
// the island and away from it (the player at (2500, 40, 0), the camera
// level at 40), in fog of the colour "r, g, b", or from the first keyed
// view whose key is held; it draws the 3D and 2D passes.
std::string seaViewScript(const std::string& fogColour, const std::vector<KeyedSeaView>& views);

}  // namespace testsupport
