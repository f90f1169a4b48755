// The editor's key commands: cursor and type selection by held keys, the
// world-changing commands, the question series and the removal of the
// last cube type.
#include "EditorFixture.h"

#include "worldgen/CubeBoxFill.h"
#include "world/CubeTypeManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using editortest::EditorTest;

namespace {

std::string text(const Int3& v) {
    return std::to_string(v.x()) + "," + std::to_string(v.y()) + "," + std::to_string(v.z());
}

// Zones as "min..max" in cubes (the world has cubes of 1 unit).
std::vector<std::string> boxes(const std::vector<CubeZone>& zones) {
    std::vector<std::string> out;
    for (const CubeZone& z : zones) {
        Vector3f lo = z.position - z.size * 0.5f, hi = z.position + z.size * 0.5f;
        out.push_back(text(Int3(int(lo.x()), int(lo.y()), int(lo.z()))) + ".." +
                      text(Int3(int(hi.x()), int(hi.y()), int(hi.z()))));
    }
    return out;
}

}  // namespace

TEST_F(EditorTest, CursorAndSelectionKeysFollowTheHeldKeys) {
    const int T = 't';
    const struct {
        const char* name;
        int quadrant;
        std::vector<int> held;
        int key;
        std::string cursor;
        int cubeType, scriptType;
    } cases[] = {
        {"right arrow", 0, {}, KEY_RIGHT, "4,5,5", 1, 1},
        {"up arrow, quadrant 1", 1, {}, KEY_UP, "4,5,5", 1, 1},
        {"down arrow, quadrant 3", 3, {}, KEY_DOWN, "4,5,5", 1, 1},
        {"page up", 0, {}, KEY_PAGE_UP, "5,6,5", 1, 1},
        {"'!' acts as page up", 0, {}, '!', "5,6,5", 1, 1},
        {"'\"' acts as page down", 2, {}, '"', "5,4,5", 1, 1},
        {"F2 jumps half a region", 0, {F2}, KEY_UP, "5,5,21", 1, 1},
        {"F2 with page down", 0, {F2}, KEY_PAGE_DOWN, "5,-11,5", 1, 1},
        {"F3 page up: next cube type", 0, {F3}, KEY_PAGE_UP, "5,5,5", 2, 1},
        {"F3 page down: previous cube type", 0, {F3}, KEY_PAGE_DOWN, "5,5,5", 0, 1},
        {"t page up: next object type", 0, {T}, KEY_PAGE_UP, "5,5,5", 1, 2},
        {"T page down: previous object type", 0, {'T'}, KEY_PAGE_DOWN, "5,5,5", 1, 0},
        {"t before F3", 0, {T, F3}, KEY_PAGE_UP, "5,5,5", 1, 2},
        {"i: to the origin", 0, {}, 'I', "0,0,0", 1, 1},
        {"other key", 0, {}, 'w', "5,5,5", 1, 1},
    };
    for (const auto& c : cases) {
        editor->cursor = Int3(5, 5, 5);
        editor->viewQuadrant = c.quadrant;
        editor->currentCubeType = 1;
        editor->currentScriptObjectType = 1;
        for (int h : c.held) keyboard.keyDown[h] = true;
        editor->handleKey(c.key, 3);
        for (int h : c.held) keyboard.keyDown[h] = false;
        EXPECT_EQ(text(editor->cursor), c.cursor) << c.name;
        EXPECT_EQ(editor->currentCubeType, c.cubeType) << c.name;
        EXPECT_EQ(editor->currentScriptObjectType, c.scriptType) << c.name;
    }
    // The selections stop at both ends.
    editor->currentCubeType = 2;
    editor->currentScriptObjectType = 0;
    press({KEY_PAGE_UP}, {F3});
    press({KEY_PAGE_DOWN}, {T});
    EXPECT_EQ(editor->currentCubeType, 2);
    EXPECT_EQ(editor->currentScriptObjectType, 0);
}

TEST_F(EditorTest, SpaceFillsTheBoxOnlyWhenTheCornersDifferOnEveryAxis) {
    editor->cursor = Int3(30, 0, 0);
    press({' '});
    EXPECT_TRUE(editor->selectionActive);
    editor->cursor = Int3(34, 1, 0);  // flat on z
    press({' '});
    EXPECT_FALSE(editor->selectionActive);
    EXPECT_TRUE(allZones().empty());

    // Across a region border: one zone per region, nothing empty beyond a
    // border the box ends on.
    editor->currentCubeType = 2;
    editor->cursor = Int3(34, 1, 1);
    press({' '});
    editor->cursor = Int3(30, 0, 0);
    press({' '});
    EXPECT_EQ(boxes(allZones()), (std::vector<std::string>{"30,0,0..32,1,1", "32,0,0..34,1,1"}));
    EXPECT_EQ(allZones()[0].id, 2);

    IndexedWorld& w = *world;
    fillBoxWithCubes(w, Int3(0, 10, 0), Int3(32, 11, 1), 0);
    EXPECT_EQ(allZones().size(), 3u) << "a box ending on a border stays in one region";

    // Without cube types, Space does nothing at all.
    while (w.getNbCubeType() > 0) w.removeLastCubeType();
    press({' '});
    EXPECT_FALSE(editor->selectionActive);
}

