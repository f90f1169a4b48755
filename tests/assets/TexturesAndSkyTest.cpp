// Cube face textures and the sky cube: textures must wrap without a visible
// edge and have darker shadowed copies; sky faces must meet without seams
// when laid on the cube the way the engine draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "AssetTestSupport.h"

namespace {

const char* const kCubeTextures[] = {
    "grass_top.png", "grass_side.png", "dirt.png",   "stone.png",      "cobblestone.png",
    "sand.png",      "wood_bark.png",  "wood_rings.png", "planks.png", "brick.png",
    "snow.png",      "leaves.png",     "water_edge.png", "roof_tiles.png", "glass.png",
};

double pixelDifference(const unsigned char* a, const unsigned char* b) {
    return (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2])) / 3.0;
}

TEST(CubeTextures, TileAndHaveDarkerShadowedCopies) {
    for (const char* name : kCubeTextures) {
        SCOPED_TRACE(name);
        Picture normal = loadPicture(std::string("cube_textures/") + name);
        Picture shadowed = loadPicture(std::string("cube_shadowed_textures/") + name);
        ASSERT_EQ(normal.width, 64);
        ASSERT_EQ(normal.height, 64);
        ASSERT_EQ(shadowed.width, 64);
        // Wrapping: the step from the last column to the first is no bigger
        // than the steps between neighbouring columns inside the picture
        // (plank joints and brick mortar make some of those large too).
        double edge = 0, worstInner = 0;
        for (int y = 0; y < 64; ++y) edge += pixelDifference(normal.at(63, y), normal.at(0, y)) / 64;
        for (int x = 0; x < 63; ++x) {
            double step = 0;
            for (int y = 0; y < 64; ++y) step += pixelDifference(normal.at(x, y), normal.at(x + 1, y)) / 64;
            worstInner = std::max(worstInner, step);
        }
        EXPECT_LE(edge, worstInner * 1.2 + 2) << "edge step " << edge << ", worst inner step " << worstInner;
        double ratio = shadowed.meanBrightness() / normal.meanBrightness();
        EXPECT_GT(ratio, 0.4);
        EXPECT_LT(ratio, 0.7);
    }
}

TEST(CubeTextures, CutOutsHaveTransparentPixels) {
    Picture leaves = loadPicture("cube_textures/leaves.png");
    Picture glass = loadPicture("cube_textures/glass.png");
    int holes = 0, seeThrough = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            holes += leaves.alphaAt(x, y) == 0;
            seeThrough += glass.alphaAt(x, y) < 128;
        }
    EXPECT_GT(holes, 64 * 64 / 20);
    EXPECT_LT(holes, 64 * 64 / 2);
    EXPECT_GT(seeThrough, 64 * 64 / 2);
}

// Direction of texture point (u, v) of each sky face as the engine lays the
// pictures on the inverted box, with a = 1 - 2u, b = 1 - 2v.
struct Dir {
    double x, y, z;
};
const char* const kSkyFaces[6] = {"bottom", "top", "left", "right", "front", "back"};

Dir skyDirection(int face, double u, double v) {
    double a = 1 - 2 * u, b = 1 - 2 * v;
    switch (face) {
        case 0: return {a, -1, b};
        case 1: return {a, 1, b};
        case 2: return {-a, b, -1};
        case 3: return {a, b, 1};
        case 4: return {1, b, -a};
        default: return {-1, b, a};
    }
}

// The face a direction points at and its texture point (the inverse).
void skyFacePoint(Dir d, int* face, double* u, double* v) {
    double ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z), a, b;
    if (ay >= ax && ay >= az) {
        *face = d.y < 0 ? 0 : 1;
        a = d.x / ay;
        b = d.z / ay;
    } else if (az >= ax) {
        *face = d.z < 0 ? 2 : 3;
        a = (d.z < 0 ? -d.x : d.x) / az;
        b = d.y / az;
    } else {
        *face = d.x > 0 ? 4 : 5;
        a = (d.x > 0 ? -d.z : d.z) / ax;
        b = d.y / ax;
    }
    *u = (1 - a) / 2;
    *v = (1 - b) / 2;
}

TEST(Skybox, FacesMeetWithoutSeams) {
    std::vector<Picture> faces;
    for (const char* name : kSkyFaces) faces.push_back(loadPicture(std::string("skybox/") + name + ".png"));
    int size = faces[0].width;
    for (const Picture& p : faces) ASSERT_TRUE(p.width == size && p.height == size && size >= 256);

    double worst = 0;
    for (int f = 0; f < 6; ++f) {
        for (int i = 0; i < size; i += 4) {
            // Edge pixel of this face and the point just across the edge.
            int edgePixels[4][2] = {{i, 0}, {i, size - 1}, {0, i}, {size - 1, i}};
            for (auto& e : edgePixels) {
                double u = (e[0] + 0.5) / size, v = (e[1] + 0.5) / size;
                double ou = e[0] == 0 ? -0.5 / size : (e[0] == size - 1 ? 1 + 0.5 / size : u);
                double ov = e[1] == 0 ? -0.5 / size : (e[1] == size - 1 ? 1 + 0.5 / size : v);
                int g;
                double gu, gv;
                skyFacePoint(skyDirection(f, ou, ov), &g, &gu, &gv);
                ASSERT_NE(g, f);
                int gx = std::min(size - 1, int(gu * size)), gy = std::min(size - 1, int(gv * size));
                worst = std::max(worst, pixelDifference(faces[f].at(e[0], e[1]), faces[g].at(gx, gy)));
            }
        }
    }
    EXPECT_LT(worst, 24.0);
}

TEST(Skybox, SkyAboveGroundBelow) {
    Picture top = loadPicture("skybox/top.png"), bottom = loadPicture("skybox/bottom.png");
    Picture front = loadPicture("skybox/front.png");
    const unsigned char* zenith = top.at(top.width / 2, top.height / 2);
    EXPECT_GT(zenith[2], zenith[0] + 60);  // deep blue overhead
    const unsigned char* below = bottom.at(bottom.width / 2, bottom.height / 2);
    EXPECT_GT(below[1], below[2]);  // green-grey ground
    // On a side face the first row is the sky and the last row the ground.
    EXPECT_GT(front.at(10, 0)[2], front.at(10, front.height - 1)[2] + 40);
}

}  // namespace
