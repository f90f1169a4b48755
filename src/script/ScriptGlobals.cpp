#include "script/ScriptGlobals.h"


void setScriptGlobal(const std::string& name, int32_t value) { scriptGlobals[name] = value; }

int32_t getScriptGlobal(const std::string& name) {
    auto it = scriptGlobals.find(name);
    return it == scriptGlobals.end() ? 0 : it->second;
}

int32_t addToScriptGlobal(const std::string& name, int32_t value) {
    auto it = scriptGlobals.find(name);
    if (it == scriptGlobals.end()) {
        scriptGlobals[name] = value;
        return value;
    }
    // Wraps like the 32-bit sum of the stored integers (no signed overflow).
    it->second = static_cast<int32_t>(static_cast<uint32_t>(it->second) +
                                      static_cast<uint32_t>(value));
    return it->second;
}

void clearScriptGlobals() { scriptGlobals.clear(); }
