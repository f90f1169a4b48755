// Keeps the window alive while a long editor computation (landscape
// generation, shadows) runs inside one frame: at most every tenth of a
// second, and only once the run has lasted that long, it clears the window,
// draws a caption and the progress bar of region loading, shows the picture
// and pumps the window events. Over the view (large pastes and stacks,
// which leave most of the world as it is), it shows its first and last
// pictures at once and draws every picture over the game view as last
// shown, the caption and bar on a dark band, so the world stays in sight
// while the work runs. Keys and mouse events given meanwhile are dropped
// when the display ends, not queued into the editor; held keys keep their
// current state. Without a window it does nothing. The editor hands its
// callback to the world computations.
// Relies on the device manager's 2D scene and keyboard record, the progress
// bar drawing of the region grid, GLManager's window event pump, the frame
// clock's takeEventsBetweenFrames (a recorder or player sees the events)
// and the input drain, which plays the events given meanwhile.
#pragma once

#include "KeyboardManager.h"
#include "worldgen/ProgressCallback.h"

#include <cstdint>
#include <string>
#include <vector>

class ProgressDisplay {
public:
    enum class Backdrop { CLEARED, OVER_VIEW };
    explicit ProgressDisplay(std::string caption, Backdrop backdrop = Backdrop::CLEARED);
    ~ProgressDisplay();
    ProgressDisplay(const ProgressDisplay&) = delete;
    ProgressDisplay& operator=(const ProgressDisplay&) = delete;

    // Shows the progress when the last picture is a tenth of a second old.
    void show(int64_t done, int64_t total);
    // show as a callback for the computations.
    ProgressCallback callback() {
        return [this](int64_t done, int64_t total) { show(done, total); };
    }

private:
    void draw(int64_t done, int64_t total);
    // The picture last shown, read back from the window (OVER_VIEW).
    void keepShownPicture();

    std::string caption;
    Backdrop backdrop;
    // The kept picture: its size in pixels and its RGB rows, bottom first.
    int viewWidth = 0, viewHeight = 0;
    std::vector<unsigned char> view;
    bool active = false;
    int64_t lastPicture = 0;
};
