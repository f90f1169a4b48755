/*
 * Matches a typed name against the existing names by prefix and grows it to the longest beginning
 * those matches share.
 */
#include "editor/NameCompletion.h"

std::vector<std::string> namesStartingWith(const std::string& typed,
                                           const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& n : names)
        if (n.compare(0, typed.size(), typed) == 0 && n.size() >= typed.size()) out.push_back(n);
    return out;
}

std::string completeName(const std::string& typed, const std::vector<std::string>& names) {
    const std::vector<std::string> matches = namesStartingWith(typed, names);
    if (matches.empty()) return typed;
    std::string common = matches.front();
    // Cuts common back to what it shares with each match, e.g. "stone.png" and "stones.png" typed
    // "st" give "stone".
    for (const std::string& m : matches) {
        size_t n = 0;
        while (n < common.size() && n < m.size() && common[n] == m[n]) ++n;
        common.resize(n);
    }
    return common;
}
