// placePart in the real program: a part saved beside the starter world is
// built turned, its cube types found by their textures; a part whose
// textures the world lacks, a damaged part and a missing one build nothing,
// each with its console line; and what was built comes back with the saved
// game after a restart.
#include "TestSupport.h"
#include "world/PartFile.h"
#include "world/IndexedWorld.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace testsupport;

namespace {

// The cubes the turned shape fills, read back in one line.
const char* kReadBack =
    "getCube(100, 50, 100) .. ' ' .. getCube(100, 50, 101) .. ' ' .. getCube(100, 50, 102) .. "
    "' ' .. getCube(101, 50, 102) .. ' ' .. getCube(100, 51, 102) .. ' ' .. "
    "getCube(101, 50, 100)";

void writePart(const std::string& path, const Part& part) {
    const std::vector<unsigned char> bytes = partfile::encode(part);
    writeFile(path, std::string(bytes.begin(), bytes.end()));
}

}  // namespace

TEST(PlacePartGame, APartIsBuiltTurnedAndKeptByTheSavedGame) {
    GameFolder dir;
    // The starter world's types 2 and 11, by their textures.
    PartType a, b;
    {
        IndexedWorld world(10.f, 32);
        world.loadWorldFrom(dir.file("world.dat"));
        ASSERT_GT(world.getNbCubeType(), 11);
        a.faces = world.getCubeType(2)->textureFaceName;
        b.faces = world.getCubeType(11)->textureFaceName;
    }
    // An L with a tower: 3 x 2 x 2 cubes, asymmetric.
    Part shape;
    shape.types = {a, b};
    shape.block = CubeBlock(Int3(3, 2, 2));
    shape.block.set(Int3(0, 0, 0), 0);
    shape.block.set(Int3(1, 0, 0), 0);
    shape.block.set(Int3(2, 0, 0), 1);
    shape.block.set(Int3(0, 0, 1), 0);
    shape.block.set(Int3(0, 1, 0), 1);
    Part alien = shape;
    alien.types[1].faces[3] = "no-such-texture.png";
    ASSERT_EQ(mkdir(dir.file("parts").c_str(), 0755), 0);
    writePart(dir.file("parts/shape.part"), shape);
    writePart(dir.file("parts/alien.part"), alien);
    writeFile(dir.file("parts/bad.part"), "not a part");

    const std::string build = starterWorldCallbacks() + R"(
frame = 0
function lua_loop()
  frame = frame + 1
  clearBackground() draw3DWorld() draw2DWorld()
  if frame == 1 then
    print("placed " .. placePart("shape", 100, 50, 100, 1) .. placePart("alien", 0, 60, 0, 0) ..
          placePart("bad", 0, 60, 0, 0) .. placePart("missing", 0, 60, 0, 0) ..
          " alien " .. getCube(0, 60, 0))
    print("cubes " .. )" + std::string(kReadBack) + R"()
    saveGame("p.sav")
  end
  if frame == 3 then quitGame() end
end
)";
    const RunResult first = runGameScript(dir.path(), build);
    ASSERT_EQ(first.exitStatus, 0) << first.out << first.err;
    // The turned shape: +x went to -z, the tower with it.
    EXPECT_EQ(printed(first.out), "placed 1000 alien -1 | cubes 11 2 2 2 11 -1") << first.out;
    for (const char* line :
         {"placePart(\"alien\"): not placed: the world has no cube type of the textures",
          "placePart(\"bad\"): not placed: parts/bad.part is damaged: it is not a part file",
          "placePart(\"missing\"): not placed: parts/missing.part cannot be read"})
        EXPECT_NE(first.out.find(line), std::string::npos) << line << "\n" << first.out;

    const RunResult second = runGameScript(dir.path(), starterWorldCallbacks() + R"(
frame = 0
function lua_loop()
  frame = frame + 1
  clearBackground() draw3DWorld() draw2DWorld()
  if frame == 1 then
    print("fresh " .. getCube(100, 50, 100))
    loadGame("p.sav")
  end
  if frame == 3 then
    print("loaded " .. )" + std::string(kReadBack) + R"()
    quitGame()
  end
end
)");
    ASSERT_EQ(second.exitStatus, 0) << second.out << second.err;
    EXPECT_EQ(printed(second.out), "fresh -1 | loaded 11 2 2 2 11 -1") << second.out;
}
