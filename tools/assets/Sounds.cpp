// The player's sound effects, synthesised and written as 16-bit mono PCM
// WAV files at 22050 Hz: a soft footstep (a low-passed noise burst with a
// dull thump) and a short rising "boing" for the jump.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Assets.h"
#include "Canvas.h"
#include "Noise.h"

namespace assets {
namespace {

const int kRate = 22050;

void put16(std::vector<unsigned char>& out, int v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
void put32(std::vector<unsigned char>& out, uint32_t v) {
    put16(out, int(v & 0xFFFF));
    put16(out, int(v >> 16));
}

void writeWav(const std::string& path, const std::vector<float>& samples) {
    std::vector<unsigned char> out;
    uint32_t dataBytes = uint32_t(samples.size() * 2);
    for (char c : std::string("RIFF")) out.push_back(c);
    put32(out, 36 + dataBytes);
    for (char c : std::string("WAVEfmt ")) out.push_back(c);
    put32(out, 16);         // format chunk size
    put16(out, 1);          // PCM
    put16(out, 1);          // mono
    put32(out, kRate);      // sample rate
    put32(out, kRate * 2);  // bytes per second
    put16(out, 2);          // bytes per frame
    put16(out, 16);         // bits per sample
    for (char c : std::string("data")) out.push_back(c);
    put32(out, dataBytes);
    for (float s : samples) put16(out, int(std::lround(std::fmax(-1.0f, std::fmin(1.0f, s)) * 32767)));

    makeParentDirs(path);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size()) {
        std::fprintf(stderr, "assets: cannot write %s\n", path.c_str());
        std::exit(1);
    }
    std::fclose(f);
}

// Scales the sound so its loudest sample reaches `peak`.
void normalise(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) m = std::fmax(m, std::fabs(v));
    if (m > 0)
        for (float& v : s) v *= peak / m;
}

std::vector<float> footstep() {
    int n = int(0.15f * kRate);
    std::vector<float> s(n);
    float low = 0, lower = 0;
    for (int i = 0; i < n; ++i) {
        float t = float(i) / kRate;
        float noise = hashUnit(i, 0, 0, 4242) * 2 - 1;
        // Two one-pole low-pass filters make a soft, dull crunch.
        low += 0.25f * (noise - low);
        lower += 0.3f * (low - lower);
        float attack = std::fmin(1.0f, t / 0.004f);
        float crunch = lower * std::exp(-t / 0.035f);
        float thump = std::sin(2 * kPi * 95 * t) * std::exp(-t / 0.028f) * 0.6f;
        float fadeOut = std::fmin(1.0f, (0.15f - t) / 0.01f);  // reach silence at the end
        s[i] = attack * fadeOut * (crunch * 2.2f + thump);
    }
    normalise(s, 0.7f);
    return s;
}

std::vector<float> boing() {
    int n = int(0.3f * kRate);
    std::vector<float> s(n);
    float phase = 0;
    for (int i = 0; i < n; ++i) {
        float t = float(i) / kRate;
        // Pitch rises quickly, then keeps climbing slowly, with a spring wobble.
        float f = 170 + 330 * (1 - std::exp(-t / 0.09f)) + 18 * std::sin(2 * kPi * 14 * t);
        phase += 2 * kPi * f / kRate;
        float attack = std::fmin(1.0f, t / 0.006f);
        float decay = std::exp(-t / 0.12f);
        float fadeOut = std::fmin(1.0f, (0.3f - t) / 0.02f);
        float tone = std::sin(phase) + 0.35f * std::sin(2 * phase) + 0.12f * std::sin(3 * phase);
        s[i] = attack * decay * fadeOut * tone;
    }
    normalise(s, 0.65f);
    return s;
}

// A bright two-note chime for a gem: a fifth, then the octave.
std::vector<float> chime() {
    int n = int(0.5f * kRate);
    std::vector<float> s(n);
    for (int i = 0; i < n; ++i) {
        float t = float(i) / kRate;
        float second = t > 0.08f ? 1.0f : 0.0f;
        float a = std::sin(2 * kPi * 1320 * t) * std::exp(-t / 0.12f);
        float b = second * std::sin(2 * kPi * 1760 * (t - 0.08f)) * std::exp(-(t - 0.08f) / 0.18f);
        float attack = std::fmin(1.0f, t / 0.003f);
        float fadeOut = std::fmin(1.0f, (0.5f - t) / 0.02f);
        s[i] = attack * fadeOut * (a + 0.8f * b + 0.2f * std::sin(2 * kPi * 2640 * t) * std::exp(-t / 0.05f));
    }
    normalise(s, 0.6f);
    return s;
}

// A short rising arpeggio for the win screen.
std::vector<float> fanfare() {
    const float notes[4] = {523.25f, 659.25f, 783.99f, 1046.5f};
    const float noteLength = 0.16f;
    int n = int((noteLength * 3 + 0.7f) * kRate);
    std::vector<float> s(n);
    for (int i = 0; i < n; ++i) {
        float t = float(i) / kRate;
        float v = 0;
        for (int k = 0; k < 4; ++k) {
            float start = noteLength * k;
            if (t < start) continue;
            float u = t - start;
            float env = std::fmin(1.0f, u / 0.01f) * std::exp(-u / (k == 3 ? 0.35f : 0.12f));
            v += env * (std::sin(2 * kPi * notes[k] * u) + 0.3f * std::sin(4 * kPi * notes[k] * u));
        }
        float fadeOut = std::fmin(1.0f, (float(n) / kRate - t) / 0.03f);
        s[i] = v * fadeOut;
    }
    normalise(s, 0.6f);
    return s;
}

// A dull knock when a built box appears.
std::vector<float> knock() {
    int n = int(0.12f * kRate);
    std::vector<float> s(n);
    for (int i = 0; i < n; ++i) {
        float t = float(i) / kRate;
        float fadeOut = std::fmin(1.0f, (0.12f - t) / 0.01f);
        s[i] = fadeOut * (std::sin(2 * kPi * 140 * t) * std::exp(-t / 0.03f) +
                          0.4f * (hashUnit(i, 1, 0, 777) * 2 - 1) * std::exp(-t / 0.008f));
    }
    normalise(s, 0.7f);
    return s;
}

}  // namespace

void makeSounds(const std::string& dir) {
    writeWav(dir + "sound/walk.wav", footstep());
    writeWav(dir + "sound/jump.wav", boing());
    writeWav(dir + "sound/gem.wav", chime());
    writeWav(dir + "sound/win.wav", fanfare());
    writeWav(dir + "sound/build.wav", knock());
}

}  // namespace assets
