// Reads the little-endian world file from memory through a ByteReader: the
// whole file is read at once, and every field is taken with a check of the
// bytes left, so that a truncated or damaged file ends with a fatal report
// naming the file and the field instead of a crash or an oversized
// allocation. Counts read from the file are checked against what the
// remaining bytes could hold before anything is allocated for them. Relies
// on the fatal report (FailCheck) and the platform's whole-file reading.
#pragma once

#include "BasicVector.h"
#include "ByteReader.h"
#include "platform/Platform.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The smallest size of each world file record, for checking a count against
// the bytes left before anything is allocated for it: a cube type with six
// empty names and four flag bytes, a zone without shadow points, an object,
// and a region's two empty list headers.
constexpr int64_t MIN_CUBE_TYPE_RECORD_BYTES = 6 * 4 + 4;
constexpr int64_t MIN_ZONE_RECORD_BYTES = 12 + 12 + 4 + 4 + 6 * 4;
constexpr int64_t OBJECT_RECORD_BYTES = 16;
constexpr int64_t MIN_REGION_BYTES = 16;

class WorldFileReader {
public:
    // Reads the whole file; a file that cannot be opened fails the check
    // "fd != NULL".
    explicit WorldFileReader(const std::string& parFilename);
    WorldFileReader(const WorldFileReader&) = delete;
    WorldFileReader& operator=(const WorldFileReader&) = delete;

    // Fields are read inline: a world file holds millions of them.
    uint32_t readUInt32(const char* what) {
        need(4, what);
        uint32_t v = 0;
        cursor.readUInt32(v);
        return v;
    }
    int32_t readInt32(const char* what) { return static_cast<int32_t>(readUInt32(what)); }
    uint8_t readUInt8(const char* what) {
        need(1, what);
        uint8_t v = 0;
        cursor.readUInt8(v);
        return v;
    }
    float readFloat(const char* what) { return ByteReader::decodeFloat(readUInt32(what)); }
    Vector3f readVector3f(const char* what) {
        need(12, what);
        const unsigned char* p = cursor.here();
        cursor.skip(12);
        return decodeVector3f(p);
    }
    Int3 readInt3(const char* what) {
        need(12, what);
        const unsigned char* p = cursor.here();
        cursor.skip(12);
        return Int3(static_cast<int32_t>(ByteReader::decodeUInt32(p)),
                    static_cast<int32_t>(ByteReader::decodeUInt32(p + 4)),
                    static_cast<int32_t>(ByteReader::decodeUInt32(p + 8)));
    }
    // The next n bytes, passed over, when they are all there; null (and
    // nothing passed over) when not. Records whose size is checked once are
    // decoded straight from the file's bytes through this.
    const unsigned char* take(size_t n) {
        if (n > cursor.bytesLeft()) return nullptr;
        const unsigned char* p = cursor.here();
        cursor.skip(n);
        return p;
    }
    // The next n bytes without passing over them; null when they are not
    // all there.
    const unsigned char* peek(size_t n) const {
        return n <= cursor.bytesLeft() ? cursor.here() : nullptr;
    }
    static Vector3f decodeVector3f(const unsigned char* p) {
        return Vector3f(ByteReader::decodeFloat(ByteReader::decodeUInt32(p)),
                        ByteReader::decodeFloat(ByteReader::decodeUInt32(p + 4)),
                        ByteReader::decodeFloat(ByteReader::decodeUInt32(p + 8)));
    }
    // Reads n bytes as text (n checked against the bytes left first).
    std::string readText(int32_t n, const char* what);
    // Reads up to n bytes into buf; returns how many were there (no failure).
    size_t readRaw(void* buf, size_t n) { return cursor.readSome(buf, n); }
    void skip(int64_t n, const char* what);

    // Checks that count records of at least minRecordBytes each can still be
    // in the file; a negative count is damage too.
    void checkCount(int64_t count, int64_t minRecordBytes, const char* what);

    // Ends the program: the file name, the field and the offset.
    [[noreturn]] void damaged(const std::string& what) const;
    // The same for a field that started at an earlier offset.
    [[noreturn]] void damagedAt(size_t fieldOffset, const std::string& what) const;

    size_t bytesLeft() const { return cursor.bytesLeft(); }
    size_t position() const { return cursor.position(); }
    const std::string& filename() const { return name; }

private:
    void need(size_t n, const char* what) {
        if (n > cursor.bytesLeft()) cutShort(n, what);
    }
    [[noreturn]] void cutShort(size_t n, const char* what) const;

    std::string name;
    platform::FileBytes data;
    // Over data, which never changes once read.
    ByteReader cursor{nullptr, 0};
};
