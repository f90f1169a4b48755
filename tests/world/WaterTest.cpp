// The sea with a real GL context: its size and texture repeat, how it
// follows the camera and the clock, the shapes of the plain surface, the
// layers and the wave grid, and the world container's drawing switch.
#include "WorldTestSupport.h"

#include "Camera.h"
#include "DeviceManager.h"
#include "GLManager.h"
#include "Scene3D.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "world/Water.h"
#include "world/WorldSettings.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

using worldtest::HeadlessWorld;

namespace {

class WaterTest : public HeadlessWorld {
protected:
    static void SetUpTestSuite() { worldtest::openWorldWindow(); }
    void SetUp() override {
        makeWorld(10.f, 16);
        water = std::make_unique<Water>(10.f);
    }
    void TearDown() override {
        water.reset();
        HeadlessWorld::TearDown();
    }
    static Water::Settings waves(float deep, float amplitude) {
        Water::Settings s;
        s.deepAmplitude = deep;
        s.waves = true;
        s.wavesAmplitude = amplitude;
        return s;
    }
    std::unique_ptr<Water> water;
};

// Area of the overlap of two rectangles given as (x0, z0, x1, z1).
struct Box {
    float x0, z0, x1, z1;
    float area() const { return (x1 - x0) * (z1 - z0); }
};
float overlap(const Box& a, const Box& b) {
    const float w = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
    const float d = std::min(a.z1, b.z1) - std::max(a.z0, b.z0);
    return (w > 0.f && d > 0.f) ? w * d : 0.f;
}

TEST_F(WaterTest, CreationValuesAndBothPicturesHandedBack) {
    const size_t withWater = SpriteManager::sprites.size();
    EXPECT_FLOAT_EQ(water->surfaceSize, 30.f);
    EXPECT_FLOAT_EQ(water->heightCurrent, -1.f);
    EXPECT_FLOAT_EQ(water->cubeEdge, 10.f);
    EXPECT_EQ(water->underwaterColour, Colour(0, 104, 255, 128));
    ASSERT_NE(water->waterSprite, nullptr);
    ASSERT_NE(water->layerSprite, nullptr);
    EXPECT_NE(water->waterSprite->getTextureId(), water->layerSprite->getTextureId());
    water.reset();
    EXPECT_EQ(SpriteManager::sprites.size(), withWater - 2);
}

TEST_F(WaterTest, SizeRepeatAndWaveGridCoverTheWholeSquare) {
    struct Case {
        float viewDistance, S, T, B;
    };
    const Case cases[] = {{1500.f, 6000.f, 120.f, 2825.f}, {1000.f, 4000.f, 80.f, 1825.f},
                          {510.f, 2040.f, 40.f, 845.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewDistance);
        water->setRange(0.f, c.viewDistance * 2.f);
        water->followAt(Vector3f(120.f, 7.f, -74.f), 1000);
        EXPECT_FLOAT_EQ(water->surfaceSize, c.S);
        EXPECT_FLOAT_EQ(water->textureRepeat, c.T);

        const Water::Layout l = water->layout(waves(4.f, 1.5f));
        ASSERT_EQ(l.surface.size(), 8u);
        ASSERT_EQ(l.tiles.size(), 49u);
        EXPECT_FLOAT_EQ(l.surface[0].depth, c.B);
        EXPECT_FLOAT_EQ(l.surface[4].width, c.B);
        // The pieces and the tiles fill the S x S square around the centre
        // (100, -50) without overlapping.
        std::vector<Box> boxes;
        for (const Water::Rect& r : l.surface) {
            EXPECT_FALSE(r.bothSides);
            boxes.push_back({r.centre.x() - r.width / 2, r.centre.z() - r.depth / 2,
                             r.centre.x() + r.width / 2, r.centre.z() + r.depth / 2});
        }
        for (const Water::Tile& t : l.tiles)
            boxes.push_back({t.corners[0].x(), t.corners[0].z(), t.corners[2].x(),
                             t.corners[2].z()});
        const float H = c.S / 2.f;
        double total = 0.0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
            EXPECT_GE(b.x0, 100.f - H);
            EXPECT_LE(b.x1, 100.f + H);
            EXPECT_GE(b.z0, -50.f - H);
            EXPECT_LE(b.z1, -50.f + H);
            total += b.area();
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FLOAT_EQ(overlap(b, boxes[j]), 0.f) << i << " and " << j;
        }
        EXPECT_NEAR(total, double(c.S) * c.S, 1.0);
    }
}

