// A sound played through OpenAL: one buffer holding the decoded file and
// one source of its own. Built by the SoundCache. A sound made while no
// audio device is open has neither (both 0) and stays silent: playing does
// nothing and it never counts as playing.
// Relies on OpenAL and ALUT, and the platform layer.
#pragma once

#include "Sound_Abstract.h"

#include <string>

class Sound_OpenAL : public Sound_Abstract {
public:
    Sound_OpenAL(unsigned int parBuffer, unsigned int parSource);
    ~Sound_OpenAL() override;

    // Loads a sound file into a new buffer and source. When the file cannot
    // be decoded, the program ends with the file name and ALUT's error text.
    // With deviceOpen false the file only has to exist and the result is a
    // silent sound.
    static Sound_OpenAL* load(const std::string& parFilename, bool deviceOpen);

    void play(bool waitUntilFinished) override;
    void moveAway(bool b) override;
    bool isPlaying() override;

    bool isSilent() const { return source == 0; }

    unsigned int buffer = 0;  // OpenAL buffer name
    unsigned int source = 0;  // OpenAL source name
};
