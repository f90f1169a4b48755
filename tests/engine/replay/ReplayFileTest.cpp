// The replay file reader on damaged, cut and foreign files (each ends in
// the fatal report naming the file and what is wrong, status 1), and the
// replay options of the command line.
#include "ByteWriter.h"
#include "TestSupport.h"
#include "engine/CommandLine.h"
#include "engine/ReplayFile.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Copies the writer's bytes into a string, so that encoded pieces can be joined with + and passed
// to writeFile or compared as text.
std::string bytesOf(const ByteWriter& w) {
    return std::string(reinterpret_cast<const char*>(w.data()), w.size());
}

// Writes a header that lists one file stamp, then overwrites bytes 8 to 11 with the given version,
// low byte first. The damage cases read the file count at byte 12, so the version field ends
// there. With version 7 those bytes become 07 00 00 00.
std::string header(uint32_t version = replayfile::kVersion) {
    ByteWriter w;
    replayfile::writeHeader(w, {FileStamp{"world.dat", true, 1234, 99}});
    std::string h = bytesOf(w);
    // Byte i takes bits 8i to 8i+7 of the version, so the field is little-endian whatever the host
    // order is.
    for (int i = 0; i < 4; ++i) h[8 + i] = static_cast<char>(version >> (8 * i));
    return h;
}

// Two frames with key, button and pointer events and measured durations.
std::string twoFrames() {
    // The first frame's period of 200000 is exactly the cap named in the "period over the cap"
    // case, so a period equal to the cap must load. Only the first frame gets a measured record
    // (1500), and no end record is written, so callers add one themselves or leave the file
    // open-ended.
    ByteWriter w;
    FrameInputs f;
    f.periodMicros = 200000;
    platform::InputEvent key;
    key.character = 'e';
    key.physicalKey = 26;
    f.events = {key};
    replayfile::writeFrame(w, f);
    replayfile::writeMeasured(w, 1500);
    // The same FrameInputs is reused, so the second frame's fields are set again here and its key
    // event is replaced by two identical button events.
    f.periodMicros = 16000;
    f.clockMillis = 16;
    platform::InputEvent button;
    button.type = platform::InputType::buttonDown;
    button.button = 0;
    button.x = 760;
    button.y = 15;
    f.events = {button, button};
    replayfile::writeFrame(w, f);
    return bytesOf(w);
}

// The text as a regular expression matching itself.
std::string literally(const std::string& text) {
    // Puts a backslash before each regular-expression metacharacter, so a path with dots and a
    // report with parentheses match verbatim in EXPECT_EXIT. For example, "(at byte 12)" becomes
    // "\(at byte 12\)".
    std::string r;
    for (char c : text) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) r += '\\';
        r += c;
    }
    return r;
}

// Encodes through ByteWriter, so hand-built records use the same byte order the reader expects.
std::string uint32Bytes(uint32_t v) {
    ByteWriter w;
    w.writeUInt32(v);
    return bytesOf(w);
}

}  // namespace

TEST(ReplayFile, AWrittenReplayReadsBackFrameByFrame) {
    TempDir dir;
    ByteWriter end;
    // The end record carries a frame count that must equal the number of frames read, here 2.
    replayfile::writeEnd(end, 2);
    writeFile(dir.file("good.replay"), header() + twoFrames() + bytesOf(end));
    const ReplayContents c = replayfile::load(dir.file("good.replay"));
    ASSERT_EQ(c.files.size(), 1u);
    EXPECT_EQ(c.files[0], (FileStamp{"world.dat", true, 1234, 99}));
    ASSERT_EQ(c.frames.size(), 2u);
    EXPECT_TRUE(c.endMarked);
    EXPECT_EQ(c.frames[0].inputs.periodMicros, 200000);
    EXPECT_EQ(c.frames[0].measured, std::vector<int64_t>{1500});
    ASSERT_EQ(c.frames[0].inputs.events.size(), 1u);
    EXPECT_EQ(c.frames[0].inputs.events[0].character, 'e');
    EXPECT_EQ(c.frames[0].inputs.events[0].physicalKey, 26);
    EXPECT_EQ(c.frames[1].inputs.clockMillis, 16);
    ASSERT_EQ(c.frames[1].inputs.events.size(), 2u);
    EXPECT_EQ(c.frames[1].inputs.events[1].type, platform::InputType::buttonDown);
    EXPECT_EQ(c.frames[1].inputs.events[1].x, 760);

    // A run that ended abruptly leaves whole frames and no end mark.
    writeFile(dir.file("abrupt.replay"), header() + twoFrames());
    // Without an end record the reader keeps the whole frames it finds and reports endMarked as
    // false instead of failing.
    const ReplayContents abrupt = replayfile::load(dir.file("abrupt.replay"));
    EXPECT_EQ(abrupt.frames.size(), 2u);
    EXPECT_FALSE(abrupt.endMarked);
}

