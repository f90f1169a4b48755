// Completion of a typed file name against the names that exist (the
// editor's texture questions complete with Tab): the names that begin with
// what was typed, and the longest text all of them begin with.
// Relies on nothing.
#pragma once

#include <string>
#include <vector>

// The names beginning with typed, in their order.
std::vector<std::string> namesStartingWith(const std::string& typed,
                                           const std::vector<std::string>& names);

// typed grown to the longest common beginning of the names starting with
// it: the whole name when only one does; typed itself when none does.
std::string completeName(const std::string& typed, const std::vector<std::string>& names);
