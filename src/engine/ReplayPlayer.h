// Plays a replay back as the frame source: each frame step is given the
// recorded period, clock and input events in place of the real ones, and so
// are the events taken between frame steps (the real keyboard and mouse are
// ignored); each value the script measures is the recorded one (0 once the
// frame's are used up). Without pacing (fast) the frames follow each other
// without waiting.
// Relies on FrameSource and ReplayFile's contents.
#pragma once

#include "FrameSource.h"
#include "engine/ReplayFile.h"

#include <cstddef>
#include <cstdint>

class ReplayPlayer : public FrameSource {
public:
    ReplayPlayer(ReplayContents contents, bool fast);

    void takeFrame(FrameInputs& inputs) override;
    void takeBetweenFrames(std::vector<platform::InputEvent>& events) override;
    int64_t measured(int64_t realMicros) override;
    bool paced() const override { return !fast; }
    bool sizesWindow() const override { return true; }
    // True once every recorded frame has been taken.
    bool finished() const { return next >= contents.frames.size(); }

private:
    ReplayContents contents;
    bool fast;
    size_t next = 0;             // the frame the next step takes
    const ReplayFrame* current = nullptr;
    size_t measuredTaken = 0;    // values of the current frame handed out
    size_t betweenTaken = 0;     // its lists of events between frame steps handed out
};
