// Small utility pictures (plain white, half-transparent black) and the
// loading screen: a blocky landscape under a hazy sky with "Loading...".
// The loading picture is 1024 x 1024 and shown centred and unscaled, so its
// content sits in the middle 800 x 600 (x 112..912, y 212..812).
#include <algorithm>
#include <cmath>

#include "Assets.h"
#include "Canvas.h"
#include "Noise.h"
#include "TextRenderer.h"
#include "TextureTools.h"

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

// Stamps one cube face picture as a block of `block` pixels at (x0, y0).
void stampBlock(Canvas& c, const Canvas& face, int x0, int y0, int block, float light, float haze,
                const RGBA& hazeColour) {
    for (int y = 0; y < block; ++y)
        for (int x = 0; x < block; ++x) {
            RGBA p = face.at(x * face.width() / block, y * face.height() / block);
            float k = light;
            if (x == 0 || y == 0) k *= 1.08f;
            if (x == block - 1 || y == block - 1) k *= 0.8f;
            RGBA col = mix(scaled(p, k), hazeColour, haze);
            col.a = p.a;
            c.blend(x0 + x, y0 + y, col);
        }
}

// A row of blocky hills made of the game's own cube faces: grass on the
// top block of each column, dirt below, and now and then a small tree.
void drawBlockHills(Canvas& c, float baseY, int block, float amplitude, uint32_t seed, float haze,
                    const RGBA& hazeColour, bool trees) {
    Canvas grass = cubeFace("grass_side.png"), dirt = cubeFace("dirt.png"), stone = cubeFace("stone.png");
    Canvas bark = cubeFace("wood_bark.png"), leaves = cubeFace("leaves.png");
    for (int bx = 0; bx * block < c.width(); ++bx) {
        int steps = int(amplitude * fbm2(bx * block / 300.0f, 0.5f, 3, seed) / block);
        int top = int(baseY) - steps * block;
        for (int row = 0; top + row * block < c.height(); ++row) {
            const Canvas& face = row == 0 ? grass : (row < 3 ? dirt : stone);
            float depthShade = 1.0f - 0.08f * std::min(row, 4);
            stampBlock(c, face, bx * block, top + row * block, block, depthShade, haze, hazeColour);
        }
        // Trees stay clear of the middle, where the text is.
        bool clear = (bx + 1) * block < 330 || bx * block > 700;
        if (trees && clear && hashUnit(bx, 0, 0, seed + 9) > 0.7f) {
            for (int t = 1; t <= 2; ++t) stampBlock(c, bark, bx * block, top - t * block, block, 0.9f, haze, hazeColour);
            for (int ly = 3; ly <= 4; ++ly)
                for (int lx = -1; lx <= 1; ++lx) {
                    if (ly == 4 && lx != 0) continue;
                    stampBlock(c, leaves, (bx + lx) * block, top - ly * block, block, 1.0f, haze, hazeColour);
                }
        }
    }
}

void makeLoading(const std::string& path, const std::string& fonts) {
    Canvas c(1024, 1024);
    drawSky(c, 640);
    RGBA haze = rgb255(190, 214, 236);
    drawBlockHills(c, 650, 20, 200, 11, 0.62f, haze, false);
    drawBlockHills(c, 740, 32, 190, 23, 0.3f, haze, true);
    drawBlockHills(c, 790, 56, 170, 37, 0.0f, haze, true);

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
