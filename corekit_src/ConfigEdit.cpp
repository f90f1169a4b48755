#include "ConfigEdit.h"

#include "platform/Platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Where the pieces of the document that an edit needs lie, as byte offsets.
struct Layout {
    bool rootFound = false;
    size_t rootClose = std::string::npos;  // "</root>", npos when self-closing
    // The last group of the edited name.
    bool groupFound = false;
    size_t groupTagStart = 0, groupTagEnd = 0;  // its start tag, end just past '>'
    bool groupSelfClosing = false;
    size_t groupClose = 0;  // its "</group>"
    // The last entry of the edited name in such a group.
    bool entryFound = false;
    size_t entryTagStart = 0, entryTagEnd = 0;
    bool entrySelfClosing = false;
    size_t entryClose = 0;
    // Start tags of the last group of any name and of the last entry of the
    // last edited group, for their indentation.
    size_t lastGroupTag = std::string::npos;
    size_t lastEntryInGroup = std::string::npos;
};

bool isNameChar(char c) {
    return !(c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>' || c == '\0');
}

// The offset just past the end marker found from `from`, or npos.
size_t skipPast(const std::string& text, size_t from, const char* marker) {
    const size_t at = text.find(marker, from);
    return at == std::string::npos ? at : at + std::strlen(marker);
}

// The offset just past the '>' closing a tag that starts at `from` (quoted
// attribute values may hold '>'), or npos.
size_t tagEnd(const std::string& text, size_t from) {
    char quote = 0;
    for (size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        }
    }
    return std::string::npos;
}

// Scans the markup; false when it is cut short or has no root element.
bool scan(const std::string& text, const std::string& group, const std::string& key,
          Layout& layout) {
    struct Open {
        std::string name;
        size_t tagStart, tagEnd;
    };
    std::vector<Open> stack;
    // Whether the group open at depth 1 has the edited name.
    bool inEditedGroup = false;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        size_t next;
        if (text.compare(i, 4, "<!--") == 0) {
            next = skipPast(text, i + 4, "-->");
        } else if (text.compare(i, 9, "<![CDATA[") == 0) {
            next = skipPast(text, i + 9, "]]>");
        } else if (text.compare(i, 2, "<?") == 0) {
            next = skipPast(text, i + 2, "?>");
        } else if (text.compare(i, 2, "<!") == 0) {
            // A document type declaration, its internal subset in brackets.
            int depth = 0;
            next = std::string::npos;
            for (size_t j = i + 2; j < text.size(); ++j) {
                if (text[j] == '[') ++depth;
                if (text[j] == ']') --depth;
                if (text[j] == '>' && depth <= 0) {
                    next = j + 1;
                    break;
                }
            }
        } else if (text.compare(i, 2, "</") == 0) {
            next = tagEnd(text, i);
            if (next == std::string::npos || stack.empty()) return false;
            const size_t depth = stack.size() - 1;
            const Open open = stack.back();
            stack.pop_back();
            if (depth == 0) {
                layout.rootClose = i;
                return true;  // whatever follows the root is not read
            }
            if (depth == 1 && inEditedGroup) layout.groupClose = i;
            if (depth == 2 && inEditedGroup && open.name == key) {
                layout.entryFound = true;
                layout.entryTagStart = open.tagStart;
                layout.entryTagEnd = open.tagEnd;
                layout.entrySelfClosing = false;
                layout.entryClose = i;
            }
        } else {
            next = tagEnd(text, i);
            if (next == std::string::npos) return false;
            size_t n = i + 1;
            while (n < next && isNameChar(text[n])) ++n;
            const std::string name = text.substr(i + 1, n - i - 1);
            const bool selfClosing = text[next - 2] == '/';
            const size_t depth = stack.size();
            if (depth == 0) {
                if (layout.rootFound) return false;
                layout.rootFound = true;
                if (selfClosing) return false;  // nowhere to add a group
            } else if (depth == 1) {
                layout.lastGroupTag = i;
                inEditedGroup = name == group;
                if (inEditedGroup) {
                    layout.groupFound = true;
                    layout.groupTagStart = i;
                    layout.groupTagEnd = next;
                    layout.groupSelfClosing = selfClosing;
                    layout.lastEntryInGroup = std::string::npos;
                }
            } else if (depth == 2 && inEditedGroup) {
                layout.lastEntryInGroup = i;
                if (selfClosing && name == key) {
                    layout.entryFound = true;
                    layout.entryTagStart = i;
                    layout.entryTagEnd = next;
                    layout.entrySelfClosing = true;
                }
            }
            if (!selfClosing) stack.push_back({name, i, next});
        }
        if (next == std::string::npos) return false;
        i = next;
    }
    return false;  // the root was never closed
}

