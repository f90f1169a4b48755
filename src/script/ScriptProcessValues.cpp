/*
 * Defines the process-wide script values and their starting state: script "world.lua", nothing
 * pending, white colours.
 */
#include "script/ScriptProcessValues.h"

std::string scriptFileName = "world.lua";
std::string pendingLoadGameFile;
std::string pendingSaveGameFile;
std::map<std::string, int32_t> scriptGlobals;
bool quitRequested = false;
World* currentWorld = nullptr;
Colour currentColour(255, 255, 255, 255);
Colour fogColour(255, 255, 255, 255);
