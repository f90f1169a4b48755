// The platform half of every frame (frameStep: pacing to at least 10 ms,
// buffer swap, event pump, the input queue drained into the keyboard and
// mouse records, frame period) and the two clocks: framePeriodMicros
// (monotonic, capped at 200 000) and elapsedMilliseconds (time of day).
// An installed FrameSource sees or replaces each frame's inputs; then the
// millisecond clock holds one value per frame (0 before the first step).
// Relies on the platform layer for the clocks, the window's event pump and
// input queue, and GLManager for the swap.
#pragma once

#include "platform/PlatformWindow.h"

#include <cstdint>
#include <vector>

class FrameSource;

// Duration of the last frame in microseconds, at most 200 000.
extern int64_t framePeriodMicros;

// Wall-clock microseconds the last frame step spent in the buffer swap
// (where the driver finishes drawing the frame).
extern int64_t lastSwapMicros;

// One platform frame step; called first in every frame.
void frameStep();

// Milliseconds to sleep before the swap for a frame whose work took
// elapsedMicros since the previous step ended (0 when none is needed).
int framePacingSleepMillis(int64_t elapsedMicros);

// Frame period from two stamps: now - previous, capped at 200 000.
int64_t framePeriodFrom(int64_t previousStamp, int64_t now);

// Millisecond clock from the time of day; the first call gives 0..999.
int32_t elapsedMilliseconds();

// Installs the frame source (null: the real inputs, the real clock). The
// caller keeps it alive while it is installed.
void setFrameSource(FrameSource* source);

// A value measured outside the game's files on behalf of the game (a draw
// call's microseconds, whether a sound still plays), as the frame source
// hands it on.
int64_t measuredValue(int64_t real);

// Takes the queued input events for code that runs long inside one frame
// (between two frame steps), as the frame source hands them on.
void takeEventsBetweenFrames(std::vector<platform::InputEvent>& events);
