// Collects the bytes of a world file in memory (little-endian, no padding)
// and commits them through the platform's safe file replacement, so that a
// crash, a kill or a full disk never leaves a half-written world in place of
// the previous one. Relies on the fatal report (FailCheck).
#pragma once

#include "BasicVector.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class WorldFileWriter {
public:
    // Fields are written inline: a world file holds millions of them.
    void writeUInt32(uint32_t v) {
        data.push_back(static_cast<unsigned char>(v));
        data.push_back(static_cast<unsigned char>(v >> 8));
        data.push_back(static_cast<unsigned char>(v >> 16));
        data.push_back(static_cast<unsigned char>(v >> 24));
    }
    void writeInt32(int32_t v) { writeUInt32(static_cast<uint32_t>(v)); }
    void writeUInt8(uint8_t v) { data.push_back(v); }
    void writeFloat(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        writeUInt32(bits);
    }
    void writeVector3f(const Vector3f& v) {
        writeFloat(v.x());
        writeFloat(v.y());
        writeFloat(v.z());
    }
    void writeInt3(const Int3& v) {
        writeInt32(v.x());
        writeInt32(v.y());
        writeInt32(v.z());
    }
    void writeBytes(const void* p, size_t n);

    // Writes everything collected to parFilename through a temporary file
    // and a rename. Any failure removes the temporary file, leaves the old
    // file untouched and ends the program with a report naming the file.
    void commit(const std::string& parFilename);

    const std::vector<unsigned char>& bytes() const { return data; }

private:
    std::vector<unsigned char> data;
};
