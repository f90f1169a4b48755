// The command line of the program: the list of arguments (element 0 the
// program path), read into what the program is asked to do: start full
// screen, run a game folder, print the usage or the version, make a new
// game, record or replay a session.
// Relies on nothing.
#pragma once

#include <string>
#include <vector>

// True when the argument list asks for a full-screen start: exactly
// "--fullscreen" (case-sensitive) anywhere after the program path, before
// or after the game folder, but not as the value of another option.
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

// Everything the command line asks for. The game folder is the first
// argument that is no option nor an option's value; an option the program
// does not know, or a second folder, is ignored with one warning line.
struct CommandLine {
    bool fullscreen = false;
    bool help = false;
    bool version = false;
    std::string newGameFolder;  // --new FOLDER
    std::string gameFolder;     // empty: the current folder
    ReplayRequest replay;
    std::vector<std::string> warnings;
    std::string error;  // set when the arguments do not go together
};
CommandLine readCommandLine(const std::vector<std::string>& args);

// The text --help prints: how to call the program and every option.
std::string usageText();
