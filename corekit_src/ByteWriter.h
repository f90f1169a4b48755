// Collects little-endian fields (no padding) in a growing buffer: the one
// encoding of every binary file the engine writes. The buffer grows by
// doubling and each field is stored in place, so writing millions of
// fields costs no more than copying their bytes. Relies on nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class ByteWriter {
public:
    // Makes room for n more bytes at once (when the size is known ahead).
    void reserve(size_t n) {
        if (n > buffer.size() - used) grow(n);
    }

    void writeUInt32(uint32_t v) {
        unsigned char* p = room(4);
        p[0] = static_cast<unsigned char>(v);
        p[1] = static_cast<unsigned char>(v >> 8);
        p[2] = static_cast<unsigned char>(v >> 16);
        p[3] = static_cast<unsigned char>(v >> 24);
    }
    void writeInt32(int32_t v) { writeUInt32(static_cast<uint32_t>(v)); }
    void writeUInt8(uint8_t v) { *room(1) = v; }
    void writeFloat(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        writeUInt32(bits);
    }
    void writeBytes(const void* p, size_t n) {
        if (n > 0) std::memcpy(room(n), p, n);
    }

    const unsigned char* data() const { return buffer.data(); }
    size_t size() const { return used; }
    // The bytes written so far (valid until the next write).
    struct View {
        const unsigned char* first;
        size_t count;
        const unsigned char* begin() const { return first; }
        const unsigned char* end() const { return first + count; }
        size_t size() const { return count; }
    };
    View bytes() const { return View{buffer.data(), used}; }

private:
    unsigned char* room(size_t n) {
        if (n > buffer.size() - used) grow(n);
        unsigned char* p = buffer.data() + used;
        used += n;
        return p;
    }
    void grow(size_t n) {
        size_t size = buffer.size() < 64 ? 64 : buffer.size() * 2;
        if (size < used + n) size = used + n;
        buffer.resize(size);
    }

    std::vector<unsigned char> buffer;
    size_t used = 0;
};
