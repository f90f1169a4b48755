// Blocks of cubes turned and mirrored: a table of operations on an
// asymmetric shape with the cells and object place each must give, and the
// greedy runs that cover a block's cubes each once with few boxes.
#include "world/CubeBlock.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Cells = std::map<std::tuple<int, int, int>, int>;

// An L of three types along x and z with a tower cube: no turn or mirror
// of it is the same as another, and a 3 x 2 x 2 box has no symmetry of the
// size either.
CubeBlock shape() {
    CubeBlock b(Int3(3, 2, 2));
    b.set(Int3(0, 0, 0), 0);
    b.set(Int3(1, 0, 0), 0);
    b.set(Int3(2, 0, 0), 1);
    b.set(Int3(0, 0, 1), 2);
    b.set(Int3(0, 1, 0), 3);
    b.objects.push_back(CubeBlock::Object{Vector3f(2.5f, 0.5f, 0.25f), 7});
    return b;
}

Cells filled(const CubeBlock& b) {
    Cells c;
    for (int z = 0; z < b.size().z(); ++z)
        for (int y = 0; y < b.size().y(); ++y)
            for (int x = 0; x < b.size().x(); ++x)
                if (b.at(Int3(x, y, z)) != CubeBlock::NONE) c[{x, y, z}] = b.at(Int3(x, y, z));
    return c;
}

}  // namespace

TEST(CubeBlockTest, TurnsAndMirrorsOfAnAsymmetricShape) {
    const struct {
        const char* what;
        std::function<CubeBlock(const CubeBlock&)> op;
        Int3 size;
        Cells cells;
        Vector3f object;
    } cases[] = {
        {"as it is", [](const CubeBlock& b) { return b; }, Int3(3, 2, 2),
         {{{0, 0, 0}, 0}, {{1, 0, 0}, 0}, {{2, 0, 0}, 1}, {{0, 0, 1}, 2}, {{0, 1, 0}, 3}},
         Vector3f(2.5f, 0.5f, 0.25f)},
        // +x goes to -z: the row along x now runs down z from its far end.
        {"a quarter turn", [](const CubeBlock& b) { return b.turned(); }, Int3(2, 2, 3),
         {{{0, 0, 2}, 0}, {{0, 0, 1}, 0}, {{0, 0, 0}, 1}, {{1, 0, 2}, 2}, {{0, 1, 2}, 3}},
         Vector3f(0.25f, 0.5f, 0.5f)},
        {"a half turn", [](const CubeBlock& b) { return b.turned(2); }, Int3(3, 2, 2),
         {{{2, 0, 1}, 0}, {{1, 0, 1}, 0}, {{0, 0, 1}, 1}, {{2, 0, 0}, 2}, {{2, 1, 1}, 3}},
         Vector3f(0.5f, 0.5f, 1.75f)},
        {"a quarter turn back", [](const CubeBlock& b) { return b.turned(-1); }, Int3(2, 2, 3),
         {{{1, 0, 0}, 0}, {{1, 0, 1}, 0}, {{1, 0, 2}, 1}, {{0, 0, 0}, 2}, {{1, 1, 0}, 3}},
         Vector3f(1.75f, 0.5f, 2.5f)},
        {"four quarter turns", [](const CubeBlock& b) { return b.turned().turned().turned().turned(); },
         Int3(3, 2, 2),
         {{{0, 0, 0}, 0}, {{1, 0, 0}, 0}, {{2, 0, 0}, 1}, {{0, 0, 1}, 2}, {{0, 1, 0}, 3}},
         Vector3f(2.5f, 0.5f, 0.25f)},
        {"mirrored along x", [](const CubeBlock& b) { return b.mirrored(0); }, Int3(3, 2, 2),
         {{{2, 0, 0}, 0}, {{1, 0, 0}, 0}, {{0, 0, 0}, 1}, {{2, 0, 1}, 2}, {{2, 1, 0}, 3}},
         Vector3f(0.5f, 0.5f, 0.25f)},
        {"mirrored along z", [](const CubeBlock& b) { return b.mirrored(2); }, Int3(3, 2, 2),
         {{{0, 0, 1}, 0}, {{1, 0, 1}, 0}, {{2, 0, 1}, 1}, {{0, 0, 0}, 2}, {{0, 1, 1}, 3}},
         Vector3f(2.5f, 0.5f, 1.75f)},
        {"mirrored along x and z: a half turn",
         [](const CubeBlock& b) { return b.mirrored(0).mirrored(2); }, Int3(3, 2, 2),
         {{{2, 0, 1}, 0}, {{1, 0, 1}, 0}, {{0, 0, 1}, 1}, {{2, 0, 0}, 2}, {{2, 1, 1}, 3}},
         Vector3f(0.5f, 0.5f, 1.75f)},
        {"mirrored twice along x", [](const CubeBlock& b) { return b.mirrored(0).mirrored(0); },
         Int3(3, 2, 2),
         {{{0, 0, 0}, 0}, {{1, 0, 0}, 0}, {{2, 0, 0}, 1}, {{0, 0, 1}, 2}, {{0, 1, 0}, 3}},
         Vector3f(2.5f, 0.5f, 0.25f)},
        {"a quarter turn, then mirrored along x",
         [](const CubeBlock& b) { return b.turned().mirrored(0); }, Int3(2, 2, 3),
         {{{1, 0, 2}, 0}, {{1, 0, 1}, 0}, {{1, 0, 0}, 1}, {{0, 0, 2}, 2}, {{1, 1, 2}, 3}},
         Vector3f(1.75f, 0.5f, 0.5f)},
    };
    const CubeBlock original = shape();
    for (const auto& c : cases) {
        const CubeBlock b = c.op(original);
        EXPECT_EQ(b.size(), c.size) << c.what;
        EXPECT_EQ(filled(b), c.cells) << c.what;
        ASSERT_EQ(b.objects.size(), 1u) << c.what;
        EXPECT_EQ(b.objects[0].id, 7) << c.what;
        for (int a = 0; a < 3; ++a)
            EXPECT_FLOAT_EQ(b.objects[0].offset[a], c.object[a]) << c.what << " axis " << a;
    }
}

