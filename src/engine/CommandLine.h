// The command line of the program: the list of arguments (element 0 the
// program path), the full-screen start and the replay options.
// Relies on nothing.
#pragma once

#include <string>
#include <vector>

// True when the argument list asks for a full-screen start: exactly
// "--fullscreen" as the argument after the program path (case-sensitive);
// any other argument is ignored.
bool fullscreenRequested(const std::vector<std::string>& args);

// The replay options: "--record FILE", "--replay FILE" and "--fast"
// (with --replay only), anywhere after the program path; other arguments
// are ignored. error is set (and the rest left empty) when they do not go
// together.
struct ReplayRequest {
    std::string recordFile;
    std::string replayFile;
    bool fast = false;
    std::string error;
};
ReplayRequest replayRequested(const std::vector<std::string>& args);
