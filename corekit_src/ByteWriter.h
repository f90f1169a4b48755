// Collects little-endian fields (no padding) in a growing buffer: the one
// encoding of every binary file the engine writes. The buffer grows by
// doubling (never zero-filled first) and each field is stored in place, so
// writing millions of fields costs no more than copying their bytes.
// Relies on nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

class ByteWriter {
public:
    // Makes room for n more bytes at once (when the size is known ahead).
    void reserve(size_t n) {
        if (n > capacity - used) grow(n);
    }
    // Room for the next n bytes, to be filled by the caller at once (with
    // the encode functions below): records of a known size are stored in
    // one step.
    unsigned char* extend(size_t n) { return room(n); }

    static void encodeUInt32(unsigned char* p, uint32_t v) {
        p[0] = static_cast<unsigned char>(v);
        p[1] = static_cast<unsigned char>(v >> 8);
        p[2] = static_cast<unsigned char>(v >> 16);
        p[3] = static_cast<unsigned char>(v >> 24);
    }
    static void encodeFloat(unsigned char* p, float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        encodeUInt32(p, bits);
    }

    void writeUInt32(uint32_t v) { encodeUInt32(room(4), v); }
    void writeInt32(int32_t v) { writeUInt32(static_cast<uint32_t>(v)); }
    void writeUInt8(uint8_t v) { *room(1) = v; }
    void writeFloat(float v) { encodeFloat(room(4), v); }
    void writeBytes(const void* p, size_t n) {
        if (n > 0) std::memcpy(room(n), p, n);
    }

    const unsigned char* data() const { return buffer.get(); }
    size_t size() const { return used; }
    // The bytes written so far (valid until the next write).
    struct View {
        const unsigned char* first;
        size_t count;
        const unsigned char* begin() const { return first; }
        const unsigned char* end() const { return first + count; }
        size_t size() const { return count; }
    };
    View bytes() const { return View{buffer.get(), used}; }

private:
    unsigned char* room(size_t n) {
        if (n > capacity - used) grow(n);
        unsigned char* p = buffer.get() + used;
        used += n;
        return p;
    }
    void grow(size_t n) {
        size_t size = capacity < 64 ? 64 : capacity * 2;
        if (size < used + n) size = used + n;
        std::unique_ptr<unsigned char[]> bigger(new unsigned char[size]);
        if (used > 0) std::memcpy(bigger.get(), buffer.get(), used);
        buffer = std::move(bigger);
        capacity = size;
    }

    std::unique_ptr<unsigned char[]> buffer;
    size_t capacity = 0;
    size_t used = 0;
};
