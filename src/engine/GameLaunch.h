// The program's run from its command line: help and version, a new game
// folder, the replay and record files, entering the game folder, then the
// engine's frames until it stops (a replay: until its last frame).
// Relies on the command line reader, the game folders, the replay player
// and recorder and the engine.
#pragma once

#include <string>
#include <vector>

// Constructs the engine, runs frames while it runs (a replay: until its
// last frame), shuts it down; 0, or 1 for a command line that does not go
// together. --record and --replay install the frame source around the run.
int runGame(const std::vector<std::string>& args);
