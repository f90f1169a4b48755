// The script's global variable store: an ordered map from name to 32-bit
// integer (the process-wide `scriptGlobals`), with the operations the
// script functions use (the saved game writes and reads it as a block).
#pragma once

#include <cstdint>
#include <map>
#include <string>

extern std::map<std::string, int32_t> scriptGlobals;

void setScriptGlobal(const std::string& name, int32_t value);
// The stored value, or 0 when the name is absent.
int32_t getScriptGlobal(const std::string& name);
// Adds value to the stored number (inserting it when absent); returns the sum.
int32_t addToScriptGlobal(const std::string& name, int32_t value);
void clearScriptGlobals();
