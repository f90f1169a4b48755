// The selection and the clipboard through the editor's keys: copy and
// paste carry cubes and objects in as few zones as a fill would make;
// every world-changing operation is one undo step named in the note, and
// undoing it gives back the world file; hollow, walls, replace, stack and
// move change exactly the cubes they should; a random run of them undoes
// back to the start; copy, turn and mirror are steps that give the
// clipboard back; a stack of many cubes shows the progress display over
// the view (test-artefacts/editor_stack_progress.png).
#include "EditorFixture.h"

#include "GLManager.h"
#include "Scene2D.h"
#include "TestSupport.h"
#include "editor/EditorCommands.h"
#include "platform/Platform.h"
#include "world/WorldCubes.h"

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include <functional>
#include <random>
#include <string>
#include <vector>

using editortest::EditorTest;

namespace {

class EditorSelectionTest : public EditorTest {
protected:
    std::string worldBytes() {
        const std::string path = dir.file("compared.dat");
        world->saveWorldTo(path);
        return testsupport::readFile(path);
    }
    int32_t cubeAt(const Int3& c) { return WorldCubes(*worldIndexator, 1.f).cubeAt(c); }
    // The cube types of a box, x fastest.
    std::vector<int32_t> cubesIn(const Int3& low, const Int3& size) {
        std::vector<int32_t> types;
        for (int z = 0; z < size.z(); ++z)
            for (int y = 0; y < size.y(); ++y)
                for (int x = 0; x < size.x(); ++x) types.push_back(cubeAt(low + Int3(x, y, z)));
        return types;
    }
    int cubesOfType(const Int3& low, const Int3& size, int32_t type) {
        const std::vector<int32_t> t = cubesIn(low, size);
        return int(std::count(t.begin(), t.end(), type));
    }
    // Types a key with the given keys held.
    void pressHeld(int key, const std::vector<int>& held) {
        for (int h : held) keyboard.keyDown[h] = true;
        editor->handleKey(key, 3);
        for (int h : held) keyboard.keyDown[h] = false;
    }
    // Marks the selection from a to b with the corner keys.
    void select(const Int3& a, const Int3& b) {
        editor->cursor = a;
        press({'b'});
        editor->cursor = b;
        press({'n'});
    }
    // An L of three types with a tower and an object: 3 x 2 x 2 cubes at low.
    void buildShape(const Int3& low) {
        editor->fillBoxWithCubes(low, low + Int3(2, 1, 1), 0);
        editor->fillBoxWithCubes(low + Int3(2, 0, 0), low + Int3(3, 1, 1), 1);
        editor->fillBoxWithCubes(low + Int3(0, 0, 1), low + Int3(1, 1, 2), 2);
        editor->fillBoxWithCubes(low + Int3(0, 1, 0), low + Int3(1, 2, 1), 1);
        world->addObject(Vector3f(float(low.x()) + 2.5f, float(low.y()) + 0.5f,
                                  float(low.z()) + 0.5f), 2);
    }
    size_t objectsIn(const Int3& low, const Int3& size) {
        size_t n = 0;
        for (WorldRegion* r : worldIndexator->tableRegions)
            for (const CustomObject& o : r->customObjects) {
                bool in = true;
                for (int a = 0; a < 3; ++a)
                    in = in && o.position[a] >= float(low[a]) &&
                         o.position[a] < float(low[a] + size[a]);
                n += in ? 1 : 0;
            }
        return n;
    }

    testsupport::TempDir dir;
};

}  // namespace

