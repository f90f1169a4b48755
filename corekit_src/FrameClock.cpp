#include "FrameClock.h"

#include "platform/Platform.h"

int64_t framePeriodMicros = 0;

int framePacingSleepMillis(int64_t elapsedMicros) {
    if (elapsedMicros < 10000) return static_cast<int>(10 - elapsedMicros / 1000);
    return 0;
}

int64_t framePeriodFrom(int64_t previousStamp, int64_t now) {
    int64_t period = now - previousStamp;
    if (period > 200000) period = 200000;
    return period;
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
