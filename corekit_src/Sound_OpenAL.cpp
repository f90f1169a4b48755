#include "Sound_OpenAL.h"

#include "FailCheck.h"
#include "platform/Platform.h"

#include <AL/al.h>
#include <AL/alut.h>

#include <cstdio>

Sound_OpenAL::Sound_OpenAL(unsigned int parBuffer, unsigned int parSource)
    : buffer(parBuffer), source(parSource) {}

Sound_OpenAL::~Sound_OpenAL() {
    // The source goes first: a buffer still attached to a source cannot be
    // deleted.
    if (source != 0) {
        ALuint s = source;
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, 0);
        alDeleteSources(1, &s);
    }
    if (buffer != 0) {
        ALuint b = buffer;
        alDeleteBuffers(1, &b);
    }
}

Sound_OpenAL* Sound_OpenAL::load(const std::string& parFilename, bool deviceOpen) {
    // ALUT opens the file itself and would wait on a named pipe.
    CK_CHECK_MSG(!platform::isNonRegularFile(parFilename),
                 parFilename + ": it is not a regular file");
    if (!deviceOpen) {
        // No device, hence no context in which ALUT could decode: the file
        // only has to exist, and the sound stays silent.
        FILE* fp = platform::openRegularFile(parFilename);
        if (fp == nullptr) {
            const std::string message =
                parFilename + ": " + alutGetErrorString(ALUT_ERROR_IO_ERROR);
            CK_CHECK_MSG(false, message);
        }
        std::fclose(fp);
        return new Sound_OpenAL(0, 0);
    }
    ALuint newSource = 0;
    alGenSources(1, &newSource);
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSource3f(newSource, AL_POSITION, 0.0f, 0.0f, 0.0f);
    ALuint newBuffer = alutCreateBufferFromFile(parFilename.c_str());
    if (newBuffer == AL_NONE) {
        const std::string message = parFilename + ": " + alutGetErrorString(alutGetError());
        CK_CHECK_MSG(false, message);
    }
    alSourcei(newSource, AL_BUFFER, static_cast<ALint>(newBuffer));
    return new Sound_OpenAL(newBuffer, newSource);
}

void Sound_OpenAL::play(bool waitUntilFinished) {
    if (source == 0) return;
    alSourcePlay(source);
    if (!waitUntilFinished) return;
    ALint state;
    do {
        platform::sleepMilliseconds(10);
        state = AL_STOPPED;  // a failed query ends the wait
        alGetSourcei(source, AL_SOURCE_STATE, &state);
    } while (state != AL_STOPPED);
}

void Sound_OpenAL::moveAway(bool b) {
    if (source == 0) return;
    alSource3f(source, AL_POSITION, 2025500.0f - 100.0f * (b ? 1.0f : 0.0f), 0.0f, 0.0f);
}

bool Sound_OpenAL::isPlaying() {
    if (source == 0) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state != AL_STOPPED && state != AL_INITIAL;
}
