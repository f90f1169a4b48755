/*
 * Runs one frame step and keeps the frame clocks. frameStep paces frames to about 10 ms, swaps
 * buffers and times the swap, and collects input. It then lets an installed FrameSource rewrite
 * the frame's inputs and clock, and drains the events into the keyboard and mouse state. While a
 * source is installed, elapsedMilliseconds returns the clock set for the frame instead of real
 * time.
 */
#include "FrameClock.h"

#include "FrameSource.h"
#include "GLManager.h"
#include "InputDrain.h"
#include "KeyboardManager.h"
#include "platform/Platform.h"
#include "platform/PlatformWindow.h"

#include <GL/glew.h>

#include <vector>

int64_t framePeriodMicros = 0;
int64_t lastSwapMicros = 0;

// Monotonic stamp taken at the end of the previous frame step; 0 before the
// first, which makes the first period the 200 000 cap.
static int64_t previousFrameEnd = 0;

static FrameSource* frameSource = nullptr;
// The millisecond clock of the current frame while a source is installed.
static int32_t frameClockMillis = 0;

// The first call fixes the zero point at the start of the current second, so it returns only that
// second's milliseconds.
static int32_t realElapsedMilliseconds() {
    static bool started = false;
    static int64_t startSeconds = 0;
    int64_t seconds = 0, micros = 0;
    platform::timeOfDay(seconds, micros);
    if (!started) {
        started = true;
        startSeconds = seconds;
    }
    return static_cast<int32_t>((seconds - startSeconds) * 1000 + micros / 1000);
}

void setFrameSource(FrameSource* source) {
    frameSource = source;
    // The frame clock reads 0 until the next frameStep sets it from the source.
    frameClockMillis = 0;
}

void takeEventsBetweenFrames(std::vector<platform::InputEvent>& events) {
    platform::takeInputEvents(events);
    if (frameSource != nullptr) frameSource->takeBetweenFrames(events);
}

int64_t measuredValue(int64_t real) {
    return frameSource ? frameSource->measured(real) : real;
}

int framePacingSleepMillis(int64_t elapsedMicros) {
    // Example: 3500 µs since the previous frame end gives 10 - 3 = 7 ms of sleep; 10 ms or more
    // gives none.
    if (elapsedMicros < 10000) return static_cast<int>(10 - elapsedMicros / 1000);
    return 0;
}

int64_t framePeriodFrom(int64_t previousStamp, int64_t now) {
    int64_t period = now - previousStamp;
    if (period > 200000) period = 200000;
    return period;
}

void frameStep() {
    const int64_t beforeSleep = platform::monotonicMicros();
    if (frameSource == nullptr || frameSource->paced())
        platform::sleepMilliseconds(framePacingSleepMillis(beforeSleep - previousFrameEnd));

    const int64_t beforeSwap = platform::monotonicMicros();
    GLManager::swapBuffers();
    lastSwapMicros = platform::monotonicMicros() - beforeSwap;

    platform::pumpEvents();
    static FrameInputs inputs;
    platform::takeInputEvents(inputs.events);
    const int64_t now = platform::monotonicMicros();
    // The period is measured after pumping and taking events, so it covers sleep, swap and input;
    // a long stall counts as at most 0.2 s.
    inputs.periodMicros = framePeriodFrom(previousFrameEnd, now);
    previousFrameEnd = now;
    if (frameSource != nullptr) {
        inputs.clockMillis = realElapsedMilliseconds();
        frameSource->takeFrame(inputs);
        frameClockMillis = inputs.clockMillis;
        if (frameSource->sizesWindow())
            for (const platform::InputEvent& e : inputs.events)
                if (e.type == platform::InputType::resize && e.x > 0 && e.y > 0)
                    platform::reshapeWindow(e.x, e.y);
    }
    framePeriodMicros = inputs.periodMicros;

    KeyboardManager discarded;
    // Without a current keyboard the events are still drained, into a local keyboard that is then
    // thrown away.
    KeyboardManager& keyboard = KeyboardManager::current ? *KeyboardManager::current : discarded;
    keyboard.beginFrame();
    mouseState.events.clear();
    drainInput(inputs.events, keyboard, mouseState);

    // Leaves white colour, the raster position at the window's height and byte-aligned pixel
    // unpacking for the next frame's drawing.
    glColor3f(1.f, 1.f, 1.f);
    glRasterPos2i(0, GLManager::windowHeight);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

int32_t elapsedMilliseconds() {
    return frameSource != nullptr ? frameClockMillis : realElapsedMilliseconds();
}
