// Process-wide values the script functions read and write (requests to the
// frame loop, colours, the current world).
#pragma once

#include "Colour.h"

#include <cstdint>
#include <map>
#include <string>

class World;

extern std::string scriptFileName;
extern std::string pendingLoadGameFile;
extern std::string pendingSaveGameFile;
extern std::map<std::string, int32_t> scriptGlobals;
extern bool quitRequested;
extern World* currentWorld;
extern Colour currentColour;
extern Colour fogColour;
