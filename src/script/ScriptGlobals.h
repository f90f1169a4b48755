// The script's global variable store: an ordered map from name to 32-bit
// integer, with the operations the script functions use (the saved game
// writes and reads it as a block). Each interpreter has its own store in
// its script context.
// Relies on nothing.
#pragma once

#include <cstdint>
#include <map>
#include <string>

using GlobalVariables = std::map<std::string, int32_t>;

void setScriptGlobal(GlobalVariables& globals, const std::string& name, int32_t value);
// The stored value, or 0 when the name is absent.
int32_t getScriptGlobal(const GlobalVariables& globals, const std::string& name);
// Adds value to the stored number (inserting it when absent); returns the sum.
int32_t addToScriptGlobal(GlobalVariables& globals, const std::string& name, int32_t value);
