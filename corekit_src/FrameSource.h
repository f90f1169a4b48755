// A stand-in between the platform and the game's frames: every frame step
// hands it the frame's real inputs (period, clock, input events), which it
// may keep (a recorder) or replace (a player); so do the events taken
// between frames, and every value measured on behalf of the game. Installed with setFrameSource
// (FrameClock.h); with none installed the frames use the real inputs.
// Relies on the platform's InputEvent.
#pragma once

#include "platform/PlatformWindow.h"

#include <cstdint>
#include <vector>

// What one frame takes from outside the game's files.
struct FrameInputs {
    int64_t periodMicros = 0;  // 0..200 000
    int32_t clockMillis = 0;   // the millisecond clock for the whole frame
    std::vector<platform::InputEvent> events;
};

class FrameSource {
public:
    virtual ~FrameSource() = default;
    // Called once per frame step, before the events are drained.
    virtual void takeFrame(FrameInputs& inputs) = 0;
    // Called with the events taken between two frame steps (by code that
    // runs long inside a frame), before they are played.
    virtual void takeBetweenFrames(std::vector<platform::InputEvent>& events) = 0;
    // A value measured outside the game's files for the game (a duration,
    // whether a sound still plays); returns the value the game is given.
    virtual int64_t measured(int64_t real) = 0;
    // False: the frame step does not wait for the frame pacing.
    virtual bool paced() const { return true; }
    // True: the window takes the sizes of the frames' resize events (a
    // played recording shows at the size it was recorded at).
    virtual bool sizesWindow() const { return false; }
};
