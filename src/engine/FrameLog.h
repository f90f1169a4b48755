// The frame log: with the environment variable BLOCKSCAPE_FRAME_LOG set to
// a file name, one tab-separated line per frame is written there under a
// header line naming the columns: the frame number, the engine's processor
// time for the frame's code and its wall time (both without the buffer
// swap), the time spent in the swap, the frame period, and what the region
// grid did (regions meshed, regions drawn, quads drawn, the draw calls and
// triangles of its meshes, regions with content within the view
// distance), and the processor time of the frame's code spent inside the
// GL uploads and draw calls of geometry (a software driver's vertex
// work runs there, on the frame thread), and the regions drawn as coarse
// meshes beyond the view distance. For players who
// want to see where time goes, and for the benchmarks. Relies on the C
// standard library for the file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct FrameLogLine {
    int64_t frame = 0;
    int64_t cpuMicros = 0;
    int64_t workMicros = 0;
    int64_t swapMicros = 0;
    int64_t periodMicros = 0;
    int regionsMeshed = 0;
    int regionsDrawn = 0;
    int64_t quads = 0;
    int64_t drawCalls = 0;
    int64_t triangles = 0;
    int regionsInView = 0;
    int64_t glMicros = 0;
    int farRegions = 0;
};

class FrameLog {
public:
    // Opens the named file (the game's settings take it from
    // BLOCKSCAPE_FRAME_LOG); no log when the name is empty. A file that
    // cannot be created is reported on the console once and the game runs
    // without the log.
    explicit FrameLog(const std::string& fileName);
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    bool enabled() const { return file != nullptr; }
    void write(const FrameLogLine& line);

    static const char* const header;

private:
    FILE* file = nullptr;
};
