/*
 * Turns POSIX clock readings into plain integers: the monotonic and per-thread CPU clocks become
 * microseconds or nanoseconds from their own origins, and the wall clock is split into seconds and
 * microseconds. Sleeping resumes with the remaining time after a signal.
 */
#include "Platform.h"

#include <sys/time.h>
#include <time.h>

#include <cerrno>

namespace platform {

int64_t monotonicMicros() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

int64_t threadCpuMicros() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

int64_t threadCpuNanos() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void sleepMilliseconds(int ms) {
    if (ms <= 0) return;
    timespec req;
    req.tv_sec = ms / 1000;
    // For example, ms 1500 gives 1 s and 500 000 000 ns, which keeps tv_nsec below one second as
    // nanosleep requires.
    req.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    timespec rem;
    while (nanosleep(&req, &rem) != 0 && errno == EINTR) req = rem;
}

void timeOfDay(int64_t& seconds, int64_t& micros) {
    timeval tv;
    gettimeofday(&tv, nullptr);
    seconds = tv.tv_sec;
    micros = tv.tv_usec;
}

}  // namespace platform
