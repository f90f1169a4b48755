/*
 * Reads and writes the script's global map. Reading an absent name gives 0 without inserting it,
 * set overwrites, and add starts an absent name at the given value.
 */
#include "script/ScriptGlobals.h"

void setScriptGlobal(GlobalVariables& globals, const std::string& name, int32_t value) {
    globals[name] = value;
}

int32_t getScriptGlobal(const GlobalVariables& globals, const std::string& name) {
    auto it = globals.find(name);
    return it == globals.end() ? 0 : it->second;
}

int32_t addToScriptGlobal(GlobalVariables& globals, const std::string& name, int32_t value) {
    auto it = globals.find(name);
    if (it == globals.end()) {
        // For an absent name the sum is the value itself, as if the stored number were 0.
        globals[name] = value;
        return value;
    }
    // Wraps like the 32-bit sum of the stored integers (no signed overflow).
    it->second = static_cast<int32_t>(static_cast<uint32_t>(it->second) +
                                      static_cast<uint32_t>(value));
    return it->second;
}
