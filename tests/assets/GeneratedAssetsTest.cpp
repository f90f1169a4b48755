// Checks the generated game folder the way a player would notice faults:
// missing files, a font the engine cannot cut into glyphs, menu buttons
// away from their click areas, pictures in layouts the loader refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AssetTestSupport.h"
#include "Font.h"
#include "TestSupport.h"

namespace {

const std::vector<std::string> kPictures = {
    "default_font.png", "whiteTexture.png", "black_semi_transparent.png", "loading.png",
    "menus/main_menu.png", "menus/options_menu.png", "menus/menu_mouse.png", "menus/editor_box.png",
    "skybox/bottom.png", "skybox/top.png", "skybox/left.png", "skybox/right.png", "skybox/front.png",
    "skybox/back.png", "obj_player/player_skin.png", "water.png", "water_sub.png", "world_heightmap.png",
    "cube_textures/grass_top.png", "cube_shadowed_textures/grass_top.png", "cube_textures/leaves.png",
    "cube_shadowed_textures/glass.png",
};

bool isPowerOfTwo(int v) { return v >= 2 && (v & (v - 1)) == 0; }

TEST(GeneratedAssets, EveryPictureExistsIn8BitColourWithPowerOfTwoSides) {
    for (const std::string& name : kPictures) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(testsupport::fileExists(gamePath(name)));
        Picture p = loadPicture(name);
        // The engine reads only 8-bit RGB and RGBA; other sizes get rescaled.
        EXPECT_TRUE(p.colour);
        EXPECT_FALSE(p.sixteenBit);
        EXPECT_TRUE(isPowerOfTwo(p.width) && isPowerOfTwo(p.height)) << p.width << "x" << p.height;
    }
}

TEST(GeneratedAssets, UtilityPicturesHaveTheirPlainColours) {
    Picture white = loadPicture("whiteTexture.png");
    Picture black = loadPicture("black_semi_transparent.png");
    ASSERT_FALSE(white.rgba.empty());
    ASSERT_FALSE(black.rgba.empty());
    EXPECT_EQ(white.at(0, 0)[0] + white.at(0, 0)[1] + white.at(0, 0)[2] + white.at(0, 0)[3], 4 * 255);
    EXPECT_TRUE(black.alpha);
    EXPECT_EQ(black.at(1, 1)[0], 0);
    EXPECT_NEAR(black.alphaAt(1, 1), 128, 8);
}

// The engine cuts the strip at fully transparent columns: it must find 94
// runs of inked columns, and a neighbour's ink must stay out of each cell
// (the cell runs from one column before the ink to three after it).
TEST(GeneratedAssets, FontStripHoldsNinetyFourSeparableGlyphs) {
    Picture font = loadPicture("default_font.png");
    ASSERT_TRUE(font.alpha);
    EXPECT_GE(font.height, 24);
    EXPECT_LE(font.height, 32);
    std::vector<bool> ink(font.width, false);
    for (int x = 0; x < font.width; ++x)
        for (int y = 0; y < font.height; ++y)
            if (font.alphaAt(x, y) > 0) ink[x] = true;
    EXPECT_FALSE(ink[0]);
    int runs = 0, lastInk = -100;
    int smallestGap = 1000;
    for (int x = 0; x < font.width; ++x) {
        if (!ink[x]) continue;
        if (x - 1 != lastInk) {
            ++runs;
            if (lastInk >= 0) smallestGap = std::min(smallestGap, x - lastInk - 1);
        }
        lastInk = x;
    }
    EXPECT_EQ(runs, 94);
    EXPECT_GE(smallestGap, 3);
    // Glyphs are white where they are solid.
    int solidWhite = 0;
    for (int y = 0; y < font.height; ++y)
        for (int x = 0; x < font.width; ++x)
            if (font.alphaAt(x, y) == 255 && font.at(x, y)[0] == 255) ++solidWhite;
    EXPECT_GT(solidWhite, 94 * 10);
}

// The engine's own measuring finds a cell for every character, and no cell
// reaches into the ink of the next glyph.
TEST(GeneratedAssets, EngineFontCutsTheStripIntoNinetyFourClearCells) {
    Picture font = loadPicture("default_font.png");
    int32_t start[256], width[256];
    for (int i = 0; i < 256; ++i) start[i] = width[i] = -1;
    Font::measureGlyphs(font.rgba.data(), font.width, font.height, start, width);
    for (int c = 33; c <= 126; ++c) {
        SCOPED_TRACE(std::string(1, char(c)));
        ASSERT_GE(start[c], 0);
        EXPECT_GE(width[c], 5);
        if (c < 126) {
            EXPECT_LT(start[c] + width[c] - 1, start[c + 1] + 1);  // ends before the next ink
        }
    }
    EXPECT_EQ(start[' '], -1);
    // At scale 1 a letter is as tall as the strip and about as wide as it is in DejaVu.
    EXPECT_GT(width['W'], width['i'] * 2);
}

struct ClickArea {
    const char* picture;
    int x0, y0, x1, y1;  // exclusive bounds, window pixels
};

TEST(GeneratedAssets, MenuButtonsCoverTheirClickAreas) {
    const ClickArea areas[] = {
        {"menus/main_menu.png", 50, 150, 150, 215},   {"menus/main_menu.png", 50, 250, 150, 315},
        {"menus/main_menu.png", 50, 350, 150, 415},   {"menus/options_menu.png", 200, 10, 270, 50},
        {"menus/options_menu.png", 50, 100, 150, 150}, {"menus/options_menu.png", 350, 150, 450, 200},
        {"menus/options_menu.png", 250, 250, 350, 300}, {"menus/options_menu.png", 350, 400, 450, 450},
    };
    for (const ClickArea& a : areas) {
        SCOPED_TRACE(std::string(a.picture) + " at " + std::to_string(a.x0) + "," + std::to_string(a.y0));
        Picture p = loadPicture(a.picture);
        ASSERT_GE(p.width, 800);
        ASSERT_GE(p.height, 600);
        // The middle of every area is opaque button; just outside the main
        // menu's buttons there is nothing clickable-looking.
        int cx = (a.x0 + a.x1) / 2, cy = (a.y0 + a.y1) / 2;
        EXPECT_EQ(p.alphaAt(cx, a.y0 + 10), 255);
        EXPECT_EQ(p.alphaAt(a.x0 + 10, cy), 255);
        EXPECT_EQ(p.alphaAt(a.x1 - 10, cy), 255);
    }
    Picture main = loadPicture("menus/main_menu.png");
    EXPECT_EQ(main.alphaAt(100, 235), 0);  // between two buttons
    EXPECT_EQ(main.alphaAt(400, 130), 0);  // where the engine writes its lines
}

TEST(GeneratedAssets, PointerTipIsTheTopLeftPixel) {
    Picture p = loadPicture("menus/menu_mouse.png");
    ASSERT_TRUE(p.alpha);
    EXPECT_EQ(p.alphaAt(0, 0), 255);
    EXPECT_EQ(p.alphaAt(p.width - 1, 0), 0);
    EXPECT_EQ(p.alphaAt(0, p.height - 1), 0);
    EXPECT_EQ(p.alphaAt(4, 12), 255);  // inside the arrow
}

}  // namespace
