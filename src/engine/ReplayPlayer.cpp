/*
 * Hands out the recorded frames one by one. takeFrame moves the current frame pointer on and
 * resets its counters; takeBetweenFrames and measured then give that frame's lists and values in
 * order.
 */
#include "engine/ReplayPlayer.h"

#include <utility>

ReplayPlayer::ReplayPlayer(ReplayContents contents, bool fast)
    : contents(std::move(contents)), fast(fast) {}

void ReplayPlayer::takeFrame(FrameInputs& inputs) {
    if (finished()) {
        // Past the recording: a still frame with no input.
        inputs.events.clear();
        current = nullptr;
        return;
    }
    current = &contents.frames[next++];
    measuredTaken = 0;
    betweenTaken = 0;
    inputs.periodMicros = current->inputs.periodMicros;
    inputs.clockMillis = current->inputs.clockMillis;
    inputs.events = current->inputs.events;
}

void ReplayPlayer::takeBetweenFrames(std::vector<platform::InputEvent>& events) {
    // Before the first frame, and once a frame's lists run out, the caller gets an empty list.
    if (current == nullptr || betweenTaken >= current->between.size()) {
        events.clear();
        return;
    }
    events = current->between[betweenTaken++];
}

int64_t ReplayPlayer::measured(int64_t) {
    if (current == nullptr || measuredTaken >= current->measured.size()) return 0;
    return current->measured[measuredTaken++];
}
