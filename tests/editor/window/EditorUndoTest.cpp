// Undo through the editor's own commands: after a few hundred random
// commands, Ctrl+Z all the way back gives the very world file of the start,
// and Ctrl+Y all the way forward the one of the end.
#include "EditorFixture.h"

#include "TestSupport.h"
#include "TestWorld.h"
#include "editor/EditorMenuBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using editortest::EditorTest;
using testsupport::savedBytes;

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

// The demo world drawn around a camera above its middle with a mesh worker,
// as the game draws it: a box filled with the keys and undone shows in the
// next frame each time, and no other region leaves the picture meanwhile.
TEST_F(EditorTest, UndoingABoxInTheDemoWorldKeepsEveryOtherRegionDrawn) {
    editor.reset();
    world.reset();
    world.reset(new IndexedWorld(10.f, 16));
    world->loadWorldFrom(testsupport::gameDir() + "/world.dat");
    editor.reset(new Editor3D(&editortest::testFont(), world.get()));
    worldIndexator->setMeshThreads(1);
    worldIndexator->activeDistance = 1500.f;
    const Vector3f camera(640.f, 600.f, 640.f);
    auto frame = [&] {
        worldIndexator->updateRegions(camera);
        worldIndexator->drawRegions(camera, false, false);
        return worldIndexator->lastFrame;
    };
    // Until every mesh is made: a frame that made none, with no job left
    // (the bound only stops a worker that never finishes).
    auto settle = [&] {
        for (int i = 0; i < 1000000; ++i) {
            if (frame().regionsMeshed > 0) continue;
            const bool pending = std::any_of(
                worldIndexator->tableRegions.begin(), worldIndexator->tableRegions.end(),
                [](const WorldRegion* r) { return r->pendingMesh != nullptr; });
            if (!pending) return;
        }
        FAIL() << "the meshes were never all made";
    };
    settle();
    const int drawnAtStart = worldIndexator->lastFrame.regionsDrawn;
    ASSERT_GT(drawnAtStart, 30);

    // A box of 4 x 3 x 4 cubes over the middle of the valley.
    const Vector3f boxCentre(10.f * 62.f, 10.f * 30.f, 10.f * 62.f);
    WorldRegion* boxRegion = worldIndexator->getRegion(worldIndexator->toLocalIndex(boxCentre));
    editor->cursor = Int3(60, 29, 60);
    press({' '});
    editor->cursor = Int3(63, 31, 63);
    press({' '});
    const uint64_t filled = boxRegion->zonesStamp;
    ASSERT_GT(filled, boxRegion->meshMadeAt) << "the box is in the region";
    int drawn = frame().regionsDrawn;
    EXPECT_GE(boxRegion->meshMadeAt, filled) << "the box shows in the next frame";
    EXPECT_GE(drawn, drawnAtStart);
    settle();
    const int before = worldIndexator->lastFrame.regionsDrawn;

    press({KEY_CTRL_Z});
    ASSERT_EQ(editor->history.undoCount(), 0u);
    const uint64_t undone = boxRegion->zonesStamp;
    ASSERT_GT(undone, filled);
    for (int i = 0; i < 30; ++i) {
        drawn = frame().regionsDrawn;
        EXPECT_GE(drawn, before) << "frame " << i << " after the undo";
        if (i == 0) {
            EXPECT_GE(boxRegion->meshMadeAt, undone) << "the undo shows in the next frame";
        }
    }
    worldIndexator->setMeshThreads(0);
}
