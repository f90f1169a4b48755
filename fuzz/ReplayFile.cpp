// Fuzz target: the replay file reader on any bytes. A replay that reads
// must come back the same through a write and a second read.
#include "ByteWriter.h"
#include "FuzzInput.h"
#include "engine/ReplayFile.h"

#include <cstring>

namespace {

// Compares every InputEvent field one by one, as the struct declares no equality operator;
// differing lengths fail first.
bool sameEvents(const std::vector<platform::InputEvent>& a,
                const std::vector<platform::InputEvent>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const platform::InputEvent &x = a[i], &y = b[i];
        if (x.type != y.type || x.character != y.character || x.special != y.special ||
            x.physicalKey != y.physicalKey || x.shift != y.shift || x.x != y.x || x.y != y.y ||
            x.button != y.button)
            return false;
    }
    return true;
}

// Equal when the file lists, end mark and frame count agree and, frame by frame, the period,
// clock, measured values, events and each between list agree.
bool same(const ReplayContents& a, const ReplayContents& b) {
    if (!(a.files == b.files) || a.endMarked != b.endMarked || a.frames.size() != b.frames.size())
        return false;
    for (size_t i = 0; i < a.frames.size(); ++i) {
        const ReplayFrame &x = a.frames[i], &y = b.frames[i];
        if (x.inputs.periodMicros != y.inputs.periodMicros ||
            x.inputs.clockMillis != y.inputs.clockMillis || x.measured != y.measured ||
            !sameEvents(x.inputs.events, y.inputs.events) || x.between.size() != y.between.size())
            return false;
        // Each between list is compared in order; a difference in their count was already rejected
        // above.
        for (size_t k = 0; k < x.between.size(); ++k)
            if (!sameEvents(x.between[k], y.between[k])) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzinput::run([&] {
        // The parse runs inside run, so bytes the reader refuses with a fatal report end the input
        // cleanly; only a changed rewrite is a failure.
        const ReplayContents first = replayfile::parse("input.replay", data, size);

        // Rewrites in the order parse yields: the header, then each frame's inputs, measured
        // values and between lists, then an end mark carrying the frame count only if the input
        // had one.
        ByteWriter out;
        replayfile::writeHeader(out, first.files);
        for (const ReplayFrame& frame : first.frames) {
            replayfile::writeFrame(out, frame.inputs);
            for (int64_t m : frame.measured) replayfile::writeMeasured(out, m);
            for (const auto& events : frame.between) replayfile::writeBetween(out, events);
        }
        if (first.endMarked)
            replayfile::writeEnd(out, static_cast<uint32_t>(first.frames.size()));
        const ReplayContents second = replayfile::parse("written.replay", out.data(), out.size());
        if (!same(first, second)) fuzzinput::broken("a replay changed through a write");
    });
    return 0;
}
