/*
 * Encodes and decodes the replay format: a header holding the mark, the version and one stamp per
 * folder file, then a stream of tagged records. An 'F' record holds a frame's period, clock and
 * events, a 'B' record events taken between frame steps, an 'M' record a measured value, and an
 * 'E' record the end mark with the frame count. Each write function appends one part to a
 * ByteWriter, so a recorder can emit the parts as a run goes. parse walks the bytes through Reader
 * and attaches each B and M record to the frame read last; load reads a file and hands it to
 * parse.
 */
#include "engine/ReplayFile.h"

#include "ByteReader.h"
#include "ByteWriter.h"
#include "FailCheck.h"
#include "platform/Platform.h"

#include <cstring>

namespace replayfile {

namespace {

const char kMark[8] = {'B', 'S', 'R', 'E', 'P', 'L', 'A', 'Y'};
constexpr uint8_t kFrameTag = 'F';
constexpr uint8_t kMeasuredTag = 'M';
constexpr uint8_t kEndTag = 'E';
constexpr uint8_t kBetweenTag = 'B';
// Name length, presence, size and hash of a file stamp with an empty name.
constexpr size_t kStampBytes = 4 + 1 + 8 + 8;
// parse refuses longer file names even when the bytes for them are there.
constexpr uint32_t kLongestName = 4096;
// parse refuses any frame period above this, whatever the rest of the file holds.
constexpr int64_t kLongestPeriod = 200000;

// Stores the low 32 bits first, then the high 32, the order Reader::u64 puts back together; for
// example, 0x100000002 is written as 2 and then 1.
void writeUInt64(ByteWriter& out, uint64_t v) {
    out.writeUInt32(static_cast<uint32_t>(v));
    out.writeUInt32(static_cast<uint32_t>(v >> 32));
}

// Reads fields in order; any failure ends in the fatal report naming the
// file, the field and its byte offset.
class Reader {
public:
    Reader(const std::string& name, const unsigned char* data, size_t size)
        : name(name), in(data, size) {}

    // Every check ends here, and the call does not return, so callers can go on as if the check
    // had passed.
    [[noreturn]] void damagedAt(size_t offset, const std::string& what) const {
        CK_FAIL_MSG("Replay file '" + name + "' is damaged: " + what + " (at byte " +
                    std::to_string(offset) + ")");
    }
    // Runs before each read, so the ByteReader's own failure never needs checking; the offset
    // reported is where the short field starts.
    void need(size_t n, const char* what) const {
        if (in.bytesLeft() < n)
            damagedAt(in.position(), std::string(what) + " is cut short: " + std::to_string(n) +
                                         " bytes needed, " + std::to_string(in.bytesLeft()) +
                                         " left");
    }
    uint8_t u8(const char* what) {
        need(1, what);
        uint8_t v = 0;
        in.readUInt8(v);
        return v;
    }
    uint32_t u32(const char* what) {
        need(4, what);
        uint32_t v = 0;
        in.readUInt32(v);
        return v;
    }
    int32_t i32(const char* what) { return static_cast<int32_t>(u32(what)); }
    // The two halves are joined low half first, as writeUInt64 stores them.
    uint64_t u64(const char* what) {
        need(8, what);
        uint32_t lo = 0, hi = 0;
        in.readUInt32(lo);
        in.readUInt32(hi);
        return uint64_t(lo) | (uint64_t(hi) << 32);
    }
    // A count of records of recordBytes each that must fit in what is left.
    uint32_t count(const char* what, size_t recordBytes) {
        // The count's own offset is kept so that the report points at the count. The product is
        // formed in 64 bits: 3 events need 3 × 29 = 87 bytes, so with 50 bytes left the count is
        // refused before any vector is reserved for it.
        const size_t at = in.position();
        const uint32_t n = u32(what);
        if (uint64_t(n) * recordBytes > in.bytesLeft())
            damagedAt(at, std::string(what) + " " + std::to_string(n) +
                              " runs past the end of the file (" +
                              std::to_string(in.bytesLeft()) + " bytes left)");
        return n;
    }
    std::string text(uint32_t n, const char* what) {
        need(n, what);
        std::string s(n, '\0');
        // The copy is skipped for an empty text, so no byte is read.
        if (n > 0) in.readBytes(&s[0], n);
        return s;
    }

