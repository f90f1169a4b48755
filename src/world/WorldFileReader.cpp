/*
 * Loads the world file into memory and turns every shortfall into a fatal report. The constructor
 * reads the whole file and puts the cursor over it. The reading helpers then pass each length or
 * count through need, checkCount or damaged, which add the file name, the byte offset and the file
 * size to the message.
 */
#include "world/WorldFileReader.h"

#include "FailCheck.h"
#include "platform/Platform.h"

WorldFileReader::WorldFileReader(const std::string& parFilename) : name(parFilename) {
    // The whole file is read at once (into a block that is not zero-filled
    // first): loading then works from memory, and every count can be
    // checked against the bytes really there.
    const platform::FileReadResult read = platform::readWholeFile(name, data);
    const void* const fd = read == platform::FileReadResult::cannotOpen ? nullptr : &data;
    CK_CHECK_MSG(fd != NULL, "cannot open world file '" + name + "'");
    if (read == platform::FileReadResult::notRegularFile)
        CK_FAIL_MSG("world file '" + name + "' is not a regular file");
    // The cursor must be set before the read error below is reported, because damaged takes the
    // offset from position() and the size from data.
    cursor = ByteReader(data.data.get(), data.size);
    if (read == platform::FileReadResult::readError) damaged("read error");
}

// need runs before any byte is consumed, so the cursor still stands at the start of the field that
// could not be read, and that is the offset reported.
void WorldFileReader::damaged(const std::string& what) const { damagedAt(position(), what); }

void WorldFileReader::damagedAt(size_t fieldOffset, const std::string& what) const {
    CK_FAIL_MSG("World file '" + name + "' is damaged: " + what + " (at byte " +
                std::to_string(fieldOffset) + " of " + std::to_string(data.size) + ")");
}

// For example, need(12, "zone position") with 5 bytes left gives "zone position is cut short: 12
// bytes needed, 5 left".
void WorldFileReader::cutShort(size_t n, const char* what) const {
    damaged(std::string(what) + " is cut short: " + std::to_string(n) + " bytes needed, " +
            std::to_string(bytesLeft()) + " left");
}

std::string WorldFileReader::readText(int32_t n, const char* what) {
    // A negative length is reported here as negative; without this test, the cast below would turn
    // -1 into a huge size_t and report it as bytes needed.
    if (n < 0) damaged(std::string(what) + " has a negative length " + std::to_string(n));
    need(static_cast<size_t>(n), what);
    std::string s(reinterpret_cast<const char*>(cursor.here()), static_cast<size_t>(n));
    cursor.skip(static_cast<size_t>(n));
    return s;
}

void WorldFileReader::skip(int64_t n, const char* what) {
    // A zero or negative length passes over nothing and is not treated as damage, unlike in
    // readText.
    if (n <= 0) return;
    need(static_cast<size_t>(n), what);
    cursor.skip(static_cast<size_t>(n));
}

void WorldFileReader::checkCount(int64_t count, int64_t minRecordBytes, const char* what) {
    if (count < 0) damaged(std::string(what) + ": negative count " + std::to_string(count));
    // Dividing instead of multiplying keeps count * minRecordBytes from overflowing. For example,
    // a count of 1000 records of at least 28 bytes with 20000 bytes left fails, because 20000 / 28
    // = 714. A minRecordBytes of 0 or less skips the fit test.
    if (minRecordBytes > 0 && count > int64_t(bytesLeft()) / minRecordBytes)
        damaged(std::string(what) + ": count " + std::to_string(count) +
                " cannot fit in the " + std::to_string(bytesLeft()) + " bytes left");
}
