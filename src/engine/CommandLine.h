// The command line of the program: the list of arguments (element 0 the
// program path) and the one option it knows.
// Relies on nothing.
#pragma once

#include <string>
#include <vector>

// True when the argument list asks for a full-screen start: exactly
// "--fullscreen" as the argument after the program path (case-sensitive);
// any other argument is ignored.
bool fullscreenRequested(const std::vector<std::string>& args);
