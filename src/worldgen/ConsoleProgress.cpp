/*
 * Writes a percentage each time the work passes a new tenth.
 */
#include "worldgen/ConsoleProgress.h"

#include <ostream>

ConsoleProgress::ConsoleProgress(std::ostream& parOut) : out(parOut) {}

void ConsoleProgress::show(int64_t done, int64_t total) {
    if (total <= 0 || done <= 0) return;
    // Integer division floors: 7 of 20 gives tenth 3, shown as 30%.
    const int tenth = done >= total ? 10 : int(done * 10 / total);
    if (tenth <= lastTenth) return;
    lastTenth = tenth;
    out << " (" << tenth * 10 << "%)" << std::flush;
}