TEST_F(EditorTest, DeleteClearAndPlaceCommands) {
    auto fill = [&](const Int3& a, const Int3& b) { editor->fillBoxWithCubes(a, b, 0); };
    fill(Int3(0, 0, 0), Int3(2, 2, 2));    // centre (1, 1, 1)
    fill(Int3(4, 0, 0), Int3(6, 2, 2));    // centre (5, 1, 1)
    fill(Int3(40, 0, 0), Int3(41, 1, 1));  // another region
    editor->cursor = Int3(4, 1, 1);
    press({'x'});
    EXPECT_EQ(objectCount(), 1u);

    editor->cursor = Int3(5, 1, 1);
    press({127});  // Delete: the zone whose centre is exactly here
    EXPECT_EQ(allZones().size(), 2u);
    press({127});  // nothing left exactly here
    EXPECT_EQ(allZones().size(), 2u);
    press({'d'});  // the nearest zone of the region
    EXPECT_EQ(boxes(allZones()), std::vector<std::string>{"40,0,0..41,1,1"});
    press({'D'});  // then its object
    EXPECT_EQ(objectCount(), 0u);

    fill(Int3(1, 1, 1), Int3(2, 2, 2));
    press({'d'}, {F2});  // clears the cursor's region only
    EXPECT_EQ(allZones().size(), 1u);
    press({127}, {F2});  // clears everything and resets the table
    EXPECT_TRUE(allZones().empty());
    EXPECT_EQ(text(worldIndexator->tableRegionSize), "2,2,2");
    EXPECT_EQ(text(worldIndexator->tableRegionOrigin), "-1,-1,-1");
}

TEST_F(EditorTest, QuestionSeriesCreatesATypeFromOneNameRepeated) {
    press({'q'}, {F3});
    ASSERT_EQ(editor->questionStep, 1);
    typeText("dirt.png");
    for (int i = 0; i < 6; ++i) press({13});
    EXPECT_EQ(editor->questionStep, 7);
    press({'Y', 'x', 'n', 'y'});  // 'x' is ignored at a flag step
    EXPECT_EQ(editor->questionStep, 10);
    press({'y'});
    EXPECT_EQ(editor->questionStep, 0);
    ASSERT_EQ(world->getNbCubeType(), 4);
    EXPECT_EQ(editor->currentCubeType, 3);
    CubeType* t = world->getCubeType(3);
    for (const std::string& n : t->textureFaceName) EXPECT_EQ(n, "dirt.png");
    EXPECT_FALSE(t->repeatTexture);     // 'y' stores false
    EXPECT_TRUE(t->keepTextureScale);   // 'n' stores true
    EXPECT_FALSE(t->fixedTextureOffset);
    EXPECT_TRUE(t->collidable);
}

TEST_F(EditorTest, QuestionSeriesEdgeCases) {
    // Escape at any step changes nothing; 'a' is typed into the answer.
    press({'q'}, {F3});
    typeText("abc");
    EXPECT_EQ(editor->textEntry.text, "abc");
    press({13, 27});
    EXPECT_EQ(editor->questionStep, 0);
    EXPECT_EQ(world->getNbCubeType(), 3);

    // A missing face file: the console names it, nothing is created.
    editor->currentCubeType = 1;
    press({'q'}, {F3});
    EXPECT_EQ(editor->textEntry.text, "") << "a new series starts with an empty entry";
    typeText("sand.png");
    press({13, 13, 13, 13});
    typeText("x");
    press({13});  // "sand.pngx"
    press({13, 'n', 'n', 'n'});
    testing::internal::CaptureStdout();
    press({'k'});  // any key at step 10 completes the series
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Could not create new cube aggregate type, missing file : sand.pngx"),
              std::string::npos)
        << out;
    EXPECT_EQ(editor->questionStep, 0);
    EXPECT_EQ(world->getNbCubeType(), 3);
    EXPECT_EQ(editor->currentCubeType, 1);

    // Step 10 with another key keeps the previous answer.
    editor->collidable = false;
    press({'m'}, {F3});
    typeText("grass_top.png");
    press({13, 13, 13, 13, 13, 13, 'y', 'y', 'y', ' '});
    EXPECT_FALSE(world->getCubeType(1)->collidable);
    EXPECT_EQ(world->getCubeType(1)->textureFaceName[5], "grass_top.png");

    // Commands wait while a series runs.
    editor->cursor = Int3(0, 0, 0);
    press({'m'}, {F3});
    press({KEY_PAGE_UP, 'i'});
    EXPECT_EQ(text(editor->cursor), "0,0,0");
    EXPECT_EQ(editor->questionStep, 1);
}

TEST_F(EditorTest, RemovingTheLastCubeType) {
    editor->currentCubeType = 2;
    press({'r'}, {F3});
    EXPECT_EQ(world->getNbCubeType(), 2);
    EXPECT_EQ(editor->currentCubeType, 1);
    press({'r', 'R'}, {F3});
    EXPECT_EQ(world->getNbCubeType(), 0);
    EXPECT_EQ(editor->currentCubeType, 0);
    press({'r', 'm'}, {F3});  // nothing to remove or modify
    EXPECT_EQ(editor->questionStep, 0);
}

TEST_F(EditorTest, UndoAndRedoKeys) {
    editor->cursor = Int3(0, 0, 0);
    press({' '});
    editor->cursor = Int3(3, 3, 3);
    press({' '});
    ASSERT_EQ(allZones().size(), 1u);
    press({KEY_CTRL_Z});
    EXPECT_TRUE(allZones().empty());
    press({KEY_CTRL_Y});
    EXPECT_EQ(allZones().size(), 1u);
    press({KEY_CTRL_Z, KEY_CTRL_SHIFT_Z});
    EXPECT_EQ(allZones().size(), 1u);

    // A change of the cube type list forgets the history.
    press({'r'}, {F3});
    testing::internal::CaptureStdout();
    press({KEY_CTRL_Z});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Nothing to undo\n");
    EXPECT_EQ(allZones().size(), 1u);
}