TEST_F(EditorSelectionTest, CopyAndPasteCarryCubesAndObjectsAsFewZones) {
    buildShape(Int3(2, 0, 2));
    select(Int3(4, 1, 3), Int3(2, 0, 2));  // corners marked the other way round
    EXPECT_EQ(editor->selection.size(), Int3(3, 2, 2));
    EXPECT_NE(editor->selectionReadout().find("3 x 2 x 2 cubes"), std::string::npos);
    const std::vector<int32_t> shape = cubesIn(Int3(2, 0, 2), Int3(3, 2, 2));
    press({KEY_CTRL_C});
    editor->cursor = Int3(10, 4, 10);
    const size_t zonesBefore = allZones().size();
    press({KEY_CTRL_V});
    EXPECT_EQ(cubesIn(Int3(10, 4, 10), Int3(3, 2, 2)), shape);
    EXPECT_EQ(objectsIn(Int3(10, 4, 10), Int3(3, 2, 2)), 1u);
    EXPECT_EQ(allZones().size() - zonesBefore, 4u) << "one zone per run of the shape";
    EXPECT_EQ(cubeAt(Int3(13, 4, 10)), -1) << "nothing beyond the box";

    // A solid box pastes as one zone, over what was there.
    editor->fillBoxWithCubes(Int3(20, 0, 0), Int3(24, 4, 4), 2);
    select(Int3(20, 0, 0), Int3(23, 3, 3));
    press({KEY_CTRL_C});
    editor->fillBoxWithCubes(Int3(5, 20, 5), Int3(7, 22, 7), 0);
    editor->cursor = Int3(4, 20, 4);
    const size_t before = allZones().size();
    press({KEY_CTRL_V});
    EXPECT_EQ(cubesOfType(Int3(4, 20, 4), Int3(4, 4, 4), 2), 64);
    EXPECT_EQ(allZones().size(), before) << "the old zone gives way to the pasted one";
}

TEST_F(EditorSelectionTest, EachOperationIsOneNamedUndoStep) {
    const struct {
        const char* name;
        std::vector<int> held;
        int key;
    } cases[] = {
        {"cut", {}, KEY_CTRL_X},
        {"paste", {}, KEY_CTRL_V},
        {"stack selection", {}, KEY_CTRL_T},
        {"move selected cubes", {KEY_F7}, KEY_LEFT},
        {"replace in selection", {}, KEY_CTRL_E},
        {"hollow selection", {}, KEY_CTRL_O},
        {"walls of selection", {}, KEY_CTRL_W},
        {"delete selection", {}, KEY_BACKSPACE},
    };
    editor->fillBoxWithCubes(Int3(0, 0, 0), Int3(3, 3, 3), 0);
    world->addObject(Vector3f(1.5f, 1.5f, 1.5f), 1);
    for (const auto& c : cases) {
        select(Int3(0, 0, 0), Int3(2, 2, 2));
        press({KEY_CTRL_C});
        editor->cursor = Int3(1, 1, 1);  // inside the box: the paste moves it
        editor->currentCubeType = 2;
        const std::string before = worldBytes();
        const size_t steps = editor->history.undoCount();
        pressHeld(c.key, c.held);
        EXPECT_NE(worldBytes(), before) << c.name << " changed nothing";
        EXPECT_EQ(editor->history.undoCount(), steps + 1) << c.name;
        press({KEY_CTRL_Z});
        EXPECT_EQ(editor->note.last(), std::string("Undone: ") + c.name);
        EXPECT_EQ(worldBytes(), before) << c.name;
    }
    // Selection commands change neither the world nor the clipboard: no step.
    const size_t steps = editor->history.undoCount();
    press({'b', 'n', KEY_CTRL_D});
    EXPECT_EQ(editor->history.undoCount(), steps);
    EXPECT_FALSE(editor->selection.marked);
}

