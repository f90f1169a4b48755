/*
 * Matches a Lua 5.1 style pattern against a byte range by recursive backtracking. matchAt resets
 * the capture level and nesting depth and enters match, which bounds the nesting and calls
 * matchHere. matchHere walks the pattern items and hands quantified items to maxExpand or
 * minExpand and captures to startCapture or endCapture; each of these matches the rest of the
 * pattern through match again. Each item and repetition spends one step of the shared budget
 * through step. The first error text is kept, and from then on every entry point returns null.
 */
#include "script/PatternMatcher.h"

#include <cctype>
#include <cstring>

namespace {

// Reads a subject byte as 0 to 255, so that classes and set ranges see a byte 0xE9 as 233 rather
// than a negative char.
int byteAt(const char* s) { return static_cast<unsigned char>(*s); }

}  // namespace

bool patternClassMatches(int c, int cl) {
    bool result;
    switch (std::tolower(cl)) {
    case 'a': result = std::isalpha(c) != 0; break;
    case 'c': result = std::iscntrl(c) != 0; break;
    case 'd': result = std::isdigit(c) != 0; break;
    case 'l': result = std::islower(c) != 0; break;
    case 'p': result = std::ispunct(c) != 0; break;
    case 's': result = std::isspace(c) != 0; break;
    case 'u': result = std::isupper(c) != 0; break;
    case 'w': result = std::isalnum(c) != 0; break;
    case 'x': result = std::isxdigit(c) != 0; break;
    case 'z': result = c == 0; break;
    // A letter outside this list, in either case, stands for itself: %. compares c with '.'.
    default: return cl == c;
    }
    // A capital class letter inverts the test: %D holds for every non-digit, %Z for every nonzero
    // byte.
    return std::isupper(cl) ? !result : result;
}

PatternMatcher::PatternMatcher(const char* subject, size_t subjectLength, const char* pattern,
                               size_t patternLength, uint64_t stepBudget)
    : subjectStart(subject),
      subjectEnd(subject + subjectLength),
      patternStart(pattern),
      patternEnd(pattern + strnlen(pattern, patternLength)),
      stepsLeft(stepBudget) {}

const char* PatternMatcher::fail(const char* text) {
    // Only the first error is kept; the nulls returned while the recursion unwinds leave it
    // unchanged.
    if (errorText == nullptr) errorText = text;
    return nullptr;
}

bool PatternMatcher::step() {
    // stepsLeft is never refilled, so one budget covers every matchAt call made with this matcher.
    if (stepsLeft == 0) {
        stepsExhausted = true;
        fail("the pattern ran out of matching steps");
        return false;
    }
    --stepsLeft;
    return true;
}

const char* PatternMatcher::matchAt(const char* s, const char* p) {
    if (failed()) return nullptr;
    // Captures and nesting start over at each start position, but the error and the remaining
    // steps carry over, so a failed matcher stays failed.
    level = 0;
    depth = 0;
    return match(s, p);
}

const char* PatternMatcher::match(const char* s, const char* p) {
    if (failed()) return nullptr;
    // depth counts the match calls now on the stack: it rises before matchHere and falls after it.
    if (depth >= MAX_DEPTH) return fail("pattern too complex");
    ++depth;
    const char* end = matchHere(s, p);
    --depth;
    // A failure deeper down turns any end found into null.
    return failed() ? nullptr : end;
}

// The position just after the single-character item starting at p (a
// byte, '.', a %class or a [set]).
const char* PatternMatcher::classEnd(const char* p) {
    const char c = at(p++);
    if (c == '%') {
        // Otherwise the escape covers exactly the next byte.
        if (at(p) == '\0') return fail("malformed pattern (ends with '%')");
        return p + 1;
    }
    if (c == '[') {
        if (at(p) == '^') ++p;
        // The first byte of a set is taken as is, even a ']'.
        do {
            if (at(p) == '\0') return fail("malformed pattern (missing ']')");
            // An escaped byte is skipped, so "[%]]" ends at its second ']' rather than at the
            // escaped one.
            if (at(p++) == '%' && at(p) != '\0') ++p;
        } while (at(p) != ']');
        // One past the ']', so the caller reads any quantifier there.
        return p + 1;
    }
    return p;
}

