// The engine object: owns the world scene, the font, the sound cache, the
// game script and the menu sprites; creates them in a fixed order at
// start-up, runs one frame per main-loop iteration and tears down in reverse.
#pragma once

#include <string>
#include <vector>

int runGame(const std::vector<std::string>& args);
