#include "script/ScriptGlobals.h"

#include <vector>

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

static void writeInt32(FILE* file, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    unsigned char b[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                          static_cast<unsigned char>(u >> 16),
                          static_cast<unsigned char>(u >> 24)};
    std::fwrite(b, 1, 4, file);
}

static bool readInt32(FILE* file, int32_t& v) {
    unsigned char b[4];
    if (std::fread(b, 1, 4, file) != 4) return false;
    v = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                             (static_cast<uint32_t>(b[2]) << 16) |
                             (static_cast<uint32_t>(b[3]) << 24));
    return true;
}

// Bytes between the read position and the end of the file.
static long bytesLeft(FILE* file) {
    long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return 0;
    long end = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    return end > here ? end - here : 0;
}

void writeScriptGlobals(FILE* file) {
    writeInt32(file, static_cast<int32_t>(scriptGlobals.size()));
    for (const auto& entry : scriptGlobals) {
        writeInt32(file, static_cast<int32_t>(entry.first.size()));
        std::fwrite(entry.first.data(), 1, entry.first.size(), file);
        writeInt32(file, entry.second);
    }
}

void readScriptGlobals(FILE* file) {
    scriptGlobals.clear();
    int32_t count = 0;
    if (!readInt32(file, count)) count = 0;
    std::vector<char> name;
    for (int32_t i = 0; i < count; ++i) {
        int32_t length = 0;
        bool complete = readInt32(file, length);
        if (length < 0 || length > bytesLeft(file)) break;
        name.assign(static_cast<size_t>(length), '\0');
        size_t got = length > 0 ? std::fread(name.data(), 1, name.size(), file) : 0;
        name.resize(got);
        int32_t value = -1;
        if (!readInt32(file, value)) {
            value = -1;
            complete = false;
        }
        scriptGlobals[std::string(name.begin(), name.end())] = value;
        if (!complete) {
            // The file has ended: every record still announced would read
            // as an empty name with the value -1.
            if (i + 1 < count) scriptGlobals[std::string()] = -1;
            break;
        }
    }
}
