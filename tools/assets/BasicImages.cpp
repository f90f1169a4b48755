// Small utility pictures (plain white, half-transparent black) and the
// loading screen: a blocky landscape under a hazy sky with "Loading...".
// The loading picture is 1024 x 1024 and shown centred and unscaled, so its
// content sits in the middle 800 x 600 (x 112..912, y 212..812).
#include <cmath>

#include "Assets.h"
#include "Canvas.h"
#include "Noise.h"
#include "TextRenderer.h"

namespace assets {
namespace {

void drawSky(Canvas& c, float horizon) {
    RGBA zenith = rgb255(28, 64, 140), haze = rgb255(190, 214, 236), warm = rgb255(255, 226, 180);
    const float sunX = 790, sunY = 330;
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            float t = std::pow(clamp01(y / horizon), 1.6f);
            RGBA sky = mix(zenith, haze, t);
            float dx = x - sunX, dy = y - sunY;
            float d = std::sqrt(dx * dx + dy * dy);
            sky = mix(sky, warm, 0.55f * std::exp(-d / 160.0f));
            sky = mix(sky, RGBA(1, 1, 0.95f), smoothstep(34, 28, d));
            // Soft clouds, thinner near the horizon.
            float n = fbm2(x / 180.0f, y / 60.0f, 5, 7);
            float cloud = smoothstep(0.52f, 0.72f, n) * (1 - t * 0.6f);
            sky = mix(sky, mix(RGBA(1, 1, 1), rgb255(214, 222, 236), smoothstep(0.6f, 0.8f, n)), cloud * 0.85f);
            c.at(x, y) = sky;
        }
    }
}

// A row of blocky hills: columns of square blocks whose heights follow noise.
void drawBlockHills(Canvas& c, float baseY, int block, float amplitude, uint32_t seed,
                    const RGBA& topColour, const RGBA& sideColour, float haze, const RGBA& hazeColour) {
    for (int bx = 0; bx * block < c.width(); ++bx) {
        float n = fbm2(bx * block / 300.0f, 0.5f, 3, seed);
        int steps = int(amplitude * n / block);
        float top = baseY - steps * block;
        for (int y = int(top); y < c.height(); ++y) {
            for (int x = bx * block; x < (bx + 1) * block && x < c.width(); ++x) {
                int ly = int(y - top);
                int inBlockY = ly % block, inBlockX = x - bx * block;
                RGBA col = ly < block / 4 ? topColour : sideColour;
                float grain = fbm2(x / 6.0f, y / 6.0f, 2, seed + 3) - 0.5f;
                col = scaled(col, 1 + grain * 0.22f + (hashUnit(x, y, 0, seed) - 0.5f) * 0.06f);
                if (inBlockX == 0 || inBlockY == 0) col = scaled(col, 0.86f);
                if (inBlockX == block - 1 || inBlockY == block - 1) col = scaled(col, 1.08f);
                col = scaled(col, 1 - 0.25f * clamp01(float(ly) / (block * 6)));
                c.at(x, y) = mix(col, hazeColour, haze);
            }
        }
    }
}

void makeLoading(const std::string& path, const std::string& fonts) {
    Canvas c(1024, 1024);
    drawSky(c, 640);
    RGBA haze = rgb255(190, 214, 236);
    drawBlockHills(c, 640, 24, 200, 11, rgb255(110, 160, 90), rgb255(96, 120, 100), 0.6f, haze);
    drawBlockHills(c, 730, 32, 190, 23, rgb255(96, 170, 64), rgb255(122, 96, 70), 0.3f, haze);
    drawBlockHills(c, 840, 48, 120, 37, rgb255(92, 176, 60), rgb255(130, 98, 66), 0.0f, haze);

    // A darker band behind the text keeps it readable over the landscape.
    c.fillShape(200, 400, 824, 640,
                [](float, float) { return -1.0f; },
                [](float x, float y) {
                    float dx = (x - 512) / 300.0f, dy = (y - 515) / 110.0f;
                    float d = std::sqrt(dx * dx + dy * dy);
                    return RGBA(0.02f, 0.05f, 0.12f, 0.4f * smoothstep(1.0f, 0.3f, d));
                });

    TextRenderer text(fonts + "DejaVuSans-Bold.ttf");
    text.setPixelSize(30);
    text.drawCentredWithShadow(c, "B L O C K S C A P E", 512, 458, rgb255(255, 236, 170), 0.8f);
    text.setPixelSize(56);
    text.drawCentredWithShadow(c, "Loading...", 512, 530, RGBA(1, 1, 1), 0.9f);
    // Three little cubes as a progress ornament.
    for (int i = 0; i < 3; ++i) {
        float x = 476 + i * 28, y = 586;
        c.fillRoundRect(x + 2, y + 2, x + 20, y + 20, 3, RGBA(0, 0, 0, 0.4f));
        c.fillRoundRect(x, y, x + 18, y + 18, 3, [&](float, float py) {
            return mix(rgb255(140, 220, 110), rgb255(60, 140, 60), clamp01((py - y) / 18));
        });
    }
    c.savePng(path, false);
}

}  // namespace

void makeBasicImages(const std::string& dir, const std::string& fonts) {
    Canvas(8, 8, RGBA(1, 1, 1, 1)).savePng(dir + "whiteTexture.png", false);
    Canvas(8, 8, RGBA(0, 0, 0, 128 / 255.0f)).savePng(dir + "black_semi_transparent.png", true);
    makeLoading(dir + "loading.png", fonts);
}

}  // namespace assets