// Whether c belongs to the set from p (its '[') to ec (its ']').
bool PatternMatcher::setMatches(int c, const char* p, const char* ec) const {
    bool inside = true;
    if (at(p + 1) == '^') {
        inside = false;
        ++p;
    }
    // The pre-increment skips the '[' (or the '^'), and the loop stops at the ']'.
    while (++p < ec) {
        if (at(p) == '%') {
            ++p;
            if (patternClassMatches(c, static_cast<unsigned char>(at(p)))) return inside;
        } else if (at(p + 1) == '-' && p + 2 < ec) {
            p += 2;
            if (static_cast<unsigned char>(at(p - 2)) <= c && c <= static_cast<unsigned char>(at(p)))
                return inside;
        } else if (static_cast<unsigned char>(at(p)) == c) {
            return inside;
        }
    }
    // No member matched: false for a plain set, true for a complemented one.
    return !inside;
}

bool PatternMatcher::singleMatch(int c, const char* p, const char* ep) const {
    switch (at(p)) {
    case '.': return true;
    case '%': return patternClassMatches(c, static_cast<unsigned char>(at(p + 1)));
    // ep is one past the ']', while setMatches expects the ']' itself.
    case '[': return setMatches(c, p, ep - 1);
    default: return static_cast<unsigned char>(at(p)) == c;
    }
}

const char* PatternMatcher::matchHere(const char* s, const char* p) {
    for (;;) {
        if (!step()) return nullptr;
        switch (at(p)) {
        case '(':
            if (at(p + 1) == ')') return startCapture(s, p + 2, CAPTURE_POSITION);
            return startCapture(s, p + 1, CAPTURE_UNFINISHED);
        case ')':
            return endCapture(s, p + 1);
        case '\0':
            return s;
        case '$':
            // '$' anchors only as the last byte of the pattern; anywhere else it is matched as a
            // plain byte.
            if (at(p + 1) == '\0') return s == subjectEnd ? s : nullptr;
            break;
        case '%':
            if (at(p + 1) == 'b') {
                s = matchBalance(s, p + 2);
                if (s == nullptr) return nullptr;
                // Skips "%b" and its two delimiter bytes.
                p += 4;
                continue;
            }
            if (at(p + 1) == 'f') {
                p += 2;
                if (at(p) != '[') return fail("missing '[' after '%f' in pattern");
                const char* ep = classEnd(p);
                if (ep == nullptr) return nullptr;
                // Outside the text the byte reads 0. %f[%w] on "a b" at position 2 passes, because
                // ' ' is not in %w and 'b' is, and it consumes nothing.
                const int before = s == subjectStart ? 0 : byteAt(s - 1);
                const int here = s < subjectEnd ? byteAt(s) : 0;
                if (setMatches(before, p, ep - 1) || !setMatches(here, p, ep - 1)) return nullptr;
                p = ep;
                continue;
            }
            if (std::isdigit(static_cast<unsigned char>(at(p + 1)))) {
                s = matchBackReference(s, at(p + 1));
                if (s == nullptr) return nullptr;
                p += 2;
                continue;
            }
            break;
        default:
            break;
        }
        // A single-character item, perhaps quantified.
        const char* ep = classEnd(p);
        if (ep == nullptr) return nullptr;
        // At the end of the text no item matches.
        const bool matches = s < subjectEnd && singleMatch(byteAt(s), p, ep);
        switch (at(ep)) {
        case '?': {
            if (matches) {
                // '?' first tries the rest with the item consumed, then the rest without it.
                const char* end = match(s + 1, ep + 1);
                // A null that comes with an error must stop the search, not fall back to the other
                // branch.
                if (end != nullptr || failed()) return end;
            }
            p = ep + 1;
            continue;
        }
        case '*':
            return maxExpand(s, p, ep);
        case '+':
            // '+' needs one match, then behaves as '*' from the next byte.
            return matches ? maxExpand(s + 1, p, ep) : nullptr;
        case '-':
            return minExpand(s, p, ep);
        default:
            if (!matches) return nullptr;
            ++s;
            p = ep;
            continue;
        }
    }
}

