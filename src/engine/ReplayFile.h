// The replay file: what a recorded run read that its game folder does not
// fix (each frame's period, clock and input events, the values measured
// for the script), after a header stamping the folder's files. Encoding of
// each part for the recorder, which writes them as the run goes, and the
// reading of a whole file for the player; a damaged, cut or foreign file
// ends in the fatal report naming the file, what is wrong and where.
// Relies on ByteWriter / ByteReader, FrameSource's FrameInputs, the fatal
// report and the platform's file reading. Layout: docs/replays.md.
#pragma once

#include "FrameSource.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ByteWriter;

// One file of the game folder as the recorded run found it.
struct FileStamp {
    std::string name;
    bool present = false;
    uint64_t size = 0;
    uint64_t hash = 0;  // FNV-1a, 64 bits
    bool operator==(const FileStamp& o) const {
        return name == o.name && present == o.present && size == o.size && hash == o.hash;
    }
};

struct ReplayFrame {
    FrameInputs inputs;
    std::vector<int64_t> measured;  // in the order the frame asked for them
    // The events taken between frame steps during the frame, one list per
    // taking, in order.
    std::vector<std::vector<platform::InputEvent>> between;
};

struct ReplayContents {
    std::vector<FileStamp> files;
    std::vector<ReplayFrame> frames;
    bool endMarked = false;  // false: the recorded run ended abruptly
};

namespace replayfile {

constexpr uint32_t kVersion = 1;
// Bytes of one stored input event.
constexpr size_t kEventBytes = 29;

void writeHeader(ByteWriter& out, const std::vector<FileStamp>& files);
void writeFrame(ByteWriter& out, const FrameInputs& inputs);
void writeMeasured(ByteWriter& out, int64_t micros);
void writeBetween(ByteWriter& out, const std::vector<platform::InputEvent>& events);
void writeEnd(ByteWriter& out, uint32_t frameCount);

// Reads a whole replay; name is only for the reports.
ReplayContents parse(const std::string& name, const unsigned char* data, size_t size);
// Reads the replay file at path (the fatal report when it cannot be read).
ReplayContents load(const std::string& path);

}  // namespace replayfile
