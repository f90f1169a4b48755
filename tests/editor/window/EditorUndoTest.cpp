// Undo through the editor's own commands: after a few hundred random
// commands, Ctrl+Z all the way back gives the very world file of the start,
// and Ctrl+Y all the way forward the one of the end.
#include "EditorFixture.h"

#include "TestSupport.h"
#include "editor/EditorMenuBox.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using editortest::EditorTest;

namespace {

std::string savedBytes(IndexedWorld& world, const testsupport::TempDir& dir) {
    const std::string path = dir.file("world.dat");
    world.saveWorldTo(path);
    return testsupport::readFile(path);
}

}  // namespace

TEST_F(EditorTest, UndoingEveryRandomCommandRestoresTheWorldFile) {
    testsupport::TempDir dir;
    editor->fillBoxWithCubes(Int3(0, 0, 0), Int3(40, 2, 40), 0);
    editor->fillBoxWithCubes(Int3(-5, 2, -5), Int3(5, 9, 3), 1);
    world->addObject(Vector3f(3.f, 3.f, 3.f), 1);
    const std::string start = savedBytes(*world, dir);

    struct Command {
        std::vector<int> held;
        std::vector<int> keys;
        int weight;
    };
    const std::vector<Command> commands = {
        {{}, {KEY_LEFT}, 6},       {{}, {KEY_RIGHT}, 6},     {{}, {KEY_UP}, 6},
        {{}, {KEY_DOWN}, 6},       {{}, {KEY_PAGE_UP}, 4},   {{}, {KEY_PAGE_DOWN}, 4},
        {{F2}, {KEY_LEFT}, 2},     {{F2}, {KEY_UP}, 2},      {{F2}, {KEY_PAGE_DOWN}, 1},
        {{}, {' '}, 10},           {{}, {'d'}, 3},           {{F2}, {'d'}, 1},
        {{}, {127}, 2},            {{F2}, {127}, 1},         {{}, {'x'}, 2},
        {{F3}, {KEY_PAGE_UP}, 1},  {{F3}, {KEY_PAGE_DOWN}, 1}, {{}, {'g'}, 1},
        {{'2'}, {'g'}, 1},         {{}, {'h'}, 1},           {{}, {'i'}, 1},
    };
    std::vector<int> weights;
    for (const Command& c : commands) weights.push_back(c.weight);
    std::mt19937 rng(20261212);
    std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
    std::uniform_int_distribution<int> menuChance(0, 60);

    for (int i = 0; i < 400; ++i) {
        if (menuChance(rng) == 0) {
            EditorMenuBox* box = editor->openMenu("Delete cubes and objects", nullptr);
            editor->menuAction(box, menuChance(rng) % 2 == 0 ? 1 : 3, 3);
            continue;
        }
        const Command& c = commands[pick(rng)];
        for (int h : c.held) keyboard.keyDown[h] = true;
        for (int k : c.keys) editor->handleKey(k, 3);
        for (int h : c.held) keyboard.keyDown[h] = false;
        // Keep the table small: wander back to the origin when far out.
        for (int a = 0; a < 3; ++a)
            if (editor->cursor[a] > 80 || editor->cursor[a] < -80) editor->cursor = Int3(0, 0, 0);
    }
    const std::string end = savedBytes(*world, dir);
    ASSERT_NE(start, end);
    const size_t steps = editor->history.undoCount();
    ASSERT_GT(steps, 50u);

    for (size_t i = 0; i < steps; ++i) press({KEY_CTRL_Z});
    EXPECT_EQ(editor->history.undoCount(), 0u);
    EXPECT_EQ(savedBytes(*world, dir), start);
    for (size_t i = 0; i < steps; ++i) press({i % 2 == 0 ? KEY_CTRL_Y : KEY_CTRL_SHIFT_Z});
    EXPECT_EQ(savedBytes(*world, dir), end);
}
