// The engine's sound cache: opens the audio device through ALUT and keeps
// one loaded sound per file name until it is destroyed. When no audio device
// can be opened the game goes on silently (one console line says so);
// a missing sound file still ends the program.
// Relies on Sound_OpenAL and ALUT.
#pragma once

#include "Sound_Abstract.h"

#include <map>
#include <memory>
#include <string>

class SoundCache {
public:
    explicit SoundCache(const std::string& programPath);
    ~SoundCache();

    SoundCache(const SoundCache&) = delete;
    SoundCache& operator=(const SoundCache&) = delete;

    // The sound of a file name, loaded on first request; never null. A file
    // that cannot be loaded ends the program.
    Sound_Abstract* getSound(const std::string& parFilename);

    // False when no audio device could be opened (sounds are silent).
    bool hasDevice() const { return deviceOpen; }

    std::map<std::string, std::unique_ptr<Sound_Abstract>> sounds;

private:
    bool deviceOpen = false;
};