    const std::string& name;
    ByteReader in;
};

// Reads one event's 29 bytes in the order writeEvents writes them: seven int32 fields, with the
// shift byte after the physical key. Every range problem is reported at the event's first byte,
// not at the field's own.
platform::InputEvent readEvent(Reader& r) {
    platform::InputEvent e;
    const size_t at = r.in.position();
    const int32_t type = r.i32("event type");
    // Types outside keyDown..resize, characters outside -1..255 and special keys outside
    // none..other are refused, so the enums built here only ever hold listed values.
    if (type < int32_t(platform::InputType::keyDown) || type > int32_t(platform::InputType::resize))
        r.damagedAt(at, "unknown event type " + std::to_string(type));
    e.type = platform::InputType(type);
    e.character = r.i32("event character");
    if (e.character < -1 || e.character > 255)
        r.damagedAt(at, "event character " + std::to_string(e.character) + " out of range");
    const int32_t special = r.i32("event special key");
    if (special < int32_t(platform::SpecialKey::none) || special > int32_t(platform::SpecialKey::other))
        r.damagedAt(at, "unknown special key " + std::to_string(special));
    e.special = platform::SpecialKey(special);
    e.physicalKey = r.i32("event physical key");
    const uint8_t shift = r.u8("event shift");
    if (shift > 1) r.damagedAt(at, "event shift flag " + std::to_string(shift));
    e.shift = shift == 1;
    e.x = r.i32("event x");
    e.y = r.i32("event y");
    e.button = r.i32("event button");
    return e;
}

std::vector<platform::InputEvent> readEvents(Reader& r) {
    // The count is checked against 29 bytes per event before reserve, so a damaged count cannot
    // ask for a huge vector.
    const uint32_t n = r.count("event count", kEventBytes);
    std::vector<platform::InputEvent> events;
    events.reserve(n);
    for (uint32_t i = 0; i < n; ++i) events.push_back(readEvent(r));
    return events;
}

}  // namespace

// When the file is read back, the file count is bounded by kStampBytes (21), the size of a stamp
// with an empty name: 4 for the length, 1 for presence, and 8 each for size and hash.
void writeHeader(ByteWriter& out, const std::vector<FileStamp>& files) {
    out.writeBytes(kMark, sizeof kMark);
    out.writeUInt32(kVersion);
    out.writeUInt32(static_cast<uint32_t>(files.size()));
    for (const FileStamp& f : files) {
        out.writeUInt32(static_cast<uint32_t>(f.name.size()));
        out.writeBytes(f.name.data(), f.name.size());
        out.writeUInt8(f.present ? 1 : 0);
        writeUInt64(out, f.size);
        writeUInt64(out, f.hash);
    }
}

static void writeEvents(ByteWriter& out, const std::vector<platform::InputEvent>& events) {
    out.writeUInt32(static_cast<uint32_t>(events.size()));
    for (const platform::InputEvent& e : events) {
        out.writeInt32(static_cast<int32_t>(e.type));
        out.writeInt32(e.character);
        out.writeInt32(static_cast<int32_t>(e.special));
        out.writeInt32(e.physicalKey);
        out.writeUInt8(e.shift ? 1 : 0);
        out.writeInt32(e.x);
        out.writeInt32(e.y);
        out.writeInt32(e.button);
    }
}

void writeFrame(ByteWriter& out, const FrameInputs& inputs) {
    out.writeUInt8(kFrameTag);
    // Stored unsigned; parse refuses any value above kLongestPeriod.
    out.writeUInt32(static_cast<uint32_t>(inputs.periodMicros));
    out.writeInt32(inputs.clockMillis);
    writeEvents(out, inputs.events);
}

void writeBetween(ByteWriter& out, const std::vector<platform::InputEvent>& events) {
    out.writeUInt8(kBetweenTag);
    writeEvents(out, events);
}

void writeMeasured(ByteWriter& out, int64_t micros) {
    out.writeUInt8(kMeasuredTag);
    writeUInt64(out, static_cast<uint64_t>(micros));
}

// frameCount must equal the number of F records written, or parse reports the file as damaged.
void writeEnd(ByteWriter& out, uint32_t frameCount) {
    out.writeUInt8(kEndTag);
    out.writeUInt32(frameCount);
}

ReplayContents parse(const std::string& name, const unsigned char* data, size_t size) {
    Reader r(name, data, size);
    ReplayContents c;
    char mark[sizeof kMark] = {};
    // The mark is read without need(), so a file shorter than eight bytes is reported as not a
    // replay rather than as cut short.
    if (!r.in.readBytes(mark, sizeof mark) || std::memcmp(mark, kMark, sizeof mark) != 0)
        CK_FAIL_MSG("Replay file '" + name + "' is not a replay (it does not begin with " +
                    std::string(kMark, sizeof kMark) + ")");
    const uint32_t version = r.u32("version");
    if (version != kVersion)
        CK_FAIL_MSG("Replay file '" + name + "' has version " + std::to_string(version) +
                    "; this program plays version " + std::to_string(kVersion));

    // Each stamp takes at least 21 bytes, so the count cannot claim more stamps than the bytes
    // left could hold.
    const uint32_t files = r.count("file count", kStampBytes);
    for (uint32_t i = 0; i < files; ++i) {
        FileStamp f;
        const size_t at = r.in.position();
        const uint32_t length = r.u32("file name length");
        if (length > kLongestName) r.damagedAt(at, "file name length " + std::to_string(length));
        f.name = r.text(length, "file name");
        const uint8_t present = r.u8("file presence");
        // Presence must be exactly 0 or 1; any other byte is refused.
        if (present > 1) r.damagedAt(at, "file presence flag " + std::to_string(present));
        f.present = present == 1;
        f.size = r.u64("file size");
        f.hash = r.u64("file hash");
        c.files.push_back(f);
    }

    // Records run until the bytes are used up; a file without an E record still parses, with
    // endMarked left false.
    while (r.in.bytesLeft() > 0) {
        const size_t at = r.in.position();
        const uint8_t tag = r.u8("record tag");
        if (tag == kFrameTag) {
            ReplayFrame frame;
            const uint32_t period = r.u32("frame period");
            if (period > kLongestPeriod)
                r.damagedAt(at, "frame period " + std::to_string(period) + " over 200000");
            frame.inputs.periodMicros = period;
            frame.inputs.clockMillis = r.i32("frame clock");
            frame.inputs.events = readEvents(r);
            c.frames.push_back(std::move(frame));
        } else if (tag == kBetweenTag) {
            // B and M records belong to the frame read last, so one that comes before any F record
            // is refused.
            if (c.frames.empty()) r.damagedAt(at, "events between frames before the first frame");
            c.frames.back().between.push_back(readEvents(r));
        } else if (tag == kMeasuredTag) {
            if (c.frames.empty()) r.damagedAt(at, "a measured value before the first frame");
            c.frames.back().measured.push_back(static_cast<int64_t>(r.u64("measured value")));
        } else if (tag == kEndTag) {
            const uint32_t count = r.u32("frame count");
            if (count != c.frames.size())
                r.damagedAt(at, "the end mark counts " + std::to_string(count) + " frames, " +
                                    std::to_string(c.frames.size()) + " were read");
            // The E record must be last: any byte after it is refused, so endMarked is set only
            // when nothing follows.
            if (r.in.bytesLeft() > 0)
                r.damagedAt(r.in.position(), std::to_string(r.in.bytesLeft()) +
                                                 " bytes after the end mark");
            c.endMarked = true;
        } else {
            r.damagedAt(at, "unknown record tag " + std::to_string(tag));
        }
    }
    return c;
}

ReplayContents load(const std::string& path) {
    platform::FileBytes bytes;
    // Each of the three failing read results ends in its own fatal report; any other result goes
    // on to parse.
    const platform::FileReadResult read = platform::readWholeFile(path, bytes);
    if (read == platform::FileReadResult::cannotOpen)
        CK_FAIL_MSG("Replay file '" + path + "' cannot be opened");
    if (read == platform::FileReadResult::notRegularFile)
        CK_FAIL_MSG("Replay file '" + path + "' is not a regular file");
    if (read == platform::FileReadResult::readError)
        CK_FAIL_MSG("Replay file '" + path + "' cannot be read (read error)");
    return parse(path, bytes.data.get(), bytes.size);
}

}  // namespace replayfile