TEST_F(WaterTest, PhaseFollowsTheClockOverFourSecondsAndStaysInRange) {
    const std::pair<int64_t, float> cases[] = {
        {0, -1.f},   {1000, 0.f},  {2000, 1.f},   {3000, 0.f},   {4000, -1.f},
        {500, -0.5f}, {6000, 1.f}, {-1000, 0.f},  {-2000, 1.f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Water::phaseAt(c.first), c.second) << c.first;
    // A clock set back must not drive the height out of its range.
    for (int64_t t = -9000; t <= 9000; t += 7) {
        const float p = Water::phaseAt(t);
        ASSERT_TRUE(-1.f <= p && p <= 1.f) << t;
    }
}

TEST_F(WaterTest, CentreFollowsTheCameraInStepsTowardZero) {
    const std::pair<float, float> cases[] = {{-74.f, -50.f}, {74.f, 50.f},    {-25.f, 0.f},
                                             {49.9f, 0.f},   {150.f, 150.f},  {-1234.f, -1200.f}};
    for (const auto& c : cases) {
        water->followAt(Vector3f(c.first, 300.f, -c.first), 0);
        EXPECT_FLOAT_EQ(water->centreX, c.second) << c.first;
        EXPECT_FLOAT_EQ(water->centreZ, -c.second) << c.first;
    }
}

TEST_F(WaterTest, WaveGridIsACheckerboardWithAFlatBorderAndNoCracks) {
    const std::pair<std::pair<int, int>, float> heights[] = {
        {{0, 0}, 2.f}, {{1, 1}, -2.f}, {{0, 1}, 0.f}, {{3, 2}, 0.f}, {{2, 4}, 2.f}, {{3, 3}, -2.f}};
    for (const auto& h : heights)
        EXPECT_FLOAT_EQ(Water::gridHeight(h.first.first, h.first.second, 2.f), h.second)
            << h.first.first << "," << h.first.second;

    water->setRange(0.f, 3000.f);
    water->followAt(Vector3f(0.f, 0.f, 0.f), 1500);  // phase 0.5
    const float phase = 0.5f, D = 4.f, a = 3.f;
    const float yd = phase * D - 5.f;
    const float W = std::sin(phase * 0.7853981852531433f) * a;
    const Water::Layout l = water->layout(waves(D, a));
    for (const Water::Rect& r : l.surface) EXPECT_FLOAT_EQ(r.centre.y(), yd);
    // Grid point (px, pz) lies at (50 px - 25, 50 pz - 25), px and pz from
    // -3 to 4. Every corner that tiles share has one height (no cracks): on
    // the border ring the level of the pieces, inside crest, trough or rest
    // by the parity of the point.
    std::map<std::pair<int, int>, float> seen;
    for (const Water::Tile& t : l.tiles)
        for (const Vector3f& c : t.corners) {
            const int px = int(std::lround((c.x() + 25.f) / 50.f));
            const int pz = int(std::lround((c.z() + 25.f) / 50.f));
            const bool border = px == -3 || px == 4 || pz == -3 || pz == 4;
            const float expected = border ? yd : yd + Water::gridHeight(std::abs(px), std::abs(pz), W);
            EXPECT_FLOAT_EQ(c.y(), expected) << px << "," << pz;
            const auto key = std::make_pair(px, pz);
            if (seen.count(key)) {
                EXPECT_FLOAT_EQ(seen[key], c.y()) << px << "," << pz;
            }
            seen[key] = c.y();
        }
    EXPECT_EQ(seen.size(), 64u);
    // The tile at the centre has its first corner on a crest.
    EXPECT_FLOAT_EQ(l.tiles[24].corners[0].y(), yd + W);
    EXPECT_FLOAT_EQ(l.tiles[24].corners[2].y(), yd - W);
    EXPECT_FLOAT_EQ(l.tiles[24].corners[1].y(), yd);
}

TEST_F(WaterTest, SurfaceHeightWithAndWithoutWavesAndTheLayers) {
    water->setRange(0.f, 3000.f);
    water->followAt(Vector3f(60.f, 0.f, 0.f), 2000);  // phase 1
    // Waves with amplitude 0: the whole surface flat at the lowered level.
    Water::Layout l = water->layout(waves(4.f, 0.f));
    EXPECT_TRUE(l.layers.empty());
    for (const Water::Tile& t : l.tiles)
        for (const Vector3f& c : t.corners) EXPECT_FLOAT_EQ(c.y(), -1.f);
    for (const Water::Rect& r : l.surface) EXPECT_FLOAT_EQ(r.centre.y(), -1.f);

    // Without waves: one square at the current height, seen from both sides.
    Water::Settings plain;
    plain.deepAmplitude = 4.f;
    plain.layers = true;
    l = water->layout(plain);
    ASSERT_EQ(l.surface.size(), 1u);
    EXPECT_TRUE(l.tiles.empty());
    const Water::Rect& s = l.surface[0];
    EXPECT_EQ(s.centre, Vector3f(50.f, 1.f, 0.f));
    EXPECT_FLOAT_EQ(s.width, 6000.f);
    EXPECT_FLOAT_EQ(s.depth, 6000.f);
    EXPECT_EQ(s.repeat, Vector2f(120.f, 120.f));
    EXPECT_TRUE(s.bothSides);
    EXPECT_FALSE(s.layerTexture);
    // The layers, deepest first, below the lowered level (1 x 4 - 5).
    ASSERT_EQ(l.layers.size(), 3u);
    const float levels[3] = {-61.f, -41.f, -21.f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(l.layers[i].centre, Vector3f(50.f, levels[i], 0.f));
        EXPECT_TRUE(l.layers[i].layerTexture && l.layers[i].bothSides);
        EXPECT_FLOAT_EQ(l.layers[i].width, 6000.f);
    }
}

TEST_F(WaterTest, WorldDrawsTheWaterOnlyWhenItIsSwitchedOn) {
    bool& enabled = worldSettings().enableWater;
    enabled = false;
    world->water = water.release();  // the world deletes it
    Water& w = *world->water;
    w.settings.waves = true;
    w.settings.layers = true;
    w.settings.deepAmplitude = 4.f;
    w.settings.wavesAmplitude = 1.5f;
    GLManager::scene3D->camera->position = Vector3f(-74.f, 10.f, 130.f);
    GLManager::scene3D->setupView();
    while (glGetError() != GL_NO_ERROR) {
    }

    world->drawWater(0.f, 3000.f);
    EXPECT_FLOAT_EQ(w.surfaceSize, 30.f);
    EXPECT_FLOAT_EQ(w.heightCurrent, -1.f);
    EXPECT_FLOAT_EQ(w.centreX, 0.f);

    enabled = true;
    world->drawWater(0.f, 3000.f);
    EXPECT_FLOAT_EQ(w.surfaceSize, 6000.f);
    EXPECT_FLOAT_EQ(w.textureRepeat, 120.f);
    EXPECT_FLOAT_EQ(w.centreX, -50.f);
    EXPECT_FLOAT_EQ(w.centreZ, 100.f);
    EXPECT_TRUE(-1.f <= w.heightCurrent && w.heightCurrent <= 1.f);
    w.settings.waves = false;
    world->drawWater(0.f, 3000.f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    enabled = false;
}

}  // namespace
