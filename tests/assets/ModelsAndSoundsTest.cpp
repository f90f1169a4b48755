// The player's frames and sounds as the engine reads them: OBJ lines of the
// supported forms with every index in range and faces wound outward, one
// material library with its skin picture, and playable PCM WAV files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "AssetTestSupport.h"
#include "TestSupport.h"

namespace {

// Also holds texture coordinates, with z left at 0.
struct Vec {
    double x, y, z;
};

struct Obj {
    std::vector<Vec> v, vt, vn;
    std::vector<std::vector<int>> faces;  // v, vt, vn per corner, flattened
    std::string mtllib;
    // Counts usemtl lines; the material names themselves are not kept.
    int usemtl = 0;
};

// Reads a model line by line and picks the parser by the first token; indices stay 1-based as in
// the file, and lines with other tokens (comments, groups, smoothing) are skipped.
Obj readObj(const std::string& name) {
    Obj obj;
    std::istringstream in(testsupport::readFile(gamePath(name)));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string token;
        s >> token;
        Vec p{0, 0, 0};
        if (token == "v") {
            s >> p.x >> p.y >> p.z;
            obj.v.push_back(p);
        } else if (token == "vt") {
            s >> p.x >> p.y;
            obj.vt.push_back(p);
        } else if (token == "vn") {
            s >> p.x >> p.y >> p.z;
            obj.vn.push_back(p);
        } else if (token == "f") {
            std::vector<int> face;
            std::string corner;
            while (s >> corner) {
                int a = 0, b = 0, c = 0;
                // A corner such as "1//3" converts only one number and fails here; the values it
                // leaves at 0 are then rejected by the range checks of the test.
                EXPECT_EQ(std::sscanf(corner.c_str(), "%d/%d/%d", &a, &b, &c), 3) << corner;
                face.insert(face.end(), {a, b, c});
            }
            obj.faces.push_back(face);
        } else if (token == "mtllib") {
            s >> obj.mtllib;
        } else if (token == "usemtl") {
            ++obj.usemtl;
        } else if (!token.empty() && token[0] == 'v') {
            ADD_FAILURE() << "the loader stops on the token " << token;
        }
    }
    return obj;
}

Vec sub(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

TEST(PlayerModel, FramesAreCompleteFiguresOfTheRightSize) {
    for (int frame = 1; frame <= 5; ++frame) {
        SCOPED_TRACE(frame);
        Obj obj = readObj("obj_player/player_frame" + std::to_string(frame) + ".obj");
        ASSERT_GE(obj.faces.size(), 36u);  // six boxes at least
        EXPECT_EQ(obj.mtllib, "player.mtl");
        EXPECT_GE(obj.usemtl, 1);
        // The extreme starting bounds let the first vertex set lo and hi; with no vertices they
        // stay there and the NEAR checks fail.
        Vec lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9}, centroid{0, 0, 0};
        for (const Vec& p : obj.v) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            // Adding each coordinate divided by the count leaves the mean of all vertices.
            centroid = {centroid.x + p.x / obj.v.size(), centroid.y + p.y / obj.v.size(),
                        centroid.z + p.z / obj.v.size()};
        }
        // Feet on y = 0, about 10 world units tall at the player's scale 0.3.
        EXPECT_NEAR(lo.y, 0.0, 1.0);
        // For example, a top at y = 33.3 in the file gives 33.3 * 0.3 = 10 world units.
        EXPECT_NEAR(hi.y * 0.3, 10.0, 1.5);
        EXPECT_NEAR(centroid.x, 0.0, 1.0);
        EXPECT_NEAR(centroid.z, 0.0, 2.0);
        for (const auto& f : obj.faces) {
            ASSERT_GE(f.size(), 9u);
            // Each corner takes three entries: vertex, texture and normal index.
            for (size_t i = 0; i < f.size(); i += 3) {
                ASSERT_TRUE(f[i] >= 1 && f[i] <= int(obj.v.size()));
                ASSERT_TRUE(f[i + 1] >= 1 && f[i + 1] <= int(obj.vt.size()));
                ASSERT_TRUE(f[i + 2] >= 1 && f[i + 2] <= int(obj.vn.size()));
                // OBJ indices start at 1, so one is taken off before indexing.
                const Vec& t = obj.vt[f[i + 1] - 1];
                EXPECT_TRUE(t.x >= 0 && t.x <= 1 && t.y >= 0 && t.y <= 1);
            }
            // Counter-clockwise seen from outside: the winding agrees with the
            // normal, or culling would show the figure inside out.
            Vec a = obj.v[f[0] - 1], b = obj.v[f[3] - 1], c = obj.v[f[6] - 1];
            // Uses the first three corners and the first corner's normal: a = (0,0,0), b =
            // (1,0,0), c = (0,1,0) gives the cross product (0,0,1), so that normal needs a
            // positive z.
            EXPECT_GT(dot(cross(sub(b, a), sub(c, a)), obj.vn[f[2] - 1]), 0.0);
        }
    }
}

