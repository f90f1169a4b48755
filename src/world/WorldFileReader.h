// Reads the little-endian world file from memory: the whole file is read at
// once, and every field is taken with a check of the bytes left, so that a
// truncated or damaged file ends with a fatal report naming the file and
// the field instead of a crash or an oversized allocation. Counts read from
// the file are checked against what the remaining bytes could hold before
// anything is allocated for them. Relies on the fatal report (FailCheck).
#pragma once

#include "BasicVector.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class WorldFileReader {
public:
    // Reads the whole file; a file that cannot be opened fails the check
    // "fd != NULL".
    explicit WorldFileReader(const std::string& parFilename);

    // Fields are read inline: a world file holds millions of them.
    uint32_t readUInt32(const char* what) {
        need(4, what);
        uint32_t v = decodeUInt32(data.data() + offset);
        offset += 4;
        return v;
    }
    int32_t readInt32(const char* what) { return static_cast<int32_t>(readUInt32(what)); }
    uint8_t readUInt8(const char* what) {
        need(1, what);
        return data[offset++];
    }
    float readFloat(const char* what) { return decodeFloat(readUInt32(what)); }
    Vector3f readVector3f(const char* what) {
        need(12, what);
        const unsigned char* p = data.data() + offset;
        offset += 12;
        return Vector3f(decodeFloat(decodeUInt32(p)), decodeFloat(decodeUInt32(p + 4)),
                        decodeFloat(decodeUInt32(p + 8)));
    }
    Int3 readInt3(const char* what) {
        need(12, what);
        const unsigned char* p = data.data() + offset;
        offset += 12;
        return Int3(static_cast<int32_t>(decodeUInt32(p)), static_cast<int32_t>(decodeUInt32(p + 4)),
                    static_cast<int32_t>(decodeUInt32(p + 8)));
    }
    // Reads n bytes as text (n checked against the bytes left first).
    std::string readText(int32_t n, const char* what);
    // Reads up to n bytes into buf; returns how many were there (no failure).
    size_t readRaw(void* buf, size_t n);
    void skip(int64_t n, const char* what);

    // Checks that count records of at least minRecordBytes each can still be
    // in the file; a negative count is damage too.
    void checkCount(int64_t count, int64_t minRecordBytes, const char* what);

    // Ends the program: the file name, the field and the offset.
    [[noreturn]] void damaged(const std::string& what) const;

    size_t bytesLeft() const { return data.size() - offset; }
    size_t position() const { return offset; }
    const std::string& filename() const { return name; }

private:
    void need(size_t n, const char* what) {
        if (n > data.size() - offset) cutShort(n, what);
    }
    [[noreturn]] void cutShort(size_t n, const char* what) const;
    static uint32_t decodeUInt32(const unsigned char* p) {
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
               (uint32_t(p[3]) << 24);
    }
    static float decodeFloat(uint32_t bits) {
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

    std::string name;
    std::vector<unsigned char> data;
    size_t offset = 0;
};
