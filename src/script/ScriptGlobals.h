// The script's global variable store: an ordered map from name to 32-bit
// integer (the process-wide `scriptGlobals`), with the operations the
// script functions use and the block it occupies in a saved-game file.
// Relies only on the C library's FILE streams.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

extern std::map<std::string, int32_t> scriptGlobals;

void setScriptGlobal(const std::string& name, int32_t value);
// The stored value, or 0 when the name is absent.
int32_t getScriptGlobal(const std::string& name);
// Adds value to the stored number (inserting it when absent); returns the sum.
int32_t addToScriptGlobal(const std::string& name, int32_t value);
void clearScriptGlobals();

// Saved-game block: count N (int32) then N records of name length (int32),
// name bytes and value (int32), all little-endian, in name order.
void writeScriptGlobals(FILE* file);
// Empties the store, then reads the block. A block cut short yields no
// entries (count missing), empty names or the value -1; a name length that
// is negative or longer than what the file still holds ends the block.
void readScriptGlobals(FILE* file);