TEST_F(EditorSelectionTest, ClipboardOperationsAreStepsThatGiveTheClipboardBack) {
    // An asymmetric shape, so every turn and mirror changes the clipboard.
    buildShape(Int3(0, 0, 0));
    select(Int3(0, 0, 0), Int3(2, 1, 1));
    const CubeBlock empty = editor->clipboard;
    press({KEY_CTRL_C});
    EXPECT_EQ(editor->history.nextUndoName(), "copy");
    const CubeBlock copied = editor->clipboard;
    const struct {
        const char* name;
        std::vector<int> held;
        int key;
    } cases[] = {
        {"turn clipboard", {}, KEY_CTRL_R},
        {"mirror clipboard along x", {}, KEY_CTRL_F},
        {"mirror clipboard along z", {KEY_F2}, KEY_CTRL_F},
        {"copy", {}, KEY_CTRL_C},
    };
    editor->cursor = Int3(20, 0, 20);
    for (const auto& c : cases) {
        // Another selection, so a copy changes the clipboard too.
        if (c.key == KEY_CTRL_C) select(Int3(0, 0, 0), Int3(1, 1, 1));
        const CubeBlock before = editor->clipboard;
        const size_t steps = editor->history.undoCount();
        pressHeld(c.key, c.held);
        const CubeBlock after = editor->clipboard;
        ASSERT_NE(after, before) << c.name;
        EXPECT_EQ(editor->history.undoCount(), steps + 1) << c.name;
        // Pasted, then undone: the paste goes, the clipboard stays.
        press({KEY_CTRL_V, KEY_CTRL_Z});
        EXPECT_EQ(editor->clipboard, after) << c.name;
        press({KEY_CTRL_Z});
        EXPECT_EQ(editor->note.last(), std::string("Undone: ") + c.name);
        EXPECT_EQ(editor->clipboard, before) << c.name;
        press({KEY_CTRL_Y});
        EXPECT_EQ(editor->note.last(), std::string("Redone: ") + c.name);
        EXPECT_EQ(editor->clipboard, after) << c.name;
    }
    // Undone back to the start, the clipboard is empty again; the same copy
    // twice is one step.
    while (editor->history.undoCount() > 0) press({KEY_CTRL_Z});
    EXPECT_EQ(editor->clipboard, empty);
    select(Int3(0, 0, 0), Int3(2, 1, 1));
    press({KEY_CTRL_C, KEY_CTRL_C});
    EXPECT_EQ(editor->clipboard, copied);
    EXPECT_EQ(editor->history.undoCount(), 1u);
}

TEST_F(EditorSelectionTest, OperationsChangeTheCubesTheyShould) {
    // Hollow: a solid 5 x 5 x 5 box keeps its shell one cube thick.
    editor->fillBoxWithCubes(Int3(0, 0, 0), Int3(5, 5, 5), 0);
    select(Int3(0, 0, 0), Int3(4, 4, 4));
    press({KEY_CTRL_O});
    EXPECT_EQ(cubesOfType(Int3(0, 0, 0), Int3(5, 5, 5), 0), 125 - 27);
    EXPECT_EQ(cubeAt(Int3(2, 2, 2)), -1);
    EXPECT_EQ(cubeAt(Int3(0, 2, 2)), 0);
    press({KEY_BACKSPACE});
    EXPECT_EQ(cubesOfType(Int3(0, 0, 0), Int3(5, 5, 5), -1), 125);

    // Walls: the four sides of an empty 4 x 2 x 3 selection, in the current type.
    editor->currentCubeType = 1;
    select(Int3(10, 0, 10), Int3(13, 1, 12));
    press({KEY_CTRL_W});
    EXPECT_EQ(cubesOfType(Int3(10, 0, 10), Int3(4, 2, 3), 1), 2 * (4 * 3 - 2));
    EXPECT_EQ(cubeAt(Int3(11, 0, 11)), -1);

    // Replace: the type under the cursor becomes the current one, only
    // inside the selection.
    editor->fillBoxWithCubes(Int3(20, 0, 0), Int3(26, 1, 1), 0);
    select(Int3(20, 0, 0), Int3(22, 0, 0));
    editor->cursor = Int3(21, 0, 0);
    editor->currentCubeType = 2;
    press({KEY_CTRL_E});
    EXPECT_EQ(cubesIn(Int3(20, 0, 0), Int3(6, 1, 1)), (std::vector<int32_t>{2, 2, 2, 0, 0, 0}));

    // Stack: three copies with 3 held, toward where the camera faces.
    const Int3 ahead = editor->facingStep();
    ASSERT_EQ(ahead.y(), 0);
    select(Int3(20, 0, 0), Int3(22, 0, 0));
    press({KEY_CTRL_T}, {'3'});
    for (int k = 1; k <= 3; ++k) {
        // Each copy one selection's size further (3 x 1 x 1 cubes).
        const Int3 low = Int3(20, 0, 0) + Int3(ahead.x() * 3 * k, 0, ahead.z() * k);
        EXPECT_EQ(cubesOfType(low, Int3(3, 1, 1), 2), 3) << "copy " << k;
    }

    // Move: the cubes and the selection go one cube along the key's step.
    select(Int3(20, 0, 0), Int3(22, 0, 0));
    const Int3 step = editor->cursorStep(KEY_RIGHT, false);
    press({KEY_RIGHT}, {KEY_F7});
    EXPECT_EQ(editor->selection.low(), Int3(20, 0, 0) + step);
    EXPECT_EQ(cubesOfType(Int3(20, 0, 0) + step, Int3(3, 1, 1), 2), 3);

    // F4 moves the selection box alone, F6 grows it.
    const std::string before = worldBytes();
    press({KEY_PAGE_UP}, {KEY_F4});
    press({KEY_PAGE_UP, KEY_PAGE_UP}, {KEY_F6});
    EXPECT_EQ(editor->selection.low(), Int3(20, 1, 0) + step);
    EXPECT_EQ(editor->selection.size(), Int3(3, 3, 1));
    EXPECT_EQ(worldBytes(), before);
}

