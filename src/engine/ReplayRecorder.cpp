#include "engine/ReplayRecorder.h"

#include "ByteWriter.h"
#include "FailCheck.h"

#include <cerrno>
#include <cstring>
#include <iostream>

namespace {

void put(std::FILE* file, const ByteWriter& bytes) {
    if (bytes.size() > 0) std::fwrite(bytes.data(), 1, bytes.size(), file);
}

}  // namespace

ReplayRecorder::ReplayRecorder(const std::string& path, const std::vector<FileStamp>& files)
    : path(path) {
    file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        CK_FAIL_MSG("Replay file '" + path + "' cannot be created (" + std::strerror(errno) + ")");
    ByteWriter header;
    replayfile::writeHeader(header, files);
    put(file, header);
    flush();
}

ReplayRecorder::~ReplayRecorder() {
    if (file != nullptr) std::fclose(file);
}

void ReplayRecorder::takeFrame(FrameInputs& inputs) {
    ByteWriter out;
    replayfile::writeFrame(out, inputs);
    put(file, out);
    // The measured values of the frame before went to the buffer as
    // they came; the whole frame reaches the file now.
    flush();
    ++frames;
}

void ReplayRecorder::takeBetweenFrames(std::vector<platform::InputEvent>& events) {
    // Before the first frame nothing is recorded: the game is given none.
    if (frames == 0) {
        events.clear();
        return;
    }
    ByteWriter out;
    replayfile::writeBetween(out, events);
    put(file, out);
}

int64_t ReplayRecorder::measured(int64_t realMicros) {
    // Before the first frame nothing is recorded: the game is given 0.
    if (frames == 0) return 0;
    ByteWriter out;
    replayfile::writeMeasured(out, realMicros);
    put(file, out);
    return realMicros;
}

void ReplayRecorder::finish() {
    if (file == nullptr) return;
    ByteWriter out;
    replayfile::writeEnd(out, frames);
    put(file, out);
    const bool written = std::fflush(file) == 0 && std::ferror(file) == 0;
    std::fclose(file);
    file = nullptr;
    if (!written) std::cout << "Replay: writing " << path << " failed" << std::endl;
}

void ReplayRecorder::flush() { std::fflush(file); }