TEST(ReplayFile, DamagedFilesEndInAReportNamingTheFileAndTheFault) {
    const std::string good = header() + twoFrames();
    // The first frame starts right after the header. Cutting 20 bytes into it leaves 7 bytes where
    // the event count of 1 needs more.
    const size_t firstFrame = header().size();
    // Each case pairs the file bytes with the text that must follow the quoted path in the fatal
    // report.
    const struct {
        const char* name;
        std::string bytes;
        const char* report;
    } cases[] = {
        {"empty", "", "is not a replay (it does not begin with BSREPLAY)"},
        {"foreign", "<?xml version=\"1.0\"?>\n<config/>\n", "is not a replay"},
        {"cut in the mark", good.substr(0, 5), "is not a replay"},
        {"cut in the header", good.substr(0, 14),
         "is damaged: file count is cut short: 4 bytes needed, 2 left (at byte 12)"},
        {"wrong version", header(7), "has version 7; this program plays version 1"},
        {"cut mid-frame", good.substr(0, firstFrame + 20),
         "is damaged: event count 1 runs past the end of the file (7 bytes left)"},
        {"huge event count", header() + "F" + uint32Bytes(1000) + uint32Bytes(0) +
                                 uint32Bytes(0xFFFFFFFFu) + std::string(40, '\0'),
         "is damaged: event count 4294967295 runs past the end of the file (40 bytes left)"},
        {"huge file count", good.substr(0, 12) + uint32Bytes(0x7FFFFFFFu) + std::string(30, '\0'),
         "is damaged: file count 2147483647 runs past the end of the file"},
        {"period over the cap", header() + "F" + uint32Bytes(5000000) + uint32Bytes(0) +
                                    uint32Bytes(0),
         "is damaged: frame period 5000000 over 200000"},
        {"unknown record", good + "Z", "is damaged: unknown record tag 90"},
        {"end mark miscounting", good + "E" + uint32Bytes(3),
         "is damaged: the end mark counts 3 frames, 2 were read"},
    };
    // One path is reused, and each case overwrites the file before it is loaded.
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("damaged.replay");
        writeFile(path, c.bytes);
        // EXPECT_EXIT runs load in a child process. The child must exit with status 1, and its
        // stderr must match the quoted path followed by the case's report.
        EXPECT_EXIT(replayfile::load(path), ::testing::ExitedWithCode(1),
                    literally("Replay file '" + path + "' " + c.report));
    }
}

TEST(ReplayFile, TheProgramGivenAForeignFileSaysSoAndEndsWithStatus1) {
    GameFolder dir;
    // A config file in the game folder is given as the replay. Running with --fast must not
    // matter, because the file is rejected first.
    const RunResult r = GameProcess(dir.path(), {"--replay", "config.xml", "--fast"}).wait(60);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.err.find("Replay file 'config.xml' is not a replay"), std::string::npos) << r.err;
    // The initialization banner must be absent, so the replay file is checked before any window or
    // engine start-up.
    EXPECT_EQ(r.out.find("================ Initializing"), std::string::npos)
        << "checked before the window opens";
}

// Each case gives the fields expected after parsing. When an error is reported, every other field
// comes back empty or false.
TEST(CommandLine, ReplayOptions) {
    const struct {
        std::vector<std::string> args;
        const char* record;
        const char* replay;
        bool fast;
        const char* error;
    } cases[] = {
        {{"blockscape"}, "", "", false, ""},
        {{"blockscape", "--record", "a.replay"}, "a.replay", "", false, ""},
        {{"blockscape", "--fullscreen", "--replay", "b", "--fast"}, "", "b", true, ""},
        {{"blockscape", "--fast", "other", "--replay", "b"}, "", "b", true, ""},
        {{"blockscape", "--record"}, "", "", false, "--record needs a file name"},
        {{"blockscape", "--replay", "--fast"}, "", "", false, "--replay needs a file name"},
        {{"blockscape", "--record", "a", "--replay", "b"}, "", "", false,
         "--record and --replay cannot go together"},
        {{"blockscape", "--replay", "a", "--replay", "b"}, "", "", false,
         "--replay is given twice"},
        {{"blockscape", "--record", "a", "--fast"}, "", "", false,
         "--fast goes with --replay only"},
    };
    for (const auto& c : cases) {
        // An option order such as --fast before --replay is accepted, and an unknown word like
        // "other" is passed over without an error.
        const ReplayRequest r = replayRequested(c.args);
        EXPECT_EQ(r.recordFile, c.record) << c.args.size();
        EXPECT_EQ(r.replayFile, c.replay) << c.args.size();
        EXPECT_EQ(r.fast, c.fast) << c.args.size();
        EXPECT_EQ(r.error, c.error) << c.args.size();
    }
}
