// Fuzz target: the script's pattern matcher on any pattern and text. The
// first byte gives the pattern's length; the pattern follows, then the
// text. Every start position is tried as string.find does, under a small
// step budget: the matcher must end (out of steps at worst), and a match
// and its captures must lie inside the text.
#include "FuzzInput.h"
#include "script/PatternMatcher.h"

namespace {

// A match at start ending at end, with the matcher's captures, lies inside
// the text.
void check(const PatternMatcher& m, const char* start, const char* end) {
    if (end < start || end > m.subjectEnd) fuzzinput::broken("a match ends outside the text");
    for (int i = 0; i < m.captureCount(); ++i) {
        const PatternMatcher::Capture& c = m.capture(i);
        if (c.start < m.subjectStart || c.start > m.subjectEnd)
            fuzzinput::broken("a capture starts outside the text");
        if (c.length >= 0 && c.length > m.subjectEnd - c.start)
            fuzzinput::broken("a capture ends outside the text");
        if (c.length < 0 && c.length != PatternMatcher::CAPTURE_POSITION &&
            c.length != PatternMatcher::CAPTURE_UNFINISHED)
            fuzzinput::broken("a capture has a length that is no length");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t patternLength = data[0] < size - 1 ? data[0] : size - 1;
    const char* pattern = reinterpret_cast<const char*>(data + 1);
    const char* text = pattern + patternLength;
    const size_t textLength = size - 1 - patternLength;
    fuzzinput::run([&] {
        PatternMatcher m(text, textLength, pattern, patternLength, 200000);
        const bool anchored = patternLength > 0 && pattern[0] == '^';
        const char* p = anchored ? pattern + 1 : pattern;
        for (const char* start = text;; ++start) {
            const char* end = m.matchAt(start, p);
            if (m.failed()) return;
            if (end != nullptr) check(m, start, end);
            if (anchored || start >= m.subjectEnd) break;
        }
    });
    return 0;
}