TEST(PlayerModel, WalkFramesDifferAndTheMaterialNamesItsSkin) {
    Obj standing = readObj("obj_player/player_frame1.obj");
    Obj stride = readObj("obj_player/player_frame2.obj");
    Obj flying = readObj("obj_player/player_frame4.obj");
    // Equal counts let index i name the same vertex in both frames.
    ASSERT_EQ(standing.v.size(), stride.v.size());
    double moved = 0;
    for (size_t i = 0; i < standing.v.size(); ++i) {
        Vec d = sub(standing.v[i], stride.v[i]);
        // Keeps the largest move of any single vertex between the two frames.
        moved = std::max(moved, std::sqrt(dot(d, d)));
    }
    EXPECT_GT(moved, 3.0);
    // Flying spreads the arms: the figure gets much wider.
    double standingWidth = 0, flyingWidth = 0;
    // The half-width of a figure is taken as its largest |x|.
    for (const Vec& p : standing.v) standingWidth = std::max(standingWidth, std::fabs(p.x));
    for (const Vec& p : flying.v) flyingWidth = std::max(flyingWidth, std::fabs(p.x));
    EXPECT_GT(flyingWidth, standingWidth + 4);

    std::string mtl = testsupport::readFile(gamePath("obj_player/player.mtl"));
    EXPECT_NE(mtl.find("newmtl skin\n"), std::string::npos);
    // The reader takes the name after one space and drops the line's last character.
    EXPECT_NE(mtl.find("map_Kd player_skin.png\n"), std::string::npos);
    // The final line also ends in a newline, so dropping its last character removes the newline
    // rather than a letter of the name.
    EXPECT_EQ(mtl.back(), '\n');
    // A carriage return would stay in the name, since only one character is dropped.
    EXPECT_EQ(mtl.find('\r'), std::string::npos);
    Picture skin = loadPicture("obj_player/player_skin.png");
    EXPECT_EQ(skin.width, 128);
    EXPECT_EQ(skin.height, 128);
}

// Little-endian read; the uint8_t casts keep a char above 127 from sign-extending into the upper
// bits. Bytes 0x22 0x56 0x00 0x00 give 22050.
uint32_t le32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
int le16(const std::string& b, size_t at) { return int(uint8_t(b[at])) | int(uint8_t(b[at + 1])) << 8; }

TEST(Sounds, AreMonoSixteenBitPcmOfTheExpectedLength) {
    const struct {
        const char* name;
        double seconds;
    } sounds[] = {{"sound/walk.wav", 0.15}, {"sound/jump.wav", 0.3}};
    for (const auto& s : sounds) {
        SCOPED_TRACE(s.name);
        std::string b = testsupport::readFile(gamePath(s.name));
        // 44 bytes is the plain RIFF header with one fmt chunk and the data chunk header, which
        // the offsets below assume.
        ASSERT_GE(b.size(), 44u);
        EXPECT_EQ(b.substr(0, 4), "RIFF");
        // The RIFF size counts everything after the "RIFF" tag and the size field itself.
        EXPECT_EQ(le32(b, 4), b.size() - 8);
        EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(le16(b, 20), 1);  // PCM
        EXPECT_EQ(le16(b, 22), 1);  // mono
        EXPECT_EQ(le32(b, 24), 22050u);
        EXPECT_EQ(le16(b, 34), 16);
        EXPECT_EQ(b.substr(36, 4), "data");
        uint32_t bytes = le32(b, 40);
        // The data chunk must fill the rest of the file, so no other chunk may follow it.
        EXPECT_EQ(bytes, b.size() - 44);
        // Two bytes per mono sample: 0.15 s at 22050 Hz is about 3307 samples, or 6615 bytes.
        EXPECT_NEAR(bytes / 2 / 22050.0, s.seconds, 0.02);
        // Audible but not clipped, and silent at the very end (no click).
        int peak = 0;
        // The int16_t cast reads each pair as a signed sample; -32768 gives 32768, which the check
        // below also rejects as clipped.
        for (size_t i = 44; i + 1 < b.size(); i += 2) peak = std::max(peak, std::abs(int16_t(le16(b, i))));
        EXPECT_GT(peak, 8000);
        EXPECT_LT(peak, 32767);
        // The last sample has to be near zero.
        EXPECT_LT(std::abs(int16_t(le16(b, b.size() - 2))), 500);
    }
}

TEST(WaterAndTerrain, PicturesHaveTheirTransparencyAndHeights) {
    Picture water = loadPicture("water.png"), sub = loadPicture("water_sub.png");
    ASSERT_TRUE(water.alpha && sub.alpha);
    EXPECT_NEAR(water.alphaAt(10, 10), 180, 30);
    EXPECT_LT(sub.alphaAt(10, 10), 200);
    EXPECT_GT(water.at(10, 10)[2], water.at(10, 10)[0]);  // blue
    Picture map = loadPicture("world_heightmap.png");
    ASSERT_EQ(map.width, 256);
    ASSERT_EQ(map.height, 256);
    EXPECT_TRUE(map.colour);  // the loader reads RGB, not grey PNGs
    int lowest = 255, highest = 0, notGrey = 0, steep = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const unsigned char* p = map.at(x, y);
            // A grey pixel has three equal channels; any other counts here.
            notGrey += p[0] != p[1] || p[1] != p[2];
            lowest = std::min(lowest, int(p[0]));
            highest = std::max(highest, int(p[0]));
            // Only steps along rows between horizontal neighbours are counted, and a step of more
            // than 12 levels counts as steep.
            if (x > 0) steep += std::abs(p[0] - map.at(x - 1, y)[0]) > 12;  // gentle slopes only
        }
    EXPECT_EQ(notGrey, 0);
    EXPECT_EQ(steep, 0);
    EXPECT_GT(highest - lowest, 80);
}

}  // namespace
