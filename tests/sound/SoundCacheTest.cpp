// The sound cache with OpenAL's null backend (ALSOFT_DRIVERS=null), and
// without any audio device at all: WAV files written by the test.
#include "SoundCache.h"
#include "Sound_OpenAL.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// An 8-bit mono WAV of the given length at 8000 Hz (a square wave).
std::string wavFile(int milliseconds) {
    // 8000 Hz gives 8 samples per millisecond: 200 ms is 1600 samples, one byte each for 8-bit
    // mono.
    const uint32_t samples = 8 * milliseconds;
    // RIFF stores multi-byte numbers low byte first.
    auto u32 = [](uint32_t v) {
        return std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF),
                           char(v >> 24)};
    };
    auto u16 = [](uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; };
    // The RIFF size counts everything after its first 8 bytes: "WAVE" (4), the fmt chunk (8 + 16)
    // and the data header (8), which make 36, plus the samples.
    std::string w = "RIFF" + u32(36 + samples) + "WAVE";
    // fmt fields: PCM format 1, one channel, 8000 Hz, 8000 bytes per second (one byte per sample),
    // block align 1, 8 bits per sample.
    w += "fmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(8000) + u16(1) + u16(8);
    w += "data" + u32(samples);
    // The level flips every 20 samples, a 40-sample period or 200 Hz, between values equally far
    // above and below 128, the silent level for unsigned 8-bit samples.
    for (uint32_t i = 0; i < samples; ++i) w += char((i / 20) % 2 ? 200 : 56);
    return w;
}

// Each test gets a fresh temporary folder with two playable WAVs (200 ms and 100 ms) and one file
// that starts with RIFF but is not a sound.
class SoundFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The cache is given relative paths, so the test works from inside the temporary folder.
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        ASSERT_EQ(system("mkdir -p sound"), 0);
        testsupport::writeFile("sound/walk.wav", wavFile(200));
        testsupport::writeFile("sound/jump.wav", wavFile(100));
        testsupport::writeFile("sound/noise.wav", "RIFF this is not a sound file at all");
    }
    testsupport::TempDir dir;
};

}  // namespace

TEST_F(SoundFolder, EachNameIsLoadedOnceAndPlays) {
    SoundCache cache("blockscape-sound-test");
    ASSERT_TRUE(cache.hasDevice()) << "the null backend should open";
    Sound_Abstract* walk = cache.getSound("sound/walk.wav");
    ASSERT_NE(walk, nullptr);
    // A second request for the same name returns the same object, not a new load.
    EXPECT_EQ(cache.getSound("sound/walk.wav"), walk);
    Sound_Abstract* jump = cache.getSound("sound/jump.wav");
    EXPECT_NE(jump, walk);
    // Two distinct names give exactly two cached entries.
    EXPECT_EQ(cache.sounds.size(), 2u);

    EXPECT_FALSE(walk->isPlaying());
    // play(false) returns while the sound is still playing; play(true) returns only after it has
    // stopped.
    walk->play(false);
    EXPECT_TRUE(walk->isPlaying());
    // Waiting returns once the sound has stopped.
    jump->play(true);
    EXPECT_FALSE(jump->isPlaying());
    // After moveAway(true) the sound can still be started.
    walk->moveAway(true);
    walk->play(false);
    EXPECT_TRUE(walk->isPlaying());
}

TEST_F(SoundFolder, UnloadableFilesEndTheProgramWithTheName) {
    // The threadsafe style starts the test binary again for each death test, so the fixture's
    // files are set up again in the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"sound/missing.wav", "Condition: false\nMessage: sound/missing\\.wav: "},
        {"sound/noise.wav", "Message: sound/noise\\.wav: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The child must exit with code 1 and print the name, dots escaped for the regular
        // expression.
        EXPECT_EXIT(
            {
                SoundCache cache("blockscape-sound-test");
                cache.getSound(c.name);
            },
            ::testing::ExitedWithCode(1), c.message);
    }
}

TEST_F(SoundFolder, WithoutADeviceTheGameGoesOnSilently) {
    // Each child sets a driver that does not exist before the cache opens, so OpenAL finds no
    // device. Exit codes 2, 3 and 4 show which check failed.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // No backend at all: ALUT cannot open a device.
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
            SoundCache cache("blockscape-sound-test");
            if (cache.hasDevice()) std::exit(2);
            Sound_Abstract* walk = cache.getSound("sound/walk.wav");
            if (walk != cache.getSound("sound/walk.wav")) std::exit(3);
            walk->play(true);
            walk->moveAway(false);
            if (walk->isPlaying()) std::exit(4);
            std::fprintf(stderr, "silent ok\n");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "silent ok");
    // Standard output is captured around this death test and dropped afterwards, so whatever
    // reaches it stays out of the test log.
    testing::internal::CaptureStdout();
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
            SoundCache cache("blockscape-sound-test");
            cache.getSound("sound/missing.wav");
        },
        ::testing::ExitedWithCode(1), "Message: sound/missing\\.wav: ");
    testing::internal::GetCapturedStdout();
}
