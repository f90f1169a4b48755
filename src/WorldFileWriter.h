// Collects the bytes of a world file in memory (little-endian, no padding)
// and commits them safely: a temporary file in the same folder is written,
// flushed and synced, then renamed over the target, so that a crash, a kill
// or a full disk never leaves a half-written world in place of the previous
// one. Relies on the fatal report (FailCheck) and POSIX file calls.
#pragma once

#include "BasicVector.h"

#include <cstdint>
#include <string>
#include <vector>

class WorldFileWriter {
public:
    void writeInt32(int32_t v);
    void writeUInt32(uint32_t v);
    void writeUInt8(uint8_t v);
    void writeFloat(float v);
    void writeVector3f(const Vector3f& v);
    void writeInt3(const Int3& v);
    void writeBytes(const void* p, size_t n);

    // Writes everything collected to parFilename through a temporary file
    // and a rename. Any failure removes the temporary file, leaves the old
    // file untouched and ends the program with a report naming the file.
    void commit(const std::string& parFilename);

    const std::vector<unsigned char>& bytes() const { return data; }

private:
    std::vector<unsigned char> data;
};
