// Parts through the editor's keys: the clipboard saved under a typed name
// (Tab completes a part there is), loaded in another world whose type list
// differs, pasted there with every cube of the same textures as before; a
// part whose textures are missing, or a damaged part file, is refused and
// leaves the world's types as they were.
#include "EditorFixture.h"

#include "TestSupport.h"
#include "editor/EditorCommands.h"
#include "editor/EditorMenuBox.h"
#include "world/PartFile.h"
#include "world/WorldCubes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using editortest::EditorTest;
using editortest::sameNames;

namespace {

class EditorPartsTest : public EditorTest {
protected:
    void TearDown() override {
        for (const std::string& n : partfile::names()) std::remove(partfile::pathOf(n).c_str());
        EditorTest::TearDown();
    }
    // The texture of the cube at c ("" for none).
    std::string textureAt(const Int3& c) {
        const int32_t t = WorldCubes(*worldIndexator, 1.f).cubeAt(c);
        return t < 0 ? "" : world->getCubeType(t)->textureFaceName[0];
    }
    std::vector<std::string> texturesIn(const Int3& low, const Int3& size) {
        std::vector<std::string> names;
        for (int z = 0; z < size.z(); ++z)
            for (int y = 0; y < size.y(); ++y)
                for (int x = 0; x < size.x(); ++x) names.push_back(textureAt(low + Int3(x, y, z)));
        return names;
    }
    // A new world and editor with these cube types.
    void newWorld(const std::vector<std::string>& textures) {
        editor.reset();
        world.reset();
        world.reset(new IndexedWorld(1.f, 32));
        for (const std::string& t : textures)
            world->addCubeType(sameNames(t), {true, true, true}, true);
        editor.reset(new Editor3D(&editortest::testFont(), world.get()));
    }
    // Loads a part through Ctrl+L and its list item.
    bool loadThroughList(const std::string& name) {
        press({KEY_CTRL_L});
        EditorMenuBox* box = editor->openMenus.empty() ? nullptr : editor->openMenus.back().get();
        if (box == nullptr || box->title != "Load a part") return false;
        for (size_t i = 0; i < box->items.size(); ++i)
            if (box->items[i] == name) {
                const size_t before = editor->openMenus.size();
                editor->menuAction(box, int(i), 3);
                return editor->openMenus.size() < before;  // closed once loaded
            }
        return false;
    }
};

}  // namespace

TEST_F(EditorPartsTest, APartPastesIntoAnotherWorldByItsTextures) {
    // No part yet: a note, no empty list.
    press({KEY_CTRL_L});
    EXPECT_TRUE(editor->openMenus.empty());
    EXPECT_EQ(editor->note.last().rfind("No part to load", 0), 0u) << editor->note.last();
    editor->fillBoxWithCubes(Int3(0, 0, 0), Int3(4, 1, 3), 0);   // stone floor
    editor->fillBoxWithCubes(Int3(0, 1, 0), Int3(1, 3, 3), 2);   // sand wall
    editor->fillBoxWithCubes(Int3(3, 1, 2), Int3(4, 2, 3), 1);   // a dirt cube
    world->addObject(Vector3f(2.5f, 1.5f, 1.5f), 2);
    const std::vector<std::string> shape = texturesIn(Int3(0, 0, 0), Int3(4, 3, 3));
    editor->cursor = Int3(0, 0, 0);
    press({'b'});
    editor->cursor = Int3(3, 2, 2);
    press({'n', KEY_CTRL_C, KEY_CTRL_S});
    ASSERT_TRUE(editor->namingPart);
    typeText("house");
    press({KEY_ENTER});
    EXPECT_FALSE(editor->namingPart);
    EXPECT_EQ(editor->note.last(), "Part saved to parts/house.part");
    ASSERT_TRUE(testsupport::fileExists("parts/house.part"));

    // Tab completes the name of a part there is; Escape saves nothing.
    press({KEY_CTRL_S});
    typeText("ho");
    press({9});
    EXPECT_EQ(editor->textEntry.text, "house");
    press({KEY_ESCAPE});
    EXPECT_FALSE(editor->namingPart);
    EXPECT_EQ(editor->note.last(), "Part not saved");

    // Another world: sand first, dirt, and no stone.
    newWorld({"sand.png", "dirt.png"});
    ASSERT_TRUE(loadThroughList("house"));
    ASSERT_EQ(world->getNbCubeType(), 3) << "stone added";
    EXPECT_EQ(world->getCubeType(2)->textureFaceName[0], "stone.png");
    EXPECT_NE(editor->note.last().find("1 cube types added"), std::string::npos)
        << editor->note.last();
    editor->cursor = Int3(40, 5, -7);
    press({KEY_CTRL_V});
    EXPECT_EQ(texturesIn(Int3(40, 5, -7), Int3(4, 3, 3)), shape);
    size_t objects = 0;
    for (WorldRegion* r : worldIndexator->tableRegions)
        for (const CustomObject& o : r->customObjects) {
            EXPECT_EQ(o.id, 2);
            EXPECT_EQ(o.position, Vector3f(42.5f, 6.5f, -5.5f));
            ++objects;
        }
    EXPECT_EQ(objects, 1u);

    // Loaded again in the same world: no type added this time.
    ASSERT_TRUE(loadThroughList("house"));
    EXPECT_EQ(world->getNbCubeType(), 3);
}

TEST_F(EditorPartsTest, MissingTexturesAndDamagedFilesAreRefused) {
    Part part;
    part.block = CubeBlock(Int3(1, 1, 1));
    part.block.set(Int3(0, 0, 0), 0);
    PartType t;
    t.faces = sameNames("no-such-texture.png");
    part.types.push_back(t);
    std::string why;
    ASSERT_TRUE(partfile::save("strange", part, why)) << why;
    testsupport::writeFile("parts/bad.part", "BSPART\0\0 not a part at all");

    const struct {
        const char* name;
        const char* note;
    } cases[] = {
        {"strange", "Part not loaded: missing file : no-such-texture.png"},
        {"bad", "Part not loaded: parts/bad.part is damaged: it is not a part file"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(loadThroughList(c.name)) << c.name;
        EXPECT_EQ(editor->note.last(), c.note);
        EXPECT_EQ(world->getNbCubeType(), 3);
        EXPECT_TRUE(editor->clipboard.empty());
        editor->openMenus.clear();
    }
}
