// Sprites and the shared image cache, with real images in a real window.
#include "Image.h"
#include "GLManager.h"
#include "InterfaceSupport.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "TestSupport.h"

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The sprite manager is reached through GLManager's static pointer, which the shared window
// environment is expected to have set up.
SpriteManager& manager() { return *GLManager::spriteManager; }

// Deletes the sprite at the end of a test even when an assertion failed.
struct SpriteHolder {
    explicit SpriteHolder(Sprite* s) : sprite(s) {}
    // The sprite is handed back to the manager, which also lowers the use count of its image.
    ~SpriteHolder() { manager().deleteSprite(sprite); }
    Sprite* operator->() { return sprite; }
    Sprite* sprite;
};

}  // namespace

// For the 64 x 32 picture, alignment 1 puts the hot spot at the top-left, 2 at the centre, 3 at
// the bottom-right, 4 at the middle of the left side and 5 at the middle of the right side.
TEST(Sprite, HotSpotFollowsTheAlignment) {
    writeFlatPng("box64x32.png", 64, 32);
    const struct {
        int alignment;
        Int2 hotSpot;
    } cases[] = {{1, {0, 0}}, {2, {32, 16}}, {3, {64, 32}}, {4, {0, 16}}, {5, {64, 16}}};
    for (const auto& c : cases) {
        SpriteHolder s(manager().createSprite("box64x32.png", c.alignment));
        EXPECT_EQ(s->hotSpot, c.hotSpot) << "alignment " << c.alignment;
        EXPECT_EQ(s->position, Int2(0, 0));
        EXPECT_EQ(s->scale, Vector2f(1.0f, 1.0f));
        EXPECT_FALSE(s->flipHorizontal || s->flipVertical);
        EXPECT_EQ(s->currentImage, 0);
    }
}

// The corners are the picture's corners relative to the hot spot, scaled, turned by rotation in
// degrees, moved to position and stopped at the 32-bit limits. For example, at 90 degrees the
// bottom-right offset (32, 16) turns to (-16, 32), which lands at (84, 132).
TEST(Sprite, CornersTurnAboutTheHotSpot) {
    writeFlatPng("box64x32.png", 64, 32);
    writeFlatPng("bar1024x2.png", 1024, 2);
    const struct {
        const char* file;
        int alignment;
        Int2 position;
        float rotation;
        Vector2f scale;
        Int2 corners[4];  // bottom-right, bottom-left, top-left, top-right
    } cases[] = {
        {"box64x32.png", 2, {100, 100}, 0.0f, {1, 1}, {{132, 116}, {68, 116}, {68, 84}, {132, 84}}},
        {"box64x32.png", 2, {100, 100}, 90.0f, {1, 1}, {{84, 132}, {84, 68}, {116, 68}, {116, 132}}},
        {"box64x32.png", 3, {50, 50}, 180.0f, {1, 1}, {{50, 50}, {114, 50}, {114, 82}, {50, 82}}},
        {"box64x32.png", 1, {0, 0}, 0.0f, {2.0f, 0.5f}, {{128, 16}, {0, 16}, {0, 0}, {128, 0}}},
        // The fast inverse square root makes long distances about 0.2 %
        // longer: 1024 pixels from the hot spot lands at 1026.
        {"bar1024x2.png", 1, {0, 0}, 0.0f, {1, 1}, {{1026, 2}, {0, 2}, {0, 0}, {1026, 0}}},
        // At the ends of the 32-bit range the corners stop there.
        {"box64x32.png", 1, {INT32_MAX - 10, INT32_MIN + 5}, 0.0f, {1, 1},
         {{INT32_MAX, INT32_MIN + 37}, {INT32_MAX - 10, INT32_MIN + 37},
          {INT32_MAX - 10, INT32_MIN + 5}, {INT32_MAX, INT32_MIN + 5}}},
        {"box64x32.png", 3, {INT32_MIN + 10, INT32_MAX}, 0.0f, {1, 1},
         {{INT32_MIN + 10, INT32_MAX}, {INT32_MIN, INT32_MAX}, {INT32_MIN, INT32_MAX - 32},
          {INT32_MIN + 10, INT32_MAX - 32}}},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE adds the file and rotation to every failure reported in this iteration.
        SCOPED_TRACE(std::string(c.file) + " rotation " + std::to_string(c.rotation));
        SpriteHolder s(manager().createSprite(c.file, c.alignment));
        s->position = c.position;
        s->rotation = c.rotation;
        s->scale = c.scale;
        // The corners are read only after computeCorners, which runs here once position, rotation
        // and scale are all set.
        s->computeCorners();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(s->corners[i], c.corners[i]) << "corner " << i << " is (" << s->corners[i].x()
                                                   << ", " << s->corners[i].y() << ")";
    }
}