TEST_F(EditorSelectionTest, TurnedAndMirroredPasteInTheWorld) {
    buildShape(Int3(0, 0, 0));
    select(Int3(0, 0, 0), Int3(2, 1, 1));
    press({KEY_CTRL_C, KEY_CTRL_R});
    editor->cursor = Int3(10, 0, 10);
    press({KEY_CTRL_V});
    // The row along x now runs down z from its far end; the object turned
    // with it.
    EXPECT_EQ(cubesIn(Int3(10, 0, 10), Int3(2, 1, 3)),
              (std::vector<int32_t>{1, -1, 0, -1, 0, 2}));
    EXPECT_EQ(cubeAt(Int3(10, 1, 12)), 1);
    EXPECT_EQ(objectsIn(Int3(10, 0, 10), Int3(1, 1, 1)), 1u);
    press({KEY_CTRL_F});  // along x
    editor->cursor = Int3(20, 0, 20);
    press({KEY_CTRL_V});
    EXPECT_EQ(cubesIn(Int3(20, 0, 20), Int3(2, 1, 3)),
              (std::vector<int32_t>{-1, 1, -1, 0, 2, 0}));
}

TEST_F(EditorSelectionTest, ALargePasteAcrossRegionsIsOneStepUndoneWhole) {
    // 64 x 32 x 64 cubes of columns two types high, over 2 x 1 x 2 regions
    // and more where it lands: more cells than the progress display's
    // threshold.
    editor->fillBoxWithCubes(Int3(0, 0, 0), Int3(64, 20, 64), 0);
    editor->fillBoxWithCubes(Int3(0, 20, 0), Int3(64, 32, 64), 1);
    editor->fillBoxWithCubes(Int3(10, 5, 10), Int3(20, 25, 20), 2);
    select(Int3(0, 0, 0), Int3(63, 31, 63));
    ASSERT_GT(editor->selection.cubes(), Editor3D::LARGE_BLOCK_CUBES);
    press({KEY_CTRL_C, KEY_CTRL_R});
    editor->fillBoxWithCubes(Int3(100, 10, -40), Int3(160, 14, 10), 2);  // partly in the way
    const std::string before = worldBytes();
    editor->cursor = Int3(90, 3, -50);
    press({KEY_CTRL_V});
    EXPECT_EQ(editor->note.last(), "Pasted 64 x 32 x 64 cubes at the cursor");
    // The turned block: x of the copy runs down z from the far end.
    for (const Int3& c : {Int3(0, 0, 0), Int3(15, 21, 10), Int3(63, 31, 63), Int3(12, 6, 18)}) {
        const Int3 turned(c.z(), c.y(), 63 - c.x());
        EXPECT_EQ(cubeAt(Int3(90, 3, -50) + turned), cubeAt(c)) << c.x() << " " << c.y();
    }
    EXPECT_EQ(cubesOfType(Int3(90, 3, -50), Int3(64, 32, 64), -1), 0) << "nothing left over";
    EXPECT_EQ(cubeAt(Int3(153, 12, 0)), cubeAt(Int3(63 - 50, 9, 63))) << "the paste's edge";
    EXPECT_EQ(cubeAt(Int3(154, 12, 0)), 2) << "the box beyond the paste stays";
    EXPECT_EQ(cubeAt(Int3(154, 2, 0)), -1) << "nothing below the paste";
    press({KEY_CTRL_Z});
    EXPECT_EQ(worldBytes(), before) << "one undo step";
}

