/*
 * Writes the frame log as text. The constructor opens the file and writes the header, each write
 * adds one tab-separated line in the header's column order, and the destructor closes the file.
 * Without a file, every write does nothing.
 */
#include "engine/FrameLog.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <iostream>

const char* const FrameLog::header =
    "frame\tcpu_us\twork_us\tswap_us\tperiod_us\tregions_meshed\tregions_drawn\tquads\t"
    "draw_calls\ttriangles\tregions_in_view\tgl_us\tfar_regions\n";

FrameLog::FrameLog(const std::string& name) {
    if (name.empty()) return;
    file = std::fopen(name.c_str(), "w");
    if (file == nullptr) {
        // errno still holds fopen's failure here, as nothing runs between the call and this line.
        std::cout << "Frame log: cannot create file " << name << " (" << std::strerror(errno)
                  << "); no frame log" << std::endl;
        return;
    }
    // One line per frame reaches the file at once, so a log stays readable
    // while the game runs and after it ends abruptly.
    std::setvbuf(file, nullptr, _IOLBF, 1 << 12);
    std::fputs(header, file);
}

FrameLog::~FrameLog() {
    if (file != nullptr) std::fclose(file);
}

void FrameLog::write(const FrameLogLine& l) {
    if (file == nullptr) return;
    // The %d fields are the int members and the PRId64 fields the int64_t ones. A new column needs
    // the header, this format and the argument list changed together.
    std::fprintf(file, "%" PRId64 "\t%" PRId64 "\t%" PRId64 "\t%" PRId64 "\t%" PRId64 "\t%d\t%d\t%" PRId64
                 "\t%" PRId64 "\t%" PRId64 "\t%d\t%" PRId64 "\t%d\n",
                 l.frame, l.cpuMicros, l.workMicros, l.swapMicros, l.periodMicros,
                 l.regionsMeshed, l.regionsDrawn, l.quads, l.drawCalls, l.triangles,
                 l.regionsInView, l.glMicros, l.farRegions);
}