// The start of the line holding offset `at` when only spaces and tabs come
// before it on that line; npos otherwise.
size_t lineStartIfIndented(const std::string& text, size_t at) {
    size_t start = at;
    while (start > 0 && (text[start - 1] == ' ' || text[start - 1] == '\t')) --start;
    if (start == 0 || text[start - 1] == '\n') return start;
    return std::string::npos;
}

// The spaces and tabs before the tag at `at` on its line ("" when the tag
// does not start its line).
std::string indentOf(const std::string& text, size_t at) {
    const size_t start = lineStartIfIndented(text, at);
    return start == std::string::npos ? std::string() : text.substr(start, at - start);
}

// Inserts `lines` (each ending with a newline, indented) before the closing
// tag at `close`: on a line of their own when the tag starts its line,
// otherwise `inline` right before the tag.
void insertBefore(std::string& text, size_t close, const std::string& lines,
                  const std::string& inlineText) {
    const size_t lineStart = lineStartIfIndented(text, close);
    if (lineStart != std::string::npos)
        text.insert(lineStart, lines);
    else
        text.insert(close, inlineText);
}

}  // namespace

bool ConfigEdit::setEntry(std::string& text, const std::string& group, const std::string& key,
                          const std::string& value) {
    Layout layout;
    if (!scan(text, group, key, layout)) return false;
    const std::string entry = "<" + key + ">" + value + "</" + key + ">";
    if (layout.entryFound) {
        if (layout.entrySelfClosing)
            text.replace(layout.entryTagStart, layout.entryTagEnd - layout.entryTagStart, entry);
        else
            text.replace(layout.entryTagEnd, layout.entryClose - layout.entryTagEnd, value);
        return true;
    }
    if (layout.groupFound) {
        if (layout.groupSelfClosing) {
            text.replace(layout.groupTagStart, layout.groupTagEnd - layout.groupTagStart,
                         "<" + group + ">" + entry + "</" + group + ">");
            return true;
        }
        const std::string indent = layout.lastEntryInGroup != std::string::npos
                                       ? indentOf(text, layout.lastEntryInGroup)
                                       : indentOf(text, layout.groupClose) + "  ";
        insertBefore(text, layout.groupClose, indent + entry + "\n", entry);
        return true;
    }
    const std::string indent = layout.lastGroupTag != std::string::npos
                                   ? indentOf(text, layout.lastGroupTag)
                                   : indentOf(text, layout.rootClose) + "  ";
    const std::string lines = indent + "<" + group + ">\n" + indent + "  " + entry + "\n" +
                              indent + "</" + group + ">\n";
    insertBefore(text, layout.rootClose, lines, "<" + group + ">" + entry + "</" + group + ">");
    return true;
}

std::string ConfigEdit::writeEntry(const std::string& path, const std::string& group,
                                   const std::string& key, const std::string& value) {
    std::vector<unsigned char> bytes;
    if (platform::readWholeFile(path, bytes) != platform::FileReadResult::ok)
        return "cannot read " + path;
    const std::string before(bytes.begin(), bytes.end());
    std::string text = before;
    if (!setEntry(text, group, key, value)) return path + " has no settings element to change";
    if (text == before) return "";
    // The safe replacement would put a new file in place of one its owner
    // made read-only: such a file is left as it is.
    if (platform::isReadOnlyFile(path)) return path + " is read-only";
    const platform::FileReplaceResult r = platform::replaceFile(path, text.data(), text.size());
    if (!r.ok) return r.step + " " + path + ": " + r.reason;
    return "";
}

std::string ConfigEdit::numberText(float value) {
    // Plain decimals (the file's own style, never an exponent) with the
    // fewest places that read back the same; a number too small for nine
    // places takes the exponent form.
    auto readsBack = [value](const char* text) {
        return static_cast<float>(std::strtod(text, nullptr)) == value;
    };
    char buf[64];
    for (int places = 0; places <= 9; ++places) {
        std::snprintf(buf, sizeof buf, "%.*f", places, static_cast<double>(value));
        if (readsBack(buf)) return places == 0 ? std::string(buf) + ".0" : std::string(buf);
    }
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
    return buf;
}
