// The matcher of the game script's string patterns (string.find, match,
// gmatch and gsub): the pattern language of Lua 5.1 (character classes,
// sets, the quantifiers * + - ?, anchors, captures and position captures,
// %b balanced pairs, %f frontiers and back references), matched by
// backtracking with a budget of steps. A pattern that backtracks without
// end on a long text (string.rep("a*", 12) .. "b" against 20 000 letters)
// runs out of steps and fails with a clear error instead of holding the
// frame for ever; its nesting is bounded too, so that no pattern can
// exhaust the C stack. The matcher reports errors as texts and never
// throws nor jumps, so that it can be used from Lua bindings and tests
// alike. Relies on nothing.
#pragma once

#include <cstddef>
#include <cstdint>

class PatternMatcher {
public:
    static const int MAX_CAPTURES = 32;
    // Nested matching calls one pattern may make (each quantified item,
    // optional item and capture nests once).
    static const int MAX_DEPTH = 200;
    static const ptrdiff_t CAPTURE_UNFINISHED = -1;
    static const ptrdiff_t CAPTURE_POSITION = -2;

    struct Capture {
        const char* start;
        // Its length in bytes, or CAPTURE_UNFINISHED / CAPTURE_POSITION.
        ptrdiff_t length;
    };

    // The pattern ends at its first zero byte, as in Lua 5.1 (%z matches
    // a zero byte of the text). stepBudget is shared by every match made
    // with this matcher.
    PatternMatcher(const char* subject, size_t subjectLength, const char* pattern,
                   size_t patternLength, uint64_t stepBudget);

    // Matches the pattern from p (a position in the pattern, after a
    // leading '^' the caller has taken as the anchor) at position s of the
    // text: the end of the match, or null when it does not match there or
    // on an error (failed() tells). The captures are those of this match.
    const char* matchAt(const char* s, const char* p);

    bool failed() const { return errorText != nullptr; }
    // The error: a malformed pattern ("malformed pattern (missing ']')"),
    // "pattern too complex", or outOfSteps().
    const char* error() const { return errorText; }
    bool outOfSteps() const { return stepsExhausted; }

    int captureCount() const { return level; }
    const Capture& capture(int i) const { return captures[i]; }

    const char* const subjectStart;
    const char* const subjectEnd;
    const char* const patternStart;
    const char* const patternEnd;

private:
    // The pattern byte at p, zero at the pattern's end.
    char at(const char* p) const { return p < patternEnd ? *p : '\0'; }
    bool step();
    const char* fail(const char* text);

    const char* match(const char* s, const char* p);
    const char* matchHere(const char* s, const char* p);
    const char* classEnd(const char* p);
    bool singleMatch(int c, const char* p, const char* ep) const;
    bool setMatches(int c, const char* p, const char* ec) const;
    const char* maxExpand(const char* s, const char* p, const char* ep);
    const char* minExpand(const char* s, const char* p, const char* ep);
    const char* startCapture(const char* s, const char* p, ptrdiff_t what);
    const char* endCapture(const char* s, const char* p);
    const char* matchBalance(const char* s, const char* p);
    const char* matchBackReference(const char* s, char digit);

    uint64_t stepsLeft;
    bool stepsExhausted = false;
    const char* errorText = nullptr;
    int depth = 0;
    int level = 0;
    Capture captures[MAX_CAPTURES];
};

// True when c (a byte value) belongs to the class letter cl of a pattern
// (%a, %d, %s ... and their capitals as complements; any other byte stands
// for itself).
bool patternClassMatches(int c, int cl);