// As many repetitions as match, then fewer until the rest matches.
const char* PatternMatcher::maxExpand(const char* s, const char* p, const char* ep) {
    ptrdiff_t count = 0;
    // Counts the longest run of matching bytes, paying one step per repetition.
    while (s + count < subjectEnd && singleMatch(byteAt(s + count), p, ep)) {
        if (!step()) return nullptr;
        ++count;
    }
    // Tries the rest after the longest run first, down to zero repetitions: "a*b" on "aab"
    // succeeds with count 2.
    for (; count >= 0; --count) {
        const char* end = match(s + count, ep + 1);
        if (end != nullptr || failed()) return end;
    }
    return nullptr;
}

// As few repetitions as let the rest match.
const char* PatternMatcher::minExpand(const char* s, const char* p, const char* ep) {
    for (;;) {
        // Tries the rest with zero repetitions first, then consumes one more matching byte each
        // time.
        const char* end = match(s, ep + 1);
        if (end != nullptr || failed()) return end;
        if (s < subjectEnd && singleMatch(byteAt(s), p, ep))
            ++s;
        else
            return nullptr;
    }
}

const char* PatternMatcher::startCapture(const char* s, const char* p, ptrdiff_t what) {
    // At most MAX_CAPTURES, 32, captures may be open or closed at once.
    if (level >= MAX_CAPTURES) return fail("too many captures");
    captures[level].start = s;
    captures[level].length = what;
    ++level;
    const char* end = match(s, p);
    // On failure the slot is given back, so another branch can reuse it.
    if (end == nullptr) --level;
    return end;
}

const char* PatternMatcher::endCapture(const char* s, const char* p) {
    int open = level - 1;
    while (open >= 0 && captures[open].length != CAPTURE_UNFINISHED) --open;
    if (open < 0) return fail("invalid pattern capture");
    captures[open].length = s - captures[open].start;
    const char* end = match(s, p);
    // Reopened on failure, so backtracking can close it at another position.
    if (end == nullptr) captures[open].length = CAPTURE_UNFINISHED;
    return end;
}

// %bxy at s: from an x to the y that balances it.
const char* PatternMatcher::matchBalance(const char* s, const char* p) {
    if (at(p) == '\0' || at(p + 1) == '\0') return fail("unbalanced pattern");
    // No match unless the text starts with the opening byte.
    if (s >= subjectEnd || *s != at(p)) return nullptr;
    const char open = at(p), close = at(p + 1);
    int depthOpen = 1;
    while (++s < subjectEnd) {
        if (!step()) return nullptr;
        // Close is tested before open, so with equal delimiters (%b"") the next one closes the
        // pair. %b() on "(a(b))c" ends after the second ')'.
        if (*s == close) {
            if (--depthOpen == 0) return s + 1;
        } else if (*s == open) {
            ++depthOpen;
        }
    }
    // The text ended before the pair balanced.
    return nullptr;
}

// %1 to %9: the text of a closed capture again.
const char* PatternMatcher::matchBackReference(const char* s, char digit) {
    // "%1" is index 0; "%0" gives -1 and is refused.
    const int i = digit - '1';
    if (i < 0 || i >= level || captures[i].length == CAPTURE_UNFINISHED)
        return fail("invalid capture index");
    const ptrdiff_t length = captures[i].length;
    // A position capture holds no text: it never matches again.
    if (length < 0) return nullptr;
    // Needs at least length bytes left in the text.
    if (subjectEnd - s >= length && std::memcmp(captures[i].start, s, static_cast<size_t>(length)) == 0)
        return s + length;
    return nullptr;
}
