// Collects the bytes of a world file in memory (ByteWriter's little-endian
// fields, plus vectors) and commits them through the platform's safe file
// replacement, so that a crash, a kill or a full disk never leaves a
// half-written world in place of the previous one. Relies on the
// platform's file replacement.
#pragma once

#include "BasicVector.h"
#include "ByteWriter.h"

#include <string>

class WorldFileWriter : public ByteWriter {
public:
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

    // Writes everything collected to parFilename through a temporary file
    // and a rename. A failure (full disk, read-only folder, ...) removes the
    // temporary file, leaves the old file untouched, writes one console line
    // naming the file and the reason, and returns false; the caller goes on.
    bool commit(const std::string& parFilename);
    // That console line for a failed replacement, without the end of line.
    static std::string failureText(const std::string& parFilename,
                                   const std::string& step, const std::string& reason);
};