TEST(CubeBlockTest, RunsCoverEveryCubeOnceWithItsType) {
    // A solid box is one run; a shape with holes and types is covered
    // exactly, never an empty cell.
    CubeBlock solid(Int3(5, 4, 6));
    for (int32_t& t : solid.cells) t = 2;
    ASSERT_EQ(blockRuns(solid).size(), 1u);
    EXPECT_EQ(blockRuns(solid)[0].size, Int3(5, 4, 6));

    CubeBlock house(Int3(6, 4, 5));
    for (int z = 0; z < 5; ++z)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                const bool wall = x == 0 || x == 5 || z == 0 || z == 4;
                if (y == 0) house.set(Int3(x, y, z), 0);        // floor
                else if (y == 3) house.set(Int3(x, y, z), 1);   // roof
                else if (wall && !(x == 2 && z == 0)) house.set(Int3(x, y, z), 2);  // door gap
            }
    const std::vector<CubeRun> runs = blockRuns(house);
    CubeBlock rebuilt(house.size());
    for (const CubeRun& r : runs)
        for (int z = 0; z < r.size.z(); ++z)
            for (int y = 0; y < r.size.y(); ++y)
                for (int x = 0; x < r.size.x(); ++x) {
                    const Int3 c = r.low + Int3(x, y, z);
                    EXPECT_EQ(rebuilt.at(c), CubeBlock::NONE) << "covered twice";
                    rebuilt.set(c, r.type);
                }
    EXPECT_EQ(rebuilt.cells, house.cells);
    // Floor, roof, and the walls around a door in a few runs.
    EXPECT_LE(runs.size(), 10u);
}

TEST(CubeBlockTest, SizesOutOfBoundsMakeAnEmptyBlock) {
    for (const Int3& s : {Int3(0, 4, 4), Int3(-1, 2, 2), Int3(4096, 4096, 8)}) {
        const CubeBlock b(s);
        EXPECT_TRUE(b.empty());
        EXPECT_TRUE(b.turned().empty());
        EXPECT_TRUE(blockRuns(b).empty());
    }
}
