// The selection tools in the real program, played from replays: a small
// house is built with walls, a door cut out, a roof and a marker cube; it
// is copied, turned, mirrored, pasted and stacked, and saved as a part.
// Loaded into a new world whose type list differs, the part pastes with
// the same textures. Every cube of the results is compared with the house
// the keys should have built. Pictures of the stacked copies, the name
// panel and the pasted part are kept under the build folder
// (test-artefacts/).
#include "ReplayScript.h"
#include "TestSupport.h"
#include "world/CubeBlock.h"
#include "worldgen/WorldBlocks.h"
#include "world/IndexedWorld.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

// The textures of a block's cells in a world ("" for none).
std::vector<std::string> textures(const CubeBlock& block, IndexedWorld& world) {
    std::vector<std::string> names;
    for (int32_t t : block.cells)
        names.push_back(t < 0 ? "" : world.getCubeType(t)->textureFaceName[0]);
    return names;
}

// The house the first replay builds (in the demo game, above its hills),
// in world type indices: walls of type
// 0 around 4 x 3 x 4 cubes with a door two high at x = 1 of the front
// (z = 0), a roof of type 1 above, and the wall cube (3, 0, 1) of type 2.
CubeBlock expectedHouse() {
    CubeBlock h(Int3(4, 4, 4));
    for (int z = 0; z < 4; ++z)
        for (int x = 0; x < 4; ++x) {
            h.set(Int3(x, 3, z), 1);
            if (x == 0 || x == 3 || z == 0 || z == 3)
                for (int y = 0; y < 3; ++y) h.set(Int3(x, y, z), 0);
        }
    h.set(Int3(1, 0, 0), CubeBlock::NONE);
    h.set(Int3(1, 1, 0), CubeBlock::NONE);
    h.set(Int3(3, 0, 1), 2);
    return h;
}

}  // namespace

TEST(EditorPartsReplay, AHouseIsCopiedTurnedMirroredStackedAndPastedIntoANewWorld) {
    // In the first view quadrant Left is x + 1, Up is z + 1, Prior is y + 1;
    // F2 with Prior jumps half a region (8 cubes here).
    ReplayScript build;
    build.keys("a").down("F2").keys("Prior Prior Prior Prior Prior Prior Prior Prior").up("F2");
    // (0, 64, 0), above the demo's hills
    build.keys("b Left Left Left Up Up Up Prior Prior n ctrl+w");      // walls to (3, 42, 3)
    build.keys("Right Right Down Down Down Next Next b Prior n BackSpace");  // the door
    build.down("F3").keys("Prior").up("F3");                           // cube type 1
    build.keys("Right Prior Prior space Left Left Left Left Up Up Up Up Prior space");  // roof
    build.down("F3").keys("Prior").up("F3");                           // cube type 2
    build.keys("Right Down Down Down Next Next Next Next b n ctrl+e");  // marker at (3, 64, 1)
    build.keys("Right Right Right Down b Left Left Left Up Up Up Prior Prior Prior n");
    build.keys("ctrl+c ctrl+r ctrl+f");                               // copy, turn, mirror
    build.keys("Left Left Left Left Left Left Left Down Down Down Next Next Next ctrl+v");
    build.keys("b Left Left Left Up Up Up Prior Prior Prior n");       // the pasted copy
    build.down("2").keys("ctrl+t").up("2");                            // two more, along z
    build.wheel(400, 300, 6, false).wait(30).keys("F12");              // zoomed out, a picture
    build.keys("ctrl+s h o u s e").wait(4).keys("F12 Return s");      // the name panel too
    GameFolder first(GameFolder::demo);
    const RunResult built = build.play(first.path());
    ASSERT_EQ(built.exitStatus, 0) << built.err;
    ASSERT_NE(built.out.find("Part saved to parts/house.part"), std::string::npos) << built.out;
    const std::string part = readFile(first.file("parts/house.part"));
    ASSERT_FALSE(part.empty());
    const std::vector<std::string> shots = screenshotsTaken(first.path());
    ASSERT_EQ(shots.size(), 2u) << built.out;
    keepPicture(shots[0], "editor-selection-stacked.png");
    keepPicture(shots[1], "editor-part-name-panel.png");

    CubeBlock turned;
    std::vector<std::string> turnedTextures;
    {
        IndexedWorld world(10.f, 16);
        world.loadWorldFrom(first.file("world.dat"));
        WorldBlocks blocks(world);
        const CubeBlock house = blocks.read(Int3(0, 64, 0), Int3(4, 4, 4));
        EXPECT_EQ(house.cells, expectedHouse().cells) << "the house the keys built";
        turned = expectedHouse().turned().mirrored(0);
        for (int copy = 0; copy < 3; ++copy)
            EXPECT_EQ(blocks.read(Int3(10, 64, 4 * copy), Int3(4, 4, 4)).cells, turned.cells)
                << "copy " << copy << ": turned, mirrored, stacked along z";
        EXPECT_EQ(blocks.read(Int3(10, 64, 12), Int3(4, 4, 4)).cubeCount(), 0)
            << "two copies stacked, no more";
        turnedTextures = textures(turned, world);
    }

    // A new world of the tests' starter game: the first world's type 2,
    // then its type 0, and no type 1.
    GameFolder second;
    std::vector<CubeFaceNames> kept;
    {
        IndexedWorld source(10.f, 16);
        source.loadWorldFrom(first.file("world.dat"));
        for (int t : {2, 0}) kept.push_back(source.getCubeType(t)->textureFaceName);
    }
    {
        IndexedWorld fresh(10.f, 16);
        for (const CubeFaceNames& names : kept) fresh.addCubeType(names, {true, true, true}, true);
        ASSERT_TRUE(fresh.saveWorldTo(second.file("world.dat")));
    }
    ASSERT_EQ(mkdir(second.file("parts").c_str(), 0755), 0);
    writeFile(second.file("parts/house.part"), part);
    ReplayScript paste;
    // The cursor to (5, 5, 5) first: a click turns the view to the
    // camera's quadrant. Ctrl+L lists the parts in a box at (100, 50): its
    // first item.
    paste.keys("a Left Left Left Left Left Up Up Up Up Up Prior Prior Prior Prior Prior ctrl+l");
    paste.click(120, 50 + 30 + 20).wait(2).keys("ctrl+v s");
    paste.wheel(400, 300, 6, false).wait(30).keys("F12");
    const RunResult pasted = paste.play(second.path());
    ASSERT_EQ(pasted.exitStatus, 0) << pasted.err;
    EXPECT_NE(pasted.out.find("Part house loaded into the clipboard"), std::string::npos)
        << pasted.out;
    const std::vector<std::string> pastedShots = screenshotsTaken(second.path());
    ASSERT_EQ(pastedShots.size(), 1u) << pasted.out;
    keepPicture(pastedShots[0], "editor-part-pasted.png");
    IndexedWorld world(10.f, 16);
    world.loadWorldFrom(second.file("world.dat"));
    ASSERT_EQ(world.getNbCubeType(), 3) << "the missing type added";
    const CubeBlock there = WorldBlocks(world).read(Int3(5, 5, 5), Int3(4, 4, 4));
    EXPECT_EQ(textures(there, world), turnedTextures) << "the same textures, cube by cube\n"
                                                      << pasted.out;
}
