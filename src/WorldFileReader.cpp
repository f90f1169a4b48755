/*
 * Loads a whole world file into memory in the constructor and hands out little-endian fields from
 * a moving offset. Every typed read goes through need, which reports a shortfall through damaged.
 * damaged ends the program naming the file, the field, the offset and the file size. Vector reads
 * check all 12 bytes up front, so a cut-short vector fails before any part is consumed.
 */
#include "WorldFileReader.h"

#include "FailCheck.h"

#include <cstdio>
#include <cstring>

WorldFileReader::WorldFileReader(const std::string& parFilename) : name(parFilename) {
    FILE* fd = std::fopen(name.c_str(), "rb");
    CK_CHECK_MSG(fd != NULL, "cannot open world file '" + name + "'");
    // The whole file is read at once: loading then works from memory, and
    // every count can be checked against the bytes really there.
    unsigned char chunk[1 << 16];
    // The size only sets the reserve; if seeking or telling fails, the loop below still reads
    // everything.
    if (std::fseek(fd, 0, SEEK_END) == 0) {
        long size = std::ftell(fd);
        if (size > 0) data.reserve(static_cast<size_t>(size));
        std::rewind(fd);
    }
    for (;;) {
        size_t n = std::fread(chunk, 1, sizeof chunk, fd);
        data.insert(data.end(), chunk, chunk + n);
        // A short read means end of file or an error; ferror below tells the two apart.
        if (n < sizeof chunk) break;
    }
    bool readError = std::ferror(fd) != 0;
    std::fclose(fd);
    if (readError) damaged("read error");
}

void WorldFileReader::damaged(const std::string& what) const {
    // A field cut at byte 40 of a 42-byte file reports "at byte 40 of 42".
    CK_FAIL_MSG("World file '" + name + "' is damaged: " + what + " (at byte " +
                std::to_string(offset) + " of " + std::to_string(data.size()) + ")");
}

void WorldFileReader::need(size_t n, const char* what) {
    if (n > bytesLeft())
        damaged(std::string(what) + " is cut short: " + std::to_string(n) + " bytes needed, " +
                std::to_string(bytesLeft()) + " left");
}

int32_t WorldFileReader::readInt32(const char* what) {
    return static_cast<int32_t>(readUInt32(what));
}

uint32_t WorldFileReader::readUInt32(const char* what) {
    need(4, what);
    const unsigned char* p = data.data() + offset;
    offset += 4;
    // Byte 0 is least significant on any host: bytes 01 02 00 00 give 0x0201 = 513.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
           (uint32_t(p[3]) << 24);
}

uint8_t WorldFileReader::readUInt8(const char* what) {
    need(1, what);
    return data[offset++];
}

float WorldFileReader::readFloat(const char* what) {
    uint32_t bits = readUInt32(what);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

Vector3f WorldFileReader::readVector3f(const char* what) {
    need(12, what);
    float x = readFloat(what);
    float y = readFloat(what);
    float z = readFloat(what);
    return Vector3f(x, y, z);
}

Int3 WorldFileReader::readInt3(const char* what) {
    need(12, what);
    int32_t x = readInt32(what);
    int32_t y = readInt32(what);
    int32_t z = readInt32(what);
    return Int3(x, y, z);
}

std::string WorldFileReader::readText(int32_t n, const char* what) {
    if (n < 0) damaged(std::string(what) + " has a negative length " + std::to_string(n));
    need(static_cast<size_t>(n), what);
    std::string s(reinterpret_cast<const char*>(data.data() + offset), static_cast<size_t>(n));
    offset += static_cast<size_t>(n);
    return s;
}

size_t WorldFileReader::readRaw(void* buf, size_t n) {
    // At the end of the data it copies fewer bytes; the caller must compare the returned count.
    size_t k = n < bytesLeft() ? n : bytesLeft();
    std::memcpy(buf, data.data() + offset, k);
    offset += k;
    return k;
}

void WorldFileReader::skip(int64_t n, const char* what) {
    // A zero or negative length skips nothing instead of failing.
    if (n <= 0) return;
    need(static_cast<size_t>(n), what);
    offset += static_cast<size_t>(n);
}

void WorldFileReader::checkCount(int64_t count, int64_t minRecordBytes, const char* what) {
    if (count < 0) damaged(std::string(what) + ": negative count " + std::to_string(count));
    // Dividing avoids overflowing count × minRecordBytes. With 100 bytes left and 8-byte records,
    // 100 / 8 = 12, so a count of 12 passes and 13 is damage.
    if (minRecordBytes > 0 && count > int64_t(bytesLeft()) / minRecordBytes)
        damaged(std::string(what) + ": count " + std::to_string(count) +
                " cannot fit in the " + std::to_string(bytesLeft()) + " bytes left");
}