// The fast result may never be more than one part in ten million above the exact value, nor more
// than 0.2 % below it.
TEST(Sprite, FastInverseSquareRootIsSlightlyLow) {
    const float cases[] = {1.0f, 2.0f, 1280.0f, 1048576.0f, 12345.678f};
    for (float q : cases) {
        const float exact = 1.0f / std::sqrt(q);
        const float fast = fastInverseSqrt(q);
        EXPECT_LE(fast, exact * 1.0000001f) << q;
        EXPECT_GT(fast, exact * 0.9980f) << q;
    }
}

// fitInto uses the smaller of the two ratios for both axes. For the 64 x 32 box in 640 x 16, that
// is min(10, 0.5) = 0.5, giving 32 x 16.
TEST(Sprite, FitIntoScalesUniformlyToTheTighterSide) {
    writeFlatPng("wide1024x512.png", 1024, 512);
    writeFlatPng("box64x32.png", 64, 32);
    const struct {
        const char* file;
        int width, height;
        float scale;
        Int2 scaled;
    } cases[] = {
        {"wide1024x512.png", 800, 600, 800.0f / 1024.0f, {800, 400}},
        {"box64x32.png", 100, 100, 100.0f / 64.0f, {100, 50}},
        {"box64x32.png", 640, 16, 0.5f, {32, 16}},
    };
    for (const auto& c : cases) {
        SpriteHolder s(manager().createSprite(c.file, 1));
        s->fitInto(c.width, c.height);
        EXPECT_FLOAT_EQ(s->scale.x(), c.scale) << c.file;
        EXPECT_FLOAT_EQ(s->scale.y(), c.scale) << c.file;
        EXPECT_EQ(s->scaledSize(), c.scaled) << c.file;
    }
}

TEST(Sprite, DrawsTheFirstRowAtTheTopAndFlips) {
    // 2 x 2: red, blue on the first row; green, white on the second.
    writeTestPng("quad.png", 2, 2, 3, {255, 0, 0, 0, 0, 255, 0, 255, 0, 255, 255, 255});
    // At scale 32 the 2 x 2 picture covers 64 x 64 pixels from (10, 10). Each source pixel fills a
    // 32-pixel cell, and the probes at 26 and 58 hit the centres of those cells.
    SpriteHolder s(manager().createSprite("quad.png", 1));
    s->position = Int2(10, 10);
    s->scale = Vector2f(32.0f, 32.0f);
    struct Rgb {
        int r, g, b;
    };
    const Rgb red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0}, white{255, 255, 255};
    const struct {
        bool flipH, flipV;
        Rgb topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {false, false, red, blue, green, white},
        {true, false, blue, red, white, green},
        {false, true, green, white, red, blue},
        {true, true, white, green, blue, red},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("flips " + std::to_string(c.flipH) + std::to_string(c.flipV));
        prepare2DDrawing();
        s->flipHorizontal = c.flipH;
        s->flipVertical = c.flipV;
        s->draw();
        glFinish();
        const struct {
            int x, y;
            Rgb expected;
        } probes[] = {{26, 26, c.topLeft}, {58, 26, c.topRight}, {26, 58, c.bottomLeft}, {58, 58, c.bottomRight}};
        for (const auto& p : probes) {
            unsigned char px[4] = {0, 0, 0, 0};
            // The pixel row is read with no row padding.
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            // GL counts rows up from the bottom of the window, so screen row y is read as 240 - 1
            // - y.
            glReadPixels(p.x, 240 - 1 - p.y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
            const int got[3] = {px[0], px[1], px[2]};
            const int want[3] = {p.expected.r, p.expected.g, p.expected.b};
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(got[k], want[k], 40) << "at (" << p.x << ", " << p.y << ") channel " << k;
        }
    }
}

