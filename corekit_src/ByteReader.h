// Reads little-endian fields from a block of bytes it does not own, like a
// stream: a field that is not all there fails and uses up the bytes that
// were left, so every later read fails too. Callers that must name what is
// missing check bytesLeft() before reading. Relies on nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class ByteReader {
public:
    ByteReader(const unsigned char* data, size_t size) : begin(data), end(data + size), at(data) {}

    bool readUInt32(uint32_t& v) {
        if (bytesLeft() < 4) return fail();
        v = decodeUInt32(at);
        at += 4;
        return true;
    }
    bool readInt32(int32_t& v) {
        uint32_t u;
        if (!readUInt32(u)) return false;
        v = static_cast<int32_t>(u);
        return true;
    }
    bool readUInt8(uint8_t& v) {
        if (at == end) return false;
        v = *at++;
        return true;
    }
    bool readFloat(float& v) {
        uint32_t u;
        if (!readUInt32(u)) return false;
        v = decodeFloat(u);
        return true;
    }
    // All n bytes, or a failure.
    bool readBytes(void* out, size_t n) {
        if (bytesLeft() < n) return fail();
        if (n > 0) std::memcpy(out, at, n);
        at += n;
        return true;
    }
    // Up to n bytes; returns how many were there.
    size_t readSome(void* out, size_t n) {
        if (n > bytesLeft()) n = bytesLeft();
        if (n > 0) std::memcpy(out, at, n);
        at += n;
        return n;
    }
    bool skip(size_t n) {
        if (bytesLeft() < n) return fail();
        at += n;
        return true;
    }

    size_t bytesLeft() const { return static_cast<size_t>(end - at); }
    size_t position() const { return static_cast<size_t>(at - begin); }
    size_t size() const { return static_cast<size_t>(end - begin); }
    // " (at byte <offset> of <size>)": where a report about these bytes points.
    std::string placeOf(size_t offset) const {
        return " (at byte " + std::to_string(offset) + " of " + std::to_string(size()) + ")";
    }
    // The next unread byte.
    const unsigned char* here() const { return at; }

    static uint32_t decodeUInt32(const unsigned char* p) {
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
               (uint32_t(p[3]) << 24);
    }
    static float decodeFloat(uint32_t bits) {
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

private:
    bool fail() {
        at = end;
        return false;
    }

    const unsigned char* begin;
    const unsigned char* end;
    const unsigned char* at;
};
