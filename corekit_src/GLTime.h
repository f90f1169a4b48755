// The processor time the frame thread spends inside the GL calls that
// upload and draw geometry: vertex buffers (the shared vertex pool and
// buffers of their own) and the 3D scene's immediate-mode boxes and flat
// quads (the sky box, the sea). A software driver does its vertex work inside the draw calls,
// on the calling thread, where a hardware driver would not; the frame log
// shows this part beside the frame's whole processor time, so the engine's
// own part can be told apart. Spans are summed in processor time of the
// calling thread; relies on the platform clock.
#pragma once

#include <cstdint>

class GLTime {
public:
    // Measures the span from its construction to its end. Spans do not
    // nest: only the leaf calls that reach the driver are measured.
    class Span {
    public:
        Span();
        ~Span();
        Span(const Span&) = delete;
        Span& operator=(const Span&) = delete;

    private:
        int64_t start;
    };

    // Nanoseconds summed since the last reset.
    static int64_t nanos();
    static void reset();

private:
    static int64_t total;
};
