// Changes one entry of a configuration file (the group-and-entry layout
// XMLSimple reads) while keeping every other byte of the file: comments,
// spacing, order and the other entries stay as they were written. The
// entry XMLSimple would take (the last one of that name in the groups of
// that name) gets the new text; a missing entry is added at the end of the
// last group of that name, and a missing group at the end of the root.
// Relies on the platform's whole-file reading and safe file replacement.
#pragma once

#include <string>

class ConfigEdit {
public:
    // Sets the entry in the text; false, with the text unchanged, when the
    // text has no well-formed root element to put it in (an unterminated
    // tag or comment, a self-closing root, no root at all).
    static bool setEntry(std::string& text, const std::string& group, const std::string& key,
                         const std::string& value);

    // Reads the file, sets the entry and writes the file back through the
    // safe replacement; the file is left as it was when nothing changes,
    // and when it is read-only (no write permission for anyone).
    // Returns an empty text, or why the file was not written.
    static std::string writeEntry(const std::string& path, const std::string& group,
                                  const std::string& key, const std::string& value);

    // The decimal text with the fewest places that reads back as the same
    // float, never in exponent form for ordinary values, with ".0" added to
    // a whole number (1440 gives "1440.0", 0.6f gives "0.6").
    static std::string numberText(float value);
};
