// The editor's mouse: menu box hit tests, the dispatch over several boxes,
// the menu tree's actions, the camera's zoom bounds and view quadrant.
#include "EditorFixture.h"

#include "Camera.h"
#include "Font.h"
#include "Scene2D.h"
#include "Scene3D.h"
#include "editor/EditorMenuBox.h"
#include "worldgen/GenerationSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using editortest::DamagedHeightmap;
using editortest::EditorTest;

namespace {

MouseEvent pressAt(int x, int y, int button = 0) { return MouseEvent{x, y, button, MOUSE_PRESSED}; }

}  // namespace

TEST(EditorMenuBox, HitTestBoundsAreStrict) {
    // Corner (100, 50), 200 wide, two items: title 50..80, items 80..130
    // and 130..180, the cross 280..300 x 50..70.
    const struct {
        const char* name;
        MouseEvent event;
        int result;
        bool drags;
    } cases[] = {
        {"left edge", pressAt(100, 60), EditorMenuBox::NOT_HIT, false},
        {"right edge", pressAt(300, 60), EditorMenuBox::NOT_HIT, false},
        {"top edge", pressAt(150, 50), EditorMenuBox::NOT_HIT, false},
        {"title bar", pressAt(150, 60), EditorMenuBox::NOT_HIT, true},
        {"cross, also a drag", pressAt(290, 55), EditorMenuBox::CLOSE, true},
        {"title/item border", pressAt(150, 80), EditorMenuBox::NOT_HIT, false},
        {"first item", pressAt(150, 81), 0, false},
        {"gap under the first item", pressAt(150, 125), 0, false},
        {"second item, right button", pressAt(150, 131, 2), 1, false},
        {"bottom edge", pressAt(150, 180), EditorMenuBox::NOT_HIT, false},
        {"middle button", pressAt(150, 100, 1), EditorMenuBox::NOT_HIT, false},
        {"motion", MouseEvent{150, 100, -1, MOUSE_MOVED}, EditorMenuBox::NOT_HIT, false},
    };
    for (const auto& c : cases) {
        EditorMenuBox box("Box", nullptr);
        box.addItem("one");
        box.addItem("two");
        box.width = 200;
        EXPECT_EQ(box.hitTest(c.event), c.result) << c.name;
        EXPECT_EQ(box.dragging, c.drags) << c.name;
    }
}

TEST(EditorMenuBox, DraggedByTheTitleBarUntilReleased) {
    EditorMenuBox parent("Parent", nullptr);
    EditorMenuBox box("Box", &parent);
    EXPECT_EQ(box.x, 150);
    EXPECT_EQ(box.y, 100);
    box.addItem("one");
    box.width = 200;
    EXPECT_EQ(box.hitTest(MouseEvent{160, 110, -1, MOUSE_DRAGGED}), EditorMenuBox::NOT_HIT);
    box.hitTest(pressAt(160, 110));
    EXPECT_EQ(box.hitTest(MouseEvent{260, 310, -1, MOUSE_DRAGGED}), EditorMenuBox::DRAGGING);
    EXPECT_EQ(box.x, 250);
    EXPECT_EQ(box.y, 300);
    box.hitTest(pressAt(260, 360));
    EXPECT_EQ(box.highlightedItem, 0);
    EXPECT_EQ(box.hitTest(MouseEvent{260, 310, 0, MOUSE_RELEASED}), EditorMenuBox::NOT_HIT);
    EXPECT_FALSE(box.dragging);
    EXPECT_EQ(box.highlightedItem, -1);
}

class EditorMenuTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        saved = generationSettings();
        // The 2D space as the game has it: the window's size.
        Scene2D& s = *GLManager::scene2D;
        s.windowSize = Int2(800, 600);
        s.spaceSize = Int2(800, 600);
        s.scale = Vector2f(1.f, 1.f);
    }
    void TearDown() override {
        generationSettings() = saved;
        EditorTest::TearDown();
    }
    // A press and a release; the boxes get their widths from a draw first.
    void click(int x, int y) {
        editor->drawOverlay(editortest::testFont(), 3);
        editor->handleMouse(pressAt(x, y), 3);
        editor->handleMouse(MouseEvent{x, y, 0, MOUSE_RELEASED}, 3);
    }
    void clickMenuButton() { click(760, 10); }
    void clickItem(size_t box, int item) {
        editor->drawOverlay(editortest::testFont(), 3);  // where the box is fitted
        const EditorMenuBox& b = *editor->openMenus.at(box);
        click(b.x + 20, b.y + 30 + 50 * item + 20);
    }
    std::vector<std::string> titles() const {
        std::vector<std::string> t;
        for (const auto& b : editor->openMenus) t.push_back(b->title);
        return t;
    }
    GenerationSettings saved;
};

