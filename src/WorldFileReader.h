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
#include <string>
#include <vector>

class WorldFileReader {
public:
    // Reads the whole file; a file that cannot be opened fails the check
    // "fd != NULL".
    explicit WorldFileReader(const std::string& parFilename);

    int32_t readInt32(const char* what);
    uint32_t readUInt32(const char* what);
    uint8_t readUInt8(const char* what);
    float readFloat(const char* what);
    Vector3f readVector3f(const char* what);
    Int3 readInt3(const char* what);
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
    void need(size_t n, const char* what);

    std::string name;
    std::vector<unsigned char> data;
    size_t offset = 0;
};
