// The cube type list without a window: indices, the console line of a new
// type, the world file record and removal.
#include "WorldTestSupport.h"

#include "world/WorldFileWriter.h"

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

TEST(CubeTypeList, IndicesAreGivenInOrderAndOnlyTheLastTypeCanGo) {
    CubeTypeManager list;
    // This removal runs before anything is added. The first add must still get index 0, which
    // shows the removal left nothing behind.
    list.removeLastCubeType();  // nothing on an empty list
    // Stdout is captured around both adds so each one's console line can be compared exactly. The
    // line names only the first (top) texture.
    CaptureStdout();
    const int first = list.addCubeType({"grass_top.png", "dirt.png", "grass_side.png",
                                        "grass_side.png", "stone.png", "stone.png"},
                                       {false, true, false}, true);
    const int second = list.addCubeType(worldtest::sameNames("leaves.png"), {true, false, true},
                                        false);
    EXPECT_EQ(GetCapturedStdout(),
              "Add cube type with grass_top.png, etc. and collidable = 1\n"
              "Add cube type with leaves.png, etc. and collidable = 0\n");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    CubeType* grass = list.getCubeType(0);
    EXPECT_TRUE(grass->inUse);
    EXPECT_EQ(grass->textureFaceName[FACE_TOP], "grass_top.png");
    EXPECT_EQ(grass->textureFaceName[FACE_FRONT], "grass_side.png");
    // The flag triple is read in the order repeat, keep scale, fixed offset, so {false, true,
    // false} sets only keepTextureScale.
    EXPECT_FALSE(grass->repeatTexture);
    EXPECT_TRUE(grass->keepTextureScale);
    EXPECT_FALSE(grass->fixedTextureOffset);
    EXPECT_FALSE(list.getCubeType(1)->collidable);

    // Clearing the marks resets inUse but keeps both types, as the count of 1 after one removal
    // shows.
    list.clearCubeTypeUseMarks();
    EXPECT_FALSE(grass->inUse);
    list.removeLastCubeType();
    EXPECT_EQ(list.getNbCubeType(), 1);
    // Removals past an empty list leave the count at 0.
    list.removeLastCubeType();
    list.removeLastCubeType();
    EXPECT_EQ(list.getNbCubeType(), 0);
}

TEST(CubeTypeList, RecordHoldsNamesThenFourFlagBytes) {
    CubeType type({"t", "bo", "f", "ba", "l", "r"}, {true, false, true}, false);
    WorldFileWriter out;
    type.write(out);
    worldtest::Bytes want;
    for (const char* n : {"t", "bo", "f", "ba", "l", "r"}) want.name(n);
    // After the six names come the three texture flags and then collidable, one byte each as 1 or
    // 0.
    want.u8(1).u8(0).u8(1).u8(0);
    EXPECT_EQ(std::string(out.bytes().begin(), out.bytes().end()), want.data);
}

}  // namespace