// The "Menu" button opens one fresh main box in place of the boxes left
// open, and a box opened from another closes it, unless the user moved
// (pinned) it: texts never pile up.
TEST_F(EditorMenuTest, MenuButtonOpensOneFreshMainBoxAndBoxesReplaceTheirParent) {
    clickMenuButton();
    clickMenuButton();
    ASSERT_EQ(titles(), std::vector<std::string>{"Menu"});
    EXPECT_EQ(editor->openMenus[0]->x, 100);
    EXPECT_EQ(editor->openMenus[0]->y, 50);
    clickItem(0, 6);
    ASSERT_EQ(titles(), std::vector<std::string>{"Save and load"});
    EXPECT_EQ(editor->openMenus[0]->x, 150);
    EXPECT_EQ(editor->openMenus[0]->y, 100);

    // Dragged by its title bar, the box is pinned: the button keeps it.
    const EditorMenuBox& moved = *editor->openMenus[0];
    editor->drawOverlay(editortest::testFont(), 3);
    editor->handleMouse(pressAt(moved.x + 10, moved.y + 10), 3);
    editor->handleMouse(MouseEvent{moved.x + 40, moved.y + 30, -1, MOUSE_DRAGGED}, 3);
    editor->handleMouse(MouseEvent{moved.x + 40, moved.y + 30, 0, MOUSE_RELEASED}, 3);
    EXPECT_TRUE(editor->openMenus[0]->pinned);
    clickMenuButton();
    ASSERT_EQ(titles(), (std::vector<std::string>{"Save and load", "Menu"}));
    editor->drawOverlay(editortest::testFont(), 3);  // the new box's width
    const EditorMenuBox& b = *editor->openMenus[1];
    click(b.x + b.width - 5, b.y + 5);  // the main box's cross
    ASSERT_EQ(titles(), std::vector<std::string>{"Save and load"});

    // Load from the menu: the first cube type becomes current.
    clickItem(0, 0);  // save
    editor->currentCubeType = 2;
    clickItem(0, 1);  // load
    EXPECT_EQ(editor->currentCubeType, 0);
    EXPECT_EQ(titles().size(), 1u) << "the box stays";
}

TEST_F(EditorMenuTest, ConfigurationBoxesMarkTheSettingAndCloseOnChoice) {
    clickMenuButton();
    clickItem(0, 3);  // Generate landscapes
    ASSERT_EQ(titles(), std::vector<std::string>{"Generate landscapes"});
    clickItem(0, 1);
    ASSERT_EQ(titles(), std::vector<std::string>{"Configure heightmap accuracy"})
        << "the box it came from closes";
    clickItem(0, 3);
    EXPECT_EQ(generationSettings().heightmapAccuracy, 8);
    EXPECT_TRUE(titles().empty());

    // A pinned parent stays: a configuration box opened twice shows two.
    clickMenuButton();
    clickItem(0, 3);
    editor->openMenus[0]->pinned = true;
    clickItem(0, 1);
    clickItem(0, 1);
    ASSERT_EQ(titles(), (std::vector<std::string>{"Generate landscapes",
                                                 "Configure heightmap accuracy",
                                                 "Configure heightmap accuracy"}));
    EXPECT_EQ(editor->openMenus[1]->items,
              (std::vector<std::string>{"Subdivision 1 cube: very accurate",
                                        "Subdivision 2 cubes", "Subdivision 4 cubes",
                                        "Subdivision 8 cubes <= "}));
    generationSettings().heightmapAccuracy = 2;
    // Both open at the same place; the older one gets the click. (The
    // parent, which they overlap, is moved out of the way first.)
    editor->openMenus[0]->y = 1000;
    EditorMenuBox* second = editor->openMenus[2].get();
    editor->drawOverlay(editortest::testFont(), 3);
    editor->openMenus[0]->y = 1000;  // the fitting brought it back in
    editor->handleMouse(pressAt(second->x + 20, second->y + 30 + 50 * 3 + 20), 3);
    editor->handleMouse(MouseEvent{0, 0, 0, MOUSE_RELEASED}, 3);
    EXPECT_EQ(generationSettings().heightmapAccuracy, 8);
    ASSERT_EQ(titles().size(), 2u);
    EXPECT_EQ(editor->openMenus[1].get(), second);

    const struct {
        int item;
        const char* marked;
    } defaults[] = {{0, "None <= "}, {2, "x2 (medium) <= "}, {3, "None <= "}};
    for (const auto& d : defaults) {
        clickItem(0, d.item);
        const std::vector<std::string>& items = editor->openMenus.back()->items;
        EXPECT_NE(std::find(items.begin(), items.end(), d.marked), items.end()) << d.marked;
    }
}

