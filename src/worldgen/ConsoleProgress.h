// Progress of a long world computation for programs without a window (the
// world builder, the benchmarks): the share done, written as " (40%)" into
// the console output each time another tenth is reached. It goes into the
// same stream as the computations' own lines ("=" per square or zone), in
// order, so a long run shows it is alive without breaking those lines
// apart. Relies on ProgressCallback.
#pragma once

#include "worldgen/ProgressCallback.h"

#include <cstdint>
#include <iosfwd>

class ConsoleProgress {
public:
    explicit ConsoleProgress(std::ostream& out);

    // Writes " (<n>0%)" when done / total reaches a tenth not yet written.
    void show(int64_t done, int64_t total);
    // show as a callback for the computations; the object must outlive it.
    ProgressCallback callback() {
        return [this](int64_t done, int64_t total) { show(done, total); };
    }

private:
    std::ostream& out;
    int lastTenth = 0;
};
