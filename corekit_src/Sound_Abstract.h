// A sound effect as the game sees it: play it (optionally waiting until it
// ends), move it out of earshot, ask whether it is playing. Sounds come from
// the SoundCache and live until it is destroyed.
// Relies on nothing; Sound_OpenAL implements it.
#pragma once

class Sound_Abstract {
public:
    // Starts from the beginning (restarts a playing sound); with
    // waitUntilFinished, blocks until the sound has stopped.
    virtual void play(bool waitUntilFinished) = 0;
    // Places the source at (2025500 - 100 * b, 0, 0), far from the listener.
    virtual void moveAway(bool b) = 0;
    // True while the source is playing or paused.
    virtual bool isPlaying() = 0;
    virtual ~Sound_Abstract() = default;
};