// At 640 x 480 every box, opened from the menu as a user does, lies inside
// the window and above the readouts; long labels are shortened, the list of
// 20 cube types scrolls with the wheel and the page keys, and the help's
// picture is made smaller rather than covering the readouts.
TEST_F(EditorMenuTest, EveryBoxFitsA640By480Window) {
    Scene2D& space = *GLManager::scene2D;
    space.windowSize = space.spaceSize = Int2(640, 480);
    for (int i = 3; i < 20; ++i)
        world->addCubeType(editortest::sameNames("stone.png"), {true, true, true}, true);
    Font& font = editortest::testFont();
    const int bottom = editor->readoutsTop(font, 480);
    const std::vector<int> mainItems = {0, 1, 2, 3, 4, 5, 6};
    auto expectInside = [&](const std::string& what) {
        editor->drawOverlay(font, 3);
        for (const auto& b : editor->openMenus) {
            SCOPED_TRACE(what + ": " + b->title);
            EXPECT_GE(b->x, 0);
            EXPECT_GE(b->y, 0);
            EXPECT_LE(b->x + b->width, 640);
            EXPECT_LE(b->y + b->height() + b->pictureHeight(), bottom);
            if (b->y < 32) {
                EXPECT_LE(b->x + b->width, 640 - 100) << "clear of the Menu button";
            }
            for (int i = 0; i < static_cast<int>(b->items.size()); ++i)
                EXPECT_LE(font.textWidth(-1, b->shownLabel(font, i), 1.f) + 2 * 15, b->width)
                    << b->items[size_t(i)];
        }
    };
    for (int item : mainItems) {
        click(620, 10);
        clickItem(0, item);
        expectInside("menu item " + std::to_string(item));
        // Every item of the box opened (the ones that open further boxes).
        const std::string title = editor->openMenus.back()->title;
        if (title == "Generate landscapes") {
            for (int sub : {0, 1, 2, 3, 4}) {
                click(620, 10);
                clickItem(0, 3);
                clickItem(0, sub);
                expectInside("landscape item " + std::to_string(sub));
            }
        }
    }

    // The cube types: 20 do not fit; the wheel and Page Down scroll.
    click(620, 10);
    clickItem(0, 1);
    clickItem(0, 0);
    ASSERT_EQ(titles(), std::vector<std::string>{"Select a cube type"});
    expectInside("cube types");
    EditorMenuBox& list = *editor->openMenus[0];
    ASSERT_LT(list.visibleCount(), 20);
    const int shown = list.visibleCount();
    editor->handleMouse(pressAt(list.x + 20, list.y + 40, 4), 3);
    EXPECT_EQ(list.firstItem, 1);
    mouseState.spaceX = list.x + 20;
    mouseState.spaceY = list.y + 40;
    const Int3 cursor = editor->cursor;
    press({KEY_PAGE_DOWN, KEY_PAGE_DOWN, KEY_PAGE_DOWN});
    EXPECT_EQ(list.firstItem, 20 - shown) << "scrolled to the end";
    EXPECT_EQ(editor->cursor, cursor) << "the page keys scrolled the list, not the cursor";
    clickItem(0, shown - 1);
    EXPECT_EQ(editor->currentCubeType, 19) << "the last type reached";
    expectInside("cube types scrolled");
    space.windowSize = space.spaceSize = Int2(800, 600);
}