TEST_F(EditorSelectionTest, RandomOperationsUndoBackToTheStart) {
    editor->fillBoxWithCubes(Int3(0, 0, 0), Int3(24, 2, 24), 0);
    editor->fillBoxWithCubes(Int3(3, 2, 3), Int3(8, 7, 6), 1);
    world->addObject(Vector3f(4.f, 3.f, 4.f), 1);
    const std::string start = worldBytes();
    const std::vector<std::pair<std::vector<int>, int>> keys = {
        {{}, 'b'},        {{}, 'n'},          {{}, KEY_CTRL_C},  {{}, KEY_CTRL_X},
        {{}, KEY_CTRL_V}, {{}, KEY_CTRL_R},   {{}, KEY_CTRL_F},  {{F2}, KEY_CTRL_F},
        {{}, KEY_CTRL_T}, {{'2'}, KEY_CTRL_T}, {{}, KEY_CTRL_E}, {{}, KEY_CTRL_O},
        {{}, KEY_CTRL_W}, {{}, KEY_BACKSPACE}, {{KEY_F7}, KEY_UP}, {{KEY_F4}, KEY_LEFT},
        {{KEY_F6}, KEY_DOWN}, {{}, KEY_LEFT},     {{}, KEY_UP},      {{}, KEY_PAGE_UP},
        {{}, KEY_RIGHT},  {{}, KEY_DOWN},     {{}, KEY_PAGE_DOWN}, {{F3}, KEY_PAGE_UP},
    };
    std::mt19937 rng(31);
    std::uniform_int_distribution<size_t> pick(0, keys.size() - 1);
    editor->cursor = Int3(4, 2, 4);
    for (int i = 0; i < 150; ++i) {
        const auto& k = keys[pick(rng)];
        pressHeld(k.second, k.first);
    }
    const std::string end = worldBytes();
    while (editor->history.undoCount() > 0) press({KEY_CTRL_Z});
    EXPECT_EQ(worldBytes(), start);
    while (editor->history.redoCount() > 0) press({KEY_CTRL_Y});
    EXPECT_EQ(worldBytes(), end);
}

TEST_F(EditorSelectionTest, AStackOfManyCubesShowsItsProgressOverTheView) {
    // A 32 x 16 x 32 box stacked nine times: 147 456 cubes in all.
    const Int3 size(32, 16, 32);
    editor->fillBoxWithCubes(Int3(0, 0, 0), size, 1);
    select(Int3(0, 0, 0), size - Int3(1, 1, 1));
    const Int3 step = editor->facingStep();
    // The view last shown: a sky of one colour.
    glClearColor(0.35f, 0.55f, 0.75f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GLManager::swapBuffers();
    glFinish();
    const size_t steps = editor->history.undoCount();
    pressHeld(KEY_CTRL_T, {'9'});
    glFinish();

    mkdir(testsupport::artefactDir().c_str(), 0755);
    const std::string shot = testsupport::artefactDir() + "/editor_stack_progress.png";
    ASSERT_TRUE(testsupport::windowScreenshot(platform::currentWindowId(), shot));
    const int W = GLManager::scene2D->spaceSize.x(), H = GLManager::scene2D->spaceSize.y();
    const testsupport::Pixel sky = testsupport::averageColour(shot, W / 2 - 2, H / 3 - 2, 4, 4);
    EXPECT_NEAR(sky.r, 89, 6) << "the view stays under the display";
    EXPECT_NEAR(sky.b, 191, 6);
    const testsupport::Pixel bar = testsupport::averageColour(shot, W * 3 / 4, H - 42, 4, 4);
    EXPECT_GT(bar.r + bar.g + bar.b, 600) << "the finished bar";
    const testsupport::Pixel band = testsupport::averageColour(shot, W - 6, H - 72, 4, 4);
    EXPECT_LT(band.r + band.g + band.b, 150) << "the dark band under the caption";

    // Nine copies side by side toward the view, as one undo step.
    const Int3 shift(step.x() * size.x(), 0, step.z() * size.z());
    for (int i = 1; i <= 9; ++i) {
        const Int3 low = shift * i;
        EXPECT_EQ(cubesOfType(low, size, 1), size.x() * size.y() * size.z()) << "copy " << i;
    }
    EXPECT_EQ(cubeAt(shift * 10), -1) << "no tenth copy";
    EXPECT_EQ(editor->history.undoCount(), steps + 1);
    press({KEY_CTRL_Z});
    EXPECT_EQ(cubesOfType(shift * 9, size, -1), size.x() * size.y() * size.z());
}
