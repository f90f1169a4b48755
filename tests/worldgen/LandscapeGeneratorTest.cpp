// Landscape generation: flat squares and ramps at the cursor, heightmap
// squares as few column boxes, random boxes settled on the ground, objects
// on top of it, and full worlds from the game's heightmap.
#include "GenerationTestWorld.h"

#include "ImageLoader.h"
#include "TestSupport.h"
#include "worldgen/GenerationSettings.h"
#include "worldgen/GroundScan.h"
#include "worldgen/Heightmap.h"
#include "worldgen/LandscapeGenerator.h"
#include "worldgen/StripDecomposition.h"

#include <cstdio>
#include <set>
#include <sstream>

using worldgentest::CubeBox;
using worldgentest::GenerationWorld;
using worldgentest::WorkingDirectory;
using worldgentest::noProgress;
using landscape::GenerationTypes;
using landscape::GroundBox;
using landscape::SquareGeneration;

namespace {

// The ground type 0 and the top type 1 match GROUND and TOP of GenerationWorld. 7 is the object id
// that the objects test finds on every placed object.
const GenerationTypes types{0, 1, 7};

// The heightmap file of the working folder, as the generation gets it
// (empty when the file is missing).
Heightmap workingFolderHeightmap() {
    Heightmap heightmap;
    std::string problem;
    // The status and the problem text are dropped, so a missing or damaged file just gives an
    // empty heightmap, as the missing-heightmap test passes to generateFullWorld.
    readHeightmap("world_heightmap.png", heightmap, problem);
    return heightmap;
}

// Restores the default generation settings when a test ends.
struct SettingsGuard {
    // generationSettings() is shared by all tests. Resetting it in a destructor restores the
    // defaults even when an ASSERT leaves the test early.
    ~SettingsGuard() { generationSettings() = GenerationSettings(); }
};

// Int3 values are compared through their printed form, the same text that the generators write in
// their log lines.
std::string text(const Int3& v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

class LandscapeGenerator : public GenerationWorld {};

TEST(VectorPrint, ComponentCountSizeAndComponents) {
    EXPECT_EQ(text(Int3(0, 5, -12)), "BasicVector<3,?(sizeof=4)> (0;5;-12;)");
}

TEST_F(LandscapeGenerator, FlatRegionIsOneLayerOfTheTopTypeCutAtRegionBorders) {
    testing::internal::CaptureStdout();
    // The 32 x 32 square is centred on the cursor, so x and z run from -16 to 16. With 32 cubes
    // per region, the borders at 0 cut the one-cube layer at y 5 into four 16 x 16 zones.
    landscape::generateOneRegion(*world, Int3(0, 5, 0), 0, types);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Generate random at BasicVector<3,?(sizeof=4)> (0;5;0;) (type 0)=\n");
    std::vector<CubeBox> expected = {
        {Int3(-16, 5, -16), Int3(0, 6, 0), TOP},
        {Int3(-16, 5, 0), Int3(0, 6, 16), TOP},
        {Int3(0, 5, -16), Int3(16, 6, 0), TOP},
        {Int3(0, 5, 0), Int3(16, 6, 16), TOP},
    };
    EXPECT_EQ(sortedZoneBoxes(), expected);
}

TEST_F(LandscapeGenerator, HillsidesAreRampsOfBarsOneCubeWiderThanTheSquare) {
    const struct {
        int hillside;
        CubeBox firstBar, lastBar;
    } cases[] = {
        {1, {Int3(-16, -11, -16), Int3(-15, -10, 17), TOP}, {Int3(15, 20, -16), Int3(16, 21, 17), TOP}},
        {2, {Int3(-16, 20, -16), Int3(-15, 21, 17), TOP}, {Int3(15, -11, -16), Int3(16, -10, 17), TOP}},
        {3, {Int3(-16, -11, -16), Int3(17, -10, -15), TOP}, {Int3(-16, 20, 15), Int3(17, 21, 16), TOP}},
        {4, {Int3(-16, 20, -16), Int3(17, 21, -15), TOP}, {Int3(-16, -11, 15), Int3(17, -10, 16), TOP}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hillside);
        // Each hillside gets a fresh world, so zones from the previous case do not add to the
        // volume.
        makeWorld(1.f, 32);
        testing::internal::CaptureStdout();
        landscape::generateOneRegion(*world, Int3(0, 5, 0), c.hillside, types);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Generate random at BasicVector<3,?(sizeof=4)> (0;5;0;) (type " +
                      std::to_string(c.hillside) + ")=\n");
        int64_t volume = 0;
        for (const CubeBox& b : zoneBoxes()) {
            EXPECT_EQ(b.type, TOP) << b;
            volume += int64_t(b.high.x() - b.low.x()) * (b.high.y() - b.low.y()) *
                      (b.high.z() - b.low.z());
        }
        // Each bar is one cube deep and 33 cubes long, one more than the square: hillside 1's
        // first bar spans z from -16 to 17.
        EXPECT_EQ(volume, 32 * 33) << "32 bars of 33 cubes";
        // The end bars trace the ramp. For hillside 1 the bar y climbs one cube per bar, from -11
        // at x -16 to 20 at x 15, and hillside 2 runs the same slope backwards; hillsides 3 and 4
        // do this along z.
        for (const CubeBox& bar : {c.firstBar, c.lastBar})
            for (int x = bar.low.x(); x < bar.high.x(); ++x)
                for (int z = bar.low.z(); z < bar.high.z(); ++z)
                    ASSERT_EQ(cubeTypeAt(x, bar.low.y(), z), TOP) << bar << " at " << x << "," << z;
    }
}

TEST_F(LandscapeGenerator, UniformHeightmapSquareIsOneColumnBox) {
    const struct {
        Int3 position;
        uint8_t height;
        std::vector<CubeBox> zones;  // empty: only count them
        size_t zoneCount;
    } cases[] = {
        {Int3(16, 0, 16), 5, {{Int3(0, 0, 0), Int3(32, 4, 32), GROUND}, {Int3(0, 4, 0), Int3(32, 5, 32), TOP}}, 2},
        {Int3(16, 0, 16), 1, {{Int3(0, 0, 0), Int3(32, 1, 32), TOP}}, 1},
        // Across four regions: a body and a top layer in each.
        {Int3(0, 0, 0), 5, {}, 8},
    };
    for (const auto& c : cases) {
        makeWorld(1.f, 32);
        // This is an 8 x 8 heightmap of one value, spread over a 32-cube square, so each cell
        // covers 4 x 4 cubes.
        std::vector<uint8_t> heights(8 * 8, c.height);
        SquareGeneration square;
        square.position = c.position;
        square.heights = heights.data();
        square.rangeGeneration = 32;
        square.types = types;
        square.sizeHeightmap = {8, 8};
        testing::internal::CaptureStdout();
        landscape::generateRegion(*world, square);
        // generateRegion prints one '=' per square; the full-world test expects 64 of them for 8 x
        // 8 squares.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "=");
        // With height 5, a GROUND body fills y 0 to 4 and a TOP layer fills 4 to 5; with height 1
        // there is only the top layer. The square at (16, 0, 16) lies inside the region from 0 to
        // 32, while the one at (0, 0, 0) spans four regions, giving two zones in each, 8 in all.
        EXPECT_EQ(zoneBoxes().size(), c.zoneCount) << text(c.position) << " h " << int(c.height);
        if (!c.zones.empty()) {
            EXPECT_EQ(sortedZoneBoxes(), c.zones);
        }
    }
}

// Equal heights merge along rows or along columns, and the direction with fewer strips is kept. In
// the "tie" case, rows {1, 1} and {1, 2} give three strips and columns {1, 1} and {1, 2} also give
// three, so rows win. In "vertical fewer", rows give four strips but columns give three. Each
// strip runs from y 0 up to its height.
TEST(StripDecomposition, FewerStripsWinAndTiesGoHorizontal) {
    const struct {
        const char* name;
        int width, height;
        std::vector<uint8_t> heights;  // row by row
        std::vector<std::pair<Int3, Int3>> strips;
    } cases[] = {
        {"tie", 2, 2, {1, 1, 1, 2},
         {{Int3(0, 0, 0), Int3(32, 1, 16)}, {Int3(0, 0, 16), Int3(16, 1, 32)},
          {Int3(16, 0, 16), Int3(32, 2, 32)}}},
        {"vertical fewer", 2, 2, {1, 2, 1, 3},
         {{Int3(0, 0, 0), Int3(16, 1, 32)}, {Int3(16, 0, 0), Int3(32, 2, 16)},
          {Int3(16, 0, 16), Int3(32, 3, 32)}}},
        {"horizontal fewer", 2, 2, {1, 2, 3, 3},
         {{Int3(0, 0, 0), Int3(16, 1, 16)}, {Int3(16, 0, 0), Int3(32, 2, 16)},
          {Int3(0, 0, 16), Int3(32, 3, 32)}}},
        {"uneven cells", 3, 1, {1, 2, 2},
         {{Int3(0, 0, 0), Int3(10, 1, 32)}, {Int3(10, 0, 0), Int3(32, 2, 32)}}},
    };
    for (const auto& c : cases) {
        SquareGeneration square;
        square.position = Int3(16, 0, 16);
        square.heights = c.heights.data();
        square.rangeGeneration = 32;
        square.sizeHeightmap = {c.width, c.height};
        std::vector<GroundBox> strips = landscape::heightmapStrips(square);
        ASSERT_EQ(strips.size(), c.strips.size()) << c.name;
        for (size_t i = 0; i < strips.size(); ++i) {
            EXPECT_EQ(text(strips[i].low), text(c.strips[i].first)) << c.name << " strip " << i;
            EXPECT_EQ(text(strips[i].high), text(c.strips[i].second)) << c.name << " strip " << i;
        }
    }
}

TEST_F(LandscapeGenerator, HeightmapSquareFollowsItsCellsWithATopLayer) {
    const int n = 4;
    const uint8_t heights[n * n] = {1, 3, 3, 6, 2, 2, 5, 6, 4, 1, 1, 6, 4, 4, 2, 1};
    SquareGeneration square;
    square.position = Int3(16, 0, 16);
    square.heights = heights;
    square.rangeGeneration = 32;
    square.types = types;
    square.sizeHeightmap = {n, n};
    testing::internal::CaptureStdout();
    landscape::generateRegion(*world, square);
    testing::internal::GetCapturedStdout();
    for (int x = 0; x < 32; ++x)
        for (int z = 0; z < 32; ++z) {
            // Each cell of the 4 x 4 map covers 8 x 8 cubes, so column (x, z) reads heights[(z /
            // 8) * 4 + x / 8]. For example, x 20 and z 3 read row 0, cell 2, which has height 3.
            int h = heights[(z / 8) * n + x / 8];
            // The highest cube of every column is TOP at h - 1, with nothing above it. Below a top
            // layer, when h > 1, the bottom cube is GROUND.
            ASSERT_EQ(cubeTypeAt(x, h - 1, z), TOP) << x << "," << z;
            ASSERT_EQ(cubeTypeAt(x, h, z), -1) << x << "," << z;
            if (h > 1) {
                ASSERT_EQ(cubeTypeAt(x, 0, z), GROUND) << x << "," << z;
            }
        }
    // Runs along the better direction, body and top apart: far fewer zones
    // than cells.
    EXPECT_LE(zoneBoxes().size(), size_t(2 * 12));
}

TEST(GroundScan, BoxesSettleOnTheFirstBoxTheyMeetAndStartOver) {
    const struct {
        const char* name;
        std::vector<Int3> beg, end;
        Int3 low, high;
        int settledLowY;
    } cases[] = {
        {"touching a column from its low x side", {Int3(0, 0, 0)}, {Int3(10, 5, 10)},
         Int3(-2, 0, 2), Int3(0, 1, 3), 5},
        {"a cube away from the column", {Int3(0, 0, 0)}, {Int3(10, 5, 10)},
         Int3(-3, 0, 2), Int3(-1, 1, 3), 0},
        {"touching from the high x side", {Int3(0, 0, 0)}, {Int3(10, 5, 10)},
         Int3(10, 0, 2), Int3(12, 1, 3), 0},
        {"already above", {Int3(0, 0, 0)}, {Int3(10, 5, 10)}, Int3(2, 7, 2), Int3(3, 9, 3), 7},
        {"lifted twice, scanning again from the first box",
         {Int3(0, 6, 0), Int3(0, 0, 0)}, {Int3(10, 9, 10), Int3(10, 6, 10)},
         Int3(2, 0, 2), Int3(3, 2, 3), 9},
    };
    for (const auto& c : cases) {
        Int3 low = c.low, high = c.high;
        // The last case is lifted twice. The box at y 0 to 2 misses the first column (y 6 to 9),
        // meets the second and rises to 6 to 8. A new scan from the first box then finds the
        // overlap and lifts it to 9.
        landscape::settleOnGround(c.beg, c.end, low, high);
        EXPECT_EQ(low.y(), c.settledLowY) << c.name;
        EXPECT_EQ(high.y() - low.y(), c.high.y() - c.low.y()) << c.name << ": height kept";
        // Only y moves; x, z and the box's height stay as they were.
        EXPECT_EQ(text(Int3(low.x(), 0, low.z())), text(Int3(c.low.x(), 0, c.low.z()))) << c.name;
    }
}

// (2, 2) lies inside both raised boxes, and the higher one ends at y 3. Points on the 0..4 box's
// edges, at x 0 or 4, and points outside it get only the ground's 1.
TEST(GroundScan, GroundHeightCountsBoxesStrictlyAroundThePoint) {
    const std::vector<Int3> beg = {Int3(-16, 0, -16), Int3(0, 1, 0), Int3(1, 1, 1)};
    const std::vector<Int3> end = {Int3(16, 1, 16), Int3(4, 3, 4), Int3(3, 2, 3)};
    const struct {
        int x, z, y;
    } cases[] = {{2, 2, 3}, {0, 2, 1}, {4, 2, 1}, {10, 10, 1}, {-16, -16, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(landscape::groundHeightAt(beg, end, c.x, c.z), c.y) << c.x << "," << c.z;
}

// Cases i 0 to 5 cover hillsides 0 to 4, with 0 run twice. The square spans 0 to 32 around cursor
// 16, and hillside bars reach one cube further, so every box must stay within 0 to 33 in x and z.
TEST_F(LandscapeGenerator, RandomBoxesStayInTheSquareWithoutOverlapping) {
    SettingsGuard guard;
    generationSettings().nbAdditionalRandomCubes = 250;
    for (int i = 0; i < 6; ++i) {
        makeWorld(1.f, 32);
        testing::internal::CaptureStdout();
        landscape::generateOneRegion(*world, Int3(16, 0, 16), i % 5, types);
        testing::internal::GetCapturedStdout();
        std::vector<CubeBox> boxes = zoneBoxes();
        // A flat square inside one region is 1 zone and a ramp is 32 bars, so more zones than that
        // means random boxes were added.
        EXPECT_GT(boxes.size(), size_t(i % 5 == 0 ? 1 : 32)) << "some random boxes";
        for (size_t a = 0; a < boxes.size(); ++a) {
            const CubeBox& b = boxes[a];
            EXPECT_TRUE(b.low.x() >= 0 && b.high.x() <= 33 && b.low.z() >= 0 && b.high.z() <= 33)
                << b;
            for (size_t o = a + 1; o < boxes.size(); ++o) {
                const CubeBox& c = boxes[o];
                // The intervals are open, so boxes that only share a face do not count as
                // overlapping.
                bool overlap = b.low.x() < c.high.x() && c.low.x() < b.high.x() &&
                               b.low.y() < c.high.y() && c.low.y() < b.high.y() &&
                               b.low.z() < c.high.z() && c.low.z() < b.high.z();
                ASSERT_FALSE(overlap) << "hillside " << i % 5 << ": " << b << " and " << c;
            }
        }
    }
}

TEST_F(LandscapeGenerator, ObjectsStandOnTheGroundAndAreFewerThanTheSetting) {
    SettingsGuard guard;
    generationSettings().nbAdditionalCustomObjects = 5;
    makeWorld(10.f, 32);
    std::set<size_t> counts;
    // These are 40 cursors on an 8 x 5 grid, 32 cubes apart, so each square lands on fresh ground.
    // Collecting the per-square counts shows that the setting of 5 is a bound that is never
    // reached, not a fixed number.
    for (int s = 0; s < 40; ++s) {
        const Int3 cursor(32 * (s % 8) + 16, 3, 32 * (s / 8) + 16);
        size_t before = objectCount();
        testing::internal::CaptureStdout();
        landscape::generateOneRegion(*world, cursor, 0, types);
        testing::internal::GetCapturedStdout();
        counts.insert(objectCount() - before);
    }
    EXPECT_LE(*counts.rbegin(), size_t(4));
    EXPECT_GT(counts.size(), size_t(2)) << "the number varies from square to square";
    for (const WorldRegion* r : worldIndexator->tableRegions)
        for (const CustomObject& o : r->customObjects) {
            EXPECT_EQ(o.id, 7);
            EXPECT_EQ(o.position.y(), 40.f) << "on the flat layer from 3 to 4, times 10";
            // x is a multiple of the 10-unit cube, so objects sit on cube boundaries.
            EXPECT_EQ(std::fmod(o.position.x(), 10.f), 0.f);
        }
}

TEST_F(LandscapeGenerator, MissingHeightmapChangesNothing) {
    testsupport::TempDir dir;
    // The empty temp folder has no world_heightmap.png, so the heightmap is empty. The generation
    // then returns false after printing only its opening line.
    WorkingDirectory in(dir.path());
    testing::internal::CaptureStdout();
    EXPECT_FALSE(landscape::generateFullWorld(*world, Int3(0, 0, 0), 8, types,
                                              workingFolderHeightmap(), noProgress));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Generate random full world ...\n");
    EXPECT_TRUE(zoneBoxes().empty());
}

TEST_F(LandscapeGenerator, FullWorldFollowsTheHeightmapAroundTheCursor) {
    WorkingDirectory in(testsupport::gameDir());
    testing::internal::CaptureStdout();
    // A range of 8 around (0, 0, 0) gives 8 x 8 squares of 32 cubes, spanning -128 to 128 in x and
    // z.
    ASSERT_TRUE(landscape::generateFullWorld(*world, Int3(0, 0, 0), 8, types,
                                             workingFolderHeightmap(), noProgress));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Generate random full world ...\n" + std::string(64, '=') +
                  "... Generate random full world done.\n");
    for (const CubeBox& b : zoneBoxes())
        ASSERT_TRUE(b.low.x() >= -128 && b.high.x() <= 128 && b.low.z() >= -128 &&
                    b.high.z() <= 128 && b.low.y() >= 0 && b.high.y() >= 1 && b.high.y() <= 52)
            << b;

    // Default settings: cells of 2 cubes, so cube column (x, z) samples
    // image pixel (x + 128, z + 128) rounded down to even, height red * 2 / 10 + 1.
    FILE* fp = std::fopen("world_heightmap.png", "rb");
    ASSERT_NE(fp, nullptr);
    int32_t w = 0, h = 0;
    bool alpha = false;
    PixelBuffer pixels = read_png_file(fp, w, h, alpha, false);
    std::fclose(fp);
    ASSERT_EQ(w, 256);
    const int bpp = alpha ? 4 : 3;
    std::set<int> seen;
    for (int px = 0; px < 256; px += 38)
        for (int py = 0; py < 256; py += 34) {
            // Clearing the low bit snaps an odd pixel to the even one on its left, matching cells
            // 2 cubes wide.
            int ix = px & ~1, iy = py & ~1;
            // Red is the first sample of each pixel. For example, red 100 gives a column 100 * 2 /
            // 10 + 1 = 21 cubes high.
            int height = pixels[(size_t(iy) * 256 + size_t(ix)) * size_t(bpp)] * 2 / 10 + 1;
            seen.insert(height);
            int x = px - 128, z = py - 128;
            ASSERT_EQ(cubeTypeAt(x, height - 1, z), TOP) << x << "," << z << " height " << height;
            ASSERT_EQ(cubeTypeAt(x, height, z), -1) << x << "," << z << " height " << height;
        }
    // The loops sample 7 x 8 = 56 columns; more than five distinct heights shows the ground is not
    // flat.
    EXPECT_GT(seen.size(), size_t(5)) << "hills and a valley";
}
