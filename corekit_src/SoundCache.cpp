/*
 * Opens the audio device once through ALUT and caches one sound per file name in the map. If no
 * device opens, sounds are still loaded, but they are silent. The destructor releases every sound
 * before alutExit, while OpenAL objects can still be deleted.
 */
#include "SoundCache.h"

#include "Sound_OpenAL.h"

#include <AL/alut.h>

#include <cstdio>
#include <vector>

SoundCache::SoundCache(const std::string& programPath) {
    // alutInit takes a mutable argc and argv, so the path is copied with a terminating null.
    std::vector<char> path(programPath.begin(), programPath.end());
    path.push_back('\0');
    char* argv[] = {path.data(), nullptr};
    int argc = 1;
    if (alutInit(&argc, argv) == AL_TRUE) {
        deviceOpen = true;
        return;
    }
    // A machine without an audio device still plays the game, silently.
    std::printf("==== No audio device (%s): the game runs without sound\n",
                alutGetErrorString(alutGetError()));
    std::fflush(stdout);
}

SoundCache::~SoundCache() {
    // Sounds are released before alutExit so their sources and buffers go while the context
    // exists.
    for (auto& entry : sounds) entry.second.reset();
    sounds.clear();
    if (deviceOpen) alutExit();
}

Sound_Abstract* SoundCache::getSound(const std::string& parFilename) {
    auto it = sounds.find(parFilename);
    if (it != sounds.end()) return it->second.get();
    Sound_Abstract* sound = Sound_OpenAL::load(parFilename, deviceOpen);
    // Reached only on a miss, so each name is loaded once.
    sounds[parFilename].reset(sound);
    return sound;
}