TEST(SpriteManager, SharesOneImagePerFileName) {
    // mkdir's result is not checked; the folder may already exist from an earlier run in the same
    // working folder.
    mkdir("menus", 0755);
    writeFlatPng("menus/menu_mouse.png", 16, 16);
    testing::internal::CaptureStdout();
    Sprite* a = manager().createSprite("menus/menu_mouse.png", 1);
    Sprite* b = manager().createSprite("menus/menu_mouse.png", 2);
    const std::string loading = testing::internal::GetCapturedStdout();
    // A single load line shows that the second sprite reused the cached image.
    EXPECT_EQ(loading, "Loading image 'menus/menu_mouse.png'\n");
    EXPECT_EQ(a->images[0], b->images[0]);
    EXPECT_EQ(SpriteManager::imageUseCount("menus/menu_mouse.png"), 2);
    // The newest sprite is expected at the back of the manager's sprite list.
    EXPECT_EQ(SpriteManager::sprites.back(), b);

    testing::internal::CaptureStdout();
    manager().deleteSprite(a);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(SpriteManager::imageUseCount("menus/menu_mouse.png"), 1);
    // Deleting it again finds nothing and does nothing.
    testing::internal::CaptureStdout();
    manager().deleteSprite(a);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(SpriteManager::imageUseCount("menus/menu_mouse.png"), 1);

    testing::internal::CaptureStdout();
    manager().deleteSprite(b);
    // Only when the last sprite that uses the image is deleted is the image freed and removed from
    // the cache.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Freeing image 'menus/menu_mouse.png'\n");
    EXPECT_EQ(SpriteManager::images.count("menus/menu_mouse.png"), 0u);
    EXPECT_TRUE(SpriteManager::sprites.empty());
}

TEST(SpriteManager, NoNameMeansTheDefaultImage) {
    // With no file name the manager loads whiteTexture.png, so the test writes that file first.
    writeFlatPng("whiteTexture.png", 4, 4);
    SpriteHolder s(manager().createSprite(nullptr, 1));
    EXPECT_EQ(s->images[0]->name, "whiteTexture.png");
    EXPECT_EQ(s->getTextureId(), s->images[0]->textureId);
}

// Each EXPECT_EXIT statement runs in a child process, so sprites created there stay out of the
// parent's manager.
TEST(SpriteManagerDeathTest, MisuseEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    writeFlatPng("box64x32.png", 64, 32);
    EXPECT_EXIT(manager().createSprite("box64x32.png", 6), ::testing::ExitedWithCode(1),
                "Message: Sprite::Sprite : unknown value of hotSpotAlignment");
    EXPECT_EXIT(
        {
            manager().createSprite("box64x32.png", 1);
            manager().cleanup();
        },
        ::testing::ExitedWithCode(1), "Condition: sprites.size\\(\\) == 0");
    EXPECT_EXIT(
        {
            Sprite* s = manager().createSprite("box64x32.png", 1);
            SpriteManager::images["box64x32.png"].nbSpritesUsingThisImage = 0;
            manager().removeSprite(s->images[0]);
        },
        ::testing::ExitedWithCode(1),
        "Condition: lii->nbSpritesUsingThisImage > 0\nMessage: SpriteManager::removeSprite : the "
        "sprite has no image \\?");
    EXPECT_EXIT(manager().createSprite("nothere.png", 1), ::testing::ExitedWithCode(1),
                "loadImage: can't open 'nothere\\.png'");
}