TEST_F(EditorMenuTest, DeleteBoxCommandsShrinkTheGridAndCanBeUndone) {
    editor->fillBoxWithCubes(Int3(0, 0, 0), Int3(2, 2, 2), 0);
    editor->fillBoxWithCubes(Int3(100, 0, 0), Int3(101, 1, 1), 0);  // region 3
    const Int3 grown = worldIndexator->tableRegionSize;
    EXPECT_EQ(grown.x(), 5);
    clickMenuButton();
    clickItem(0, 4);  // Delete cubes and objects
    editor->cursor = Int3(100, 0, 0);
    clickItem(0, 2);  // clear the cursor's region
    EXPECT_EQ(worldIndexator->tableRegionSize.x(), 2) << "shrunk to the regions in use";
    editor->cursor = Int3(0, 0, 0);
    clickItem(0, 3);  // 8x8x8 regions around the cursor
    EXPECT_TRUE(allZones().empty());
    press({KEY_CTRL_Z, KEY_CTRL_Z});
    EXPECT_EQ(allZones().size(), 2u);
    EXPECT_EQ(worldIndexator->tableRegionSize.x(), 5);
    clickItem(0, 5);  // all regions
    EXPECT_TRUE(allZones().empty());
}

TEST_F(EditorTest, WheelZoomStaysWithinItsBounds) {
    for (int i = 0; i < 25; ++i) editor->handleMouse(pressAt(300, 300, 4), 3);
    EXPECT_EQ(editor->cameraDistance, 300.f);
    for (int i = 0; i < 25; ++i) editor->handleMouse(pressAt(300, 300, 3), 3);
    EXPECT_EQ(editor->cameraDistance, 0.f);
}

TEST_F(EditorTest, HeldLeftButtonPicksTheQuadrantFromTheCameraYaw) {
    const struct {
        float yaw;
        int quadrant;
        float stored;
    } cases[] = {{-180.f, 0, 180.f}, {0.f, 2, 360.f}, {-90.f, 3, 450.f}, {-260.f, 1, 270.f}};
    Camera& camera = *GLManager::scene3D->camera;
    mouseState.buttons[0] = true;
    for (const auto& c : cases) {
        camera.setAngleY(c.yaw);
        editor->updateCamera();
        EXPECT_EQ(editor->viewQuadrant, c.quadrant) << c.yaw;
        EXPECT_EQ(editor->cameraRotation[1], c.stored) << c.yaw;
    }
    mouseState.buttons[0] = false;
}

TEST_F(EditorMenuTest, MissingHeightmapGetsItsOwnBoxClosedByOk) {
    ASSERT_EQ(std::rename("world_heightmap.png", "world_heightmap.png.away"), 0);
    clickMenuButton();
    clickItem(0, 3);  // Generate landscapes
    clickItem(0, 5);  // 8x8 regions from the heightmap
    const bool missingBox = titles() == std::vector<std::string>{"Missing heightmap file!"};
    std::rename("world_heightmap.png.away", "world_heightmap.png");
    ASSERT_TRUE(missingBox);
    EXPECT_EQ(editor->openMenus[0]->items, std::vector<std::string>{"Ok"});
    EXPECT_TRUE(allZones().empty()) << "nothing generated";
    clickItem(0, 0);
    EXPECT_TRUE(editor->openMenus.empty());
}

TEST_F(EditorMenuTest, DamagedHeightmapIsReportedOnTheConsoleAndInTheHeightmapBox) {
    editor->fillBoxWithCubes(Int3(0, 0, 0), Int3(3, 2, 3), 0);
    const size_t zones = allZones().size();
    DamagedHeightmap damaged;
    clickMenuButton();
    clickItem(0, 3);  // Generate landscapes
    testing::internal::CaptureStdout();
    clickItem(0, 5);  // 8x8 regions from the heightmap
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string("Generate random full world ...\n") + DamagedHeightmap::REPORT);
    ASSERT_EQ(titles(), std::vector<std::string>{"Missing heightmap file!"});
    EXPECT_EQ(editor->openMenus[0]->items, std::vector<std::string>{"Ok"});
    EXPECT_EQ(allZones().size(), zones) << "nothing generated";
    EXPECT_EQ(editor->history.undoCount(), 0u) << "no undo step";
    clickItem(0, 0);
    EXPECT_TRUE(editor->openMenus.empty());
}
