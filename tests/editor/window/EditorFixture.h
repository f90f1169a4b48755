// Shared by the editor tests: one real window for the test program, opened
// in a copy of the game folder (font, cube textures, help picture), and a
// fixture with a windowless world of 32 cubes per region, three cube types
// and an editor over it. Held keys are set on a keyboard record of the
// fixture's own.
#pragma once

#include "GLManager.h"
#include "KeyboardManager.h"
#include "editor/Editor3D.h"
#include "world/IndexedWorld.h"
#include "world/WorldIndexator.h"
#include "world/WorldRegion.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>

class Font;

namespace editortest {

// The font of the test window (made once the window is open).
Font& testFont();

// For the object's life the game folder's heightmap (the working folder's)
// is a file that is not a picture.
class DamagedHeightmap {
public:
    DamagedHeightmap() {
        moved = std::rename(FILE_NAME, AWAY) == 0;
        EXPECT_TRUE(moved);
        std::ofstream(FILE_NAME, std::ios::binary) << "hello, not a picture";
    }
    ~DamagedHeightmap() {
        if (moved) std::rename(AWAY, FILE_NAME);
    }
    DamagedHeightmap(const DamagedHeightmap&) = delete;
    DamagedHeightmap& operator=(const DamagedHeightmap&) = delete;

    // The editor's console line for it.
    static constexpr const char* REPORT =
        "Landscape not generated: the heightmap file 'world_heightmap.png' is damaged: "
        "[read_png_file] File is not recognized as a PNG file\n";

private:
    static constexpr const char* FILE_NAME = "world_heightmap.png";
    static constexpr const char* AWAY = "world_heightmap.png.away";
    bool moved = false;
};

inline CubeFaceNames sameNames(const std::string& n) { return CubeFaceNames{n, n, n, n, n, n}; }

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedKeyboard = GLManager::keyboard;
        GLManager::keyboard = &keyboard;
        mouseState.buttons[0] = false;
        world.reset(new IndexedWorld(1.f, 32));
        for (const char* n : {"stone.png", "dirt.png", "sand.png"})
            world->addCubeType(sameNames(n), {true, true, true}, true);
        editor.reset(new Editor3D(&testFont(), world.get()));
    }
    void TearDown() override {
        editor.reset();
        world.reset();
        GLManager::keyboard = savedKeyboard;
    }

    // Types keys while the given keys are held.
    void press(std::initializer_list<int> keys, std::initializer_list<int> held = {},
               int nbScriptObjectTypes = 3) {
        for (int h : held) keyboard.keyDown[h] = true;
        for (int k : keys) editor->handleKey(k, nbScriptObjectTypes);
        for (int h : held) keyboard.keyDown[h] = false;
    }
    void typeText(const std::string& s) {
        for (char c : s) editor->handleKey(static_cast<unsigned char>(c), 3);
    }

    // All zones of the grid, in table order.
    std::vector<CubeZone> allZones() const {
        std::vector<CubeZone> zones;
        for (WorldRegion* r : worldIndexator->tableRegions)
            zones.insert(zones.end(), r->zones.begin(), r->zones.end());
        return zones;
    }
    size_t objectCount() const {
        size_t n = 0;
        for (WorldRegion* r : worldIndexator->tableRegions) n += r->customObjects.size();
        return n;
    }

    static constexpr int F2 = KEY_F1 + 1;
    static constexpr int F3 = KEY_F1 + 2;

    KeyboardManager keyboard;
    KeyboardManager* savedKeyboard = nullptr;
    std::unique_ptr<IndexedWorld> world;
    std::unique_ptr<Editor3D> editor;
};

}  // namespace editortest
