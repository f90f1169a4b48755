#include "FrameClock.h"

#include "GLManager.h"
#include "InputDrain.h"
#include "KeyboardManager.h"
#include "platform/Platform.h"

#include <GL/glew.h>

#include <vector>

int64_t framePeriodMicros = 0;
int64_t lastSwapMicros = 0;

// Monotonic stamp taken at the end of the previous frame step; 0 before the
// first, which makes the first period the 200 000 cap.
static int64_t previousFrameEnd = 0;

int framePacingSleepMillis(int64_t elapsedMicros) {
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
    platform::sleepMilliseconds(framePacingSleepMillis(beforeSleep - previousFrameEnd));

    const int64_t beforeSwap = platform::monotonicMicros();
    GLManager::swapBuffers();
    lastSwapMicros = platform::monotonicMicros() - beforeSwap;

    platform::pumpEvents();
    static std::vector<platform::InputEvent> events;
    platform::takeInputEvents(events);
    KeyboardManager discarded;
    KeyboardManager& keyboard = KeyboardManager::current ? *KeyboardManager::current : discarded;
    keyboard.typedKeys.clear();
    mouseState.events.clear();
    drainInput(events, keyboard, mouseState);

    const int64_t now = platform::monotonicMicros();
    framePeriodMicros = framePeriodFrom(previousFrameEnd, now);
    previousFrameEnd = now;

    glColor3f(1.f, 1.f, 1.f);
    glRasterPos2i(0, GLManager::windowHeight);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

int32_t elapsedMilliseconds() {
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
