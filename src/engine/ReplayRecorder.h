// Records a run into a replay file as it goes: the header with the game
// folder's stamps when created, then each frame's inputs as its step takes
// them, the events taken between frame steps and each value measured for
// the script, flushed at every frame step, so a run that ends abruptly
// still leaves its frames up to the last one; finish() adds the end mark.
// Installed as the frame source, it hands the real inputs on unchanged
// (the clock held for the frame).
// Relies on FrameSource, ReplayFile and the fatal report.
#pragma once

#include "FrameSource.h"
#include "engine/ReplayFile.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class ReplayRecorder : public FrameSource {
public:
    // Creates the file (the fatal report when it cannot) and writes the
    // header.
    ReplayRecorder(const std::string& path, const std::vector<FileStamp>& files);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    void takeFrame(FrameInputs& inputs) override;
    void takeBetweenFrames(std::vector<platform::InputEvent>& events) override;
    int64_t measured(int64_t realMicros) override;
    // Writes the end mark and closes the file.
    void finish();

private:
    void flush();

    std::string path;
    std::FILE* file = nullptr;
    uint32_t frames = 0;
};
