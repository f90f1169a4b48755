// The editor's command table: a command run by its key and by its menu item
// leaves the same world file; commands that change the cube types wait for
// the question series; a script object out of the grid's reach is refused;
// the menus reach every command; the help rows fit their panel (with a
// screenshot of the "Help" box kept under the build folder).
#include "EditorFixture.h"

#include "Font.h"
#include "Pictures.h"
#include "Scene2D.h"
#include "TestSupport.h"
#include "editor/EditorCommands.h"
#include "editor/EditorMenuBox.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

using editortest::EditorTest;

namespace {

// A mouse event at a point with the given press state; the third field is left 0.
MouseEvent mouseAt(int x, int y, int state) { return MouseEvent{x, y, 0, state}; }

// The 2D scene is fixed at 800 x 600 with scale 1, so click points computed from a menu box's
// position land on the window pixels the box is drawn on.
class EditorCommandsTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        Scene2D& s = *GLManager::scene2D;
        s.windowSize = Int2(800, 600);
        s.spaceSize = Int2(800, 600);
        s.scale = Vector2f(1.f, 1.f);
        // Seeding needs the editor and world that the base SetUp creates, so it comes after that
        // call.
        seedWorld();
    }

    // Boxes in three regions, two script objects, the cursor on a box's
    // centre.
    void seedWorld() {
        editor->fillBoxWithCubes(Int3(0, 0, 0), Int3(2, 2, 2), 0);
        editor->fillBoxWithCubes(Int3(4, 0, 0), Int3(9, 3, 5), 1);
        editor->fillBoxWithCubes(Int3(-20, -3, 2), Int3(-12, 4, 9), 2);
        // This box and the object at (72, 3, 72) lie far from the rest. Deleting them lets the
        // region grid shrink, which the far-region cases and the deletion test rely on.
        editor->fillBoxWithCubes(Int3(70, 0, 70), Int3(75, 2, 75), 1);
        // Two script objects: objectCount checks later expect 2, or 3 after one placement.
        world->addObject(Vector3f(3.f, 1.f, 1.f), 1);
        world->addObject(Vector3f(72.f, 3.f, 72.f), 0);
        editor->cursor = Int3(1, 1, 1);
        editor->currentCubeType = 1;
        editor->currentScriptObjectType = 1;
    }

    // A fresh world and editor, as SetUp made them.
    void restart() {
        editor.reset();
        world.reset();
        // EditorTest::SetUp assigns savedKeyboard again, so the value from the first SetUp is held
        // across the second call.
        KeyboardManager* gameKeyboard = savedKeyboard;
        EditorTest::SetUp();
        savedKeyboard = gameKeyboard;  // still the one to put back at the end
        seedWorld();
    }

    // The world is saved to a side file in the temp folder and read back as a byte string for
    // comparison. world.dat, which the load commands read, is left untouched.
    std::string worldBytes() {
        const std::string path = dir.file("compared.dat");
        world->saveWorldTo(path);
        return testsupport::readFile(path);
    }

    // Answers a question series with a face file that exists.
    void answerQuestions() {
        // A face file name that exists, then six Enters (code 13) and four yes/no keys.
        typeText("dirt.png");
        press({13, 13, 13, 13, 13, 13, 'y', 'n', 'y', 'n'});
    }

    // Opens the box alone and clicks its item.
    void clickMenuItem(const std::string& title, int item) {
        // Clearing the open boxes makes the new box the only one, so back() is that box. It is
        // drawn once before its position is read for the click.
        editor->openMenus.clear();
        editor->openMenu(title, nullptr);
        editor->drawOverlay(editortest::testFont(), 3);
        const EditorMenuBox& b = *editor->openMenus.back();
        // The click point is 20 in from the left and 20 into a 50-high row below the title bar.
        // For example, item 2 is clicked at b.y + TITLE_HEIGHT + 120.
        const int x = b.x + 20, y = b.y + EditorMenuBox::TITLE_HEIGHT + 50 * item + 20;
        // A click is a press and a release at the same point.
        editor->handleMouse(mouseAt(x, y, MOUSE_PRESSED), 3);
        editor->handleMouse(mouseAt(x, y, MOUSE_RELEASED), 3);
    }

    // Runs the given steps with stdout captured and returns what they printed, so console replies
    // can be searched.
    std::string output(const std::function<void()>& run) {
        testing::internal::CaptureStdout();
        run();
        return testing::internal::GetCapturedStdout();
    }

    // Folder for the comparison snapshots; it lives as long as the fixture.
    testsupport::TempDir dir;
};

}  // namespace

// Each case runs twice from a fresh restart, once by its key chord and once by its menu item, and
// the two world snapshots must match.
TEST_F(EditorCommandsTest, KeyAndMenuItemLeaveTheSameWorld) {
    // As an int, 't' can go into the held-keys list next to F2 and F3.
    const int T = 't';
    const struct {
        const char* what;
        std::vector<int> held;
        int key;
        const char* box;
        int item;
        Int3 cursor;
        // Run after the command, the same way for both.
        std::function<void()> then;
        // The save case ends by loading what it saved, so the world must come back as it was;
        // every other case must change the world.
        bool changesWorld;
    } cases[] = {
        {"delete item", {}, 127, "Delete cubes and objects", 0, Int3(1, 1, 1), nullptr, true},
        {"delete nearest item", {}, 'd', "Delete cubes and objects", 1, Int3(8, 2, 2), nullptr,
         true},
        {"clear a far region: the grid shrinks", {F2}, 'd', "Delete cubes and objects", 2,
         Int3(71, 1, 71), nullptr, true},
        {"clear all regions", {F2}, 127, "Delete cubes and objects", 5, Int3(1, 1, 1), nullptr,
         true},
        {"generate one region", {}, 'g', "Generate one region", 0, Int3(0, 40, 0), nullptr, true},
        {"generate hillside 3", {'3'}, 'g', "Generate one region", 3, Int3(0, 40, 0), nullptr,
         true},
        {"generate a landscape", {F2}, 'g', "Generate landscapes", 5, Int3(0, 40, 0), nullptr,
         true},
        {"shadows of one region", {}, 'h', "Shadows calculation", 0, Int3(1, 1, 1), nullptr,
         true},
        {"shadows of all regions", {F2}, 'h', "Shadows calculation", 1, Int3(1, 1, 1), nullptr,
         true},
        {"remove the last cube type", {F3}, 'r', "Cube aggregate types", 3, Int3(1, 1, 1),
         nullptr, true},
        {"next cube type, then fill", {F3}, KEY_PAGE_UP, "Cube aggregate types", 2,
         Int3(30, 30, 30), [&] { press({' '}); editor->cursor = Int3(31, 31, 31); press({' '}); },
         true},
        {"previous cube type, then fill", {F3}, KEY_PAGE_DOWN, "Cube aggregate types", 1,
         Int3(30, 30, 30), [&] { press({' '}); editor->cursor = Int3(31, 31, 31); press({' '}); },
         true},
        {"next script object type, then place", {T}, KEY_PAGE_UP, "Script object types", 1,
         Int3(30, 30, 30), [&] { press({'x'}); }, true},
        {"previous script object type, then place", {T}, KEY_PAGE_DOWN, "Script object types",
         0, Int3(30, 30, 30), [&] { press({'x'}); }, true},
        {"modify the current cube type", {F3}, 'm', "Cube aggregate types", 4, Int3(1, 1, 1),
         [&] { answerQuestions(); }, true},
        {"add a cube type", {F3}, 'q', "Cube aggregate types", 5, Int3(1, 1, 1),
         [&] { answerQuestions(); }, true},
        {"save, then clear and load", {}, 's', "Save and load", 0, Int3(1, 1, 1),
         [&] { press({127}, {F2}); press({'l'}); }, false},
        {"load", {}, 'l', "Save and load", 1, Int3(1, 1, 1), nullptr, true},
    };
    // The world file the load commands read: the seed world without its
    // first box.
    press({127});
    // Del at the seed cursor (1, 1, 1) removes the first box first, so loading this file visibly
    // differs from the seed world.
    const std::string fileToLoad = worldBytes();

    for (const auto& c : cases) {
        std::string before, byKey, byMenu;
        for (int way = 0; way < 2; ++way) {
            restart();
            // Written under the relative name the load command reads, the same file for both ways.
            testsupport::writeFile("world.dat", fileToLoad);
            // restart resets the cursor to (1, 1, 1), so the case's cursor is set after it.
            editor->cursor = c.cursor;
            before = worldBytes();
            output([&] {
                if (way == 0) {
                    // Held keys are set directly in keyDown around the press to make chords such
                    // as F2+d. They are released before `then` runs so they do not change its
                    // keys.
                    for (int h : c.held) keyboard.keyDown[h] = true;
                    press({c.key});
                    for (int h : c.held) keyboard.keyDown[h] = false;
                } else {
                    clickMenuItem(c.box, c.item);
                }
                if (c.then) c.then();
            });
            (way == 0 ? byKey : byMenu) = worldBytes();
        }
        // before comes from the second pass, but both passes start from the same restart and file,
        // so it also stands for the first.
        EXPECT_TRUE(byKey == byMenu) << c.what;
        // Without this check, a command that did nothing either way would pass the equality above.
        if (c.changesWorld) EXPECT_NE(byKey, before) << c.what << ": the command did nothing";
        else EXPECT_EQ(byKey, before) << c.what;
    }
}

TEST_F(EditorCommandsTest, DeletionKeysShrinkTheGridAndUndoBringsItBack) {
    // After seeding, the grid spans the far box too.
    const Int3 grown = worldIndexator->tableRegionSize;
    editor->cursor = Int3(71, 1, 71);
    // F2+d with the cursor in the far box's region clears that region.
    press({'d'}, {F2});
    EXPECT_NE(worldIndexator->tableRegionSize, grown) << "shrunk to the regions in use";
    // Undo brings back both the grid size and the far script object.
    press({KEY_CTRL_Z});
    EXPECT_EQ(worldIndexator->tableRegionSize, grown);
    EXPECT_EQ(objectCount(), 2u);
}

TEST_F(EditorCommandsTest, CubeTypeCommandsWaitForTheQuestionSeries) {
    // With one cube type left, the series to redefine it runs while the
    // menu tries to remove it: the removal is refused, and the series
    // redefines the type that is still there.
    while (world->getNbCubeType() > 1) world->removeLastCubeType();
    editor->currentCubeType = 0;
    press({'m'}, {F3});
    // questionStep 1 shows the series is waiting for its first answer.
    ASSERT_EQ(editor->questionStep, 1);
    const std::string refused = output([&] { clickMenuItem("Cube aggregate types", 3); });
    EXPECT_NE(refused.find("Cannot remove last cube type while a cube type is being defined"),
              std::string::npos)
        << refused;
    // The refused removal leaves the single type in place.
    EXPECT_EQ(world->getNbCubeType(), 1);
    typeText("sand.png");
    press({13, 13, 13, 13, 13, 13, 'y', 'y', 'y', 'y'});
    EXPECT_EQ(editor->questionStep, 0);
    ASSERT_EQ(world->getNbCubeType(), 1);
    // The series changed the type that was current when it began: face 3 now names the typed file.
    EXPECT_EQ(world->getCubeType(0)->textureFaceName[3], "sand.png");

    // Every command that changes the type list or loads a world, from its
    // menu item during a series: refused with its console line.
    const struct {
        const char* command;
        int item;
    } refusedItems[] = {{"remove last cube type", 3}, {"modify cube type", 4},
                        {"add cube type", 5}};
    // A second type is added so the removal is refused because of the series, not because it is
    // the last type; F3+q then opens an add series.
    world->addCubeType(editortest::sameNames("dirt.png"), {true, true, true}, true);
    press({'q'}, {F3});
    const std::string before = worldBytes();
    for (const auto& r : refusedItems) {
        const std::string out = output([&] { clickMenuItem("Cube aggregate types", r.item); });
        // Each refusal reads "Cannot <command> while ...".
        EXPECT_NE(out.find(std::string("Cannot ") + r.command + " while"), std::string::npos)
            << out;
    }
    // A saved world file exists, so the refusal of the load below comes from the open series.
    ASSERT_TRUE(world->saveWorld());
    const std::string out = output([&] { clickMenuItem("Save and load", 1); });
    EXPECT_NE(out.find("Cannot load world while"), std::string::npos) << out;
    EXPECT_EQ(worldBytes(), before);
    // Still 2: the pending add series has not added its type yet.
    EXPECT_EQ(world->getNbCubeType(), 2);
    EXPECT_EQ(editor->questionStep, 1) << "the series goes on";
    press({27});
}

// The series targets type 2 and is answered only after that type is removed, while the current
// type is changed to 0.
TEST_F(EditorCommandsTest, SeriesForATypeThatNoLongerExistsChangesNothing) {
    // The list shrinks behind the series' back (not through a command).
    editor->currentCubeType = 2;
    press({'m'}, {F3});
    world->removeLastCubeType();
    editor->currentCubeType = 0;
    typeText("sand.png");
    const std::string out =
        output([&] { press({13, 13, 13, 13, 13, 13, 'y', 'y', 'y', 'y'}); });
    // The reply numbers types from 1: index 2 appears as "Cube type 3".
    EXPECT_NE(out.find("Cube type 3 no longer exists: nothing was redefined"), std::string::npos)
        << out;
    EXPECT_EQ(editor->questionStep, 0);
    // No type was redefined in place of the missing one.
    EXPECT_EQ(world->getNbCubeType(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_NE(world->getCubeType(i)->textureFaceName[0], "sand.png") << i;
}

TEST_F(EditorCommandsTest, ScriptObjectOutOfTheGridsReachIsRefused) {
    const std::string before = worldBytes();
    // A refused placement must not add an undo step.
    const size_t steps = editor->history.undoCount();
    // Far points along +x, -y and +z, all rejected with a console line.
    for (const Int3& far : {Int3(200000, 0, 0), Int3(0, -200000, 0), Int3(5, 5, 90000)}) {
        editor->cursor = far;
        const std::string out = output([&] { press({'x'}); });
        EXPECT_NE(out.find("Cannot place anything at"), std::string::npos) << out;
    }
    EXPECT_EQ(worldBytes(), before);
    EXPECT_EQ(editor->history.undoCount(), steps) << "a refused placement is no undo step";
    // A point outside the boxes but near the world is accepted: two seeded objects plus this one
    // make 3.
    editor->cursor = Int3(40, 1, 1);
    press({'x'});
    EXPECT_EQ(objectCount(), 3u) << "placing near the world still works";
}

// Walks the menu tree depth-first from "Menu", trying every item label as a box title; the seen
// set stops repeats and cycles.
TEST_F(EditorCommandsTest, MenusReachEveryCommandWithAMenuLabel) {
    std::set<std::string> seen, labels;
    std::vector<std::string> pending = {"Menu"};
    while (!pending.empty()) {
        const std::string title = pending.back();
        pending.pop_back();
        if (!seen.insert(title).second) continue;
        EditorMenuBox* box = editor->openMenu(title, nullptr);
        for (const std::string& item : box->items) {
            labels.insert(item);
            pending.push_back(item);  // a label that is no box's title opens none
        }
        editor->closeMenu(box);
    }
    // A command with a menu label must match exactly one item label; a command without one must
    // have at least one key.
    for (const EditorCommand& c : editorCommands()) {
        if (c.menuLabel != nullptr)
            EXPECT_EQ(labels.count(menuItemLabel(c)), 1u) << c.name << " has no menu item";
        else
            EXPECT_FALSE(c.keys.empty()) << c.name << " can be run neither by key nor by menu";
    }
}

// The code of a key as hints name it; -1 for none.
int keyNamed(const std::string& name) {
    // Searches every code from 1 up and returns the first whose hint name matches.
    for (int code = 1; code < KEY_CODE_COUNT; ++code)
        if (editorKeyName(code) == name) return code;
    return -1;
}

TEST_F(EditorCommandsTest, MenuHintsNameTheKeysThatRunTheirCommand) {
    // The page keys once named the wrong way round by hand.
    const struct {
        const char* command;
        const char* item;
    } pageKeys[] = {
        {"previous cube type", "Previous cube type [F3+PgDn]"},
        {"next cube type", "Next cube type [F3+PgUp]"},
        {"previous script object type", "Previous script object type [t+PgDn]"},
        {"next script object type", "Next script object type [t+PgUp]"},
    };
    for (const auto& p : pageKeys)
        EXPECT_EQ(menuItemLabel(*findEditorCommand(p.command)), p.item);

    // Every item's hint, read back as keys and typed, runs the item's own
    // command.
    int checked = 0;
    for (const EditorCommand& c : editorCommands()) {
        if (c.menuLabel == nullptr || c.keys.empty()) continue;
        const std::string item = menuItemLabel(c);
        // The hint is the text between the last " [" and a final ']': "Next cube type [F3+PgUp]"
        // gives "F3+PgUp".
        const size_t open = item.rfind(" ["), close = item.rfind(']');
        ASSERT_TRUE(open != std::string::npos && close == item.size() - 1) << item;
        std::string hint = item.substr(open + 2, close - open - 2);
        hint = hint.substr(0, hint.find(" / "));  // the first of several keys
        int held = -1, key = keyNamed(hint);
        const size_t plus = hint.find('+');
        // The whole hint is tried as one key name first. Only if that fails is it split at its
        // first '+': "F3+PgUp" becomes F3 held and PgUp pressed.
        if (key < 0 && plus != std::string::npos) {
            held = keyNamed(hint.substr(0, plus));
            key = keyNamed(hint.substr(plus + 1));
        }
        ASSERT_GE(key, 0) << item;
        if (held >= 0) keyboard.keyDown[held] = true;
        // Pointer equality: the key must reach this very command entry, not one with an equal
        // label.
        EXPECT_EQ(commandForKey(key, &Editor3D::keyHeld), &c) << item;
        if (held >= 0) keyboard.keyDown[held] = false;
        ++checked;
    }
    // Guards against the loop skipping every command and passing with nothing checked.
    EXPECT_GT(checked, 20);
}

TEST_F(EditorCommandsTest, HelpRowsFitThePanelAndNameEveryKeyCommand) {
    const std::vector<std::pair<std::string, std::string>> rows = editorHelpRows();
    std::string keys;
    // Each key text gets a trailing " |", so the search below matches the whole end of a row's key
    // text, e.g. "s / l |".
    for (const auto& row : rows) keys += row.first + " | ";
    for (const char* k : {"Space", "F2+d", "Del", "F2+g", "F3+q", "F3+PgDn / F3+PgUp",
                          "t+PgDn / t+PgUp", "Arrows / PgUp / PgDn", "s / l", "Ctrl+Z",
                          "Ctrl+Y / Ctrl+Shift+Z"})
        EXPECT_NE(keys.find(std::string(k) + " |"), std::string::npos) << k << " in " << keys;

    // Item 0 of the main box replaces it with the Help box.
    clickMenuItem("Menu", 0);
    ASSERT_EQ(editor->openMenus.back()->title, "Help");
    EditorMenuBox& help = *editor->openMenus.back();
    ASSERT_EQ(help.textRows, rows);
    Font& font = editortest::testFont();
    // Vertical fit: the rows start at ROWS_TOP, each rowHeight high, and must end at or above
    // ROWS_BOTTOM.
    EXPECT_LE(EditorMenuBox::ROWS_TOP + EditorMenuBox::rowHeight(font) * int(rows.size()),
              EditorMenuBox::ROWS_BOTTOM)
        << "every row above the panel's last line";
    EXPECT_LE(help.rowsRightEdge(font), EditorMenuBox::ROWS_RIGHT) << "no row cut off";

    // The box over a plain background, kept for a look.
    glClearColor(0.35f, 0.55f, 0.75f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The 2D pass in the state a game script draws it in.
    GLManager::scene2D->beginOverlayPass();
    glEnable(GL_BLEND);
    editor->drawOverlay(font, 3);
    const int w = 800, h = 600;
    // The picture holds 3 bytes per pixel in rows of w, read at (y * w + x) * 3.
    const Bytes flipped = testsupport::readWindowPicture(w, h);
    testsupport::keepPicture(flipped, w, h, "editor_help.png");

    // The first row's key is drawn in gold on the dark panel.
    const int top = help.y + help.height() + EditorMenuBox::ROWS_TOP;
    bool gold = false;
    for (int y = top; y < top + EditorMenuBox::rowHeight(font); ++y)
        for (int x = help.x + EditorMenuBox::ROWS_LEFT; x < help.x + 80; ++x) {
            const unsigned char* p = &flipped[(size_t(y) * w + x) * 3];
            if (p[0] > 200 && p[1] > 150 && p[2] < 150) gold = true;
        }
    EXPECT_TRUE(gold);
}

TEST_F(EditorCommandsTest, SelectionHelpPageFitsAndNamesItsKeys) {
    // true asks for the second help page; the first page (false) must not list Ctrl+C.
    const std::vector<std::pair<std::string, std::string>> rows = editorHelpRows(true);
    std::string keys;
    for (const auto& row : rows) keys += row.first + " | ";
    // These key texts are searched as plain substrings, without the trailing " |".
    for (const char* k : {"b / n / Ctrl+D", "Ctrl+C / Ctrl+X / Ctrl+V", "F4+Arrows/PgUp/PgDn",
                          "F6+Arrows/PgUp/PgDn", "F7+Arrows/PgUp/PgDn",
                          "Ctrl+R", "F2+Ctrl+F / Ctrl+F", "Ctrl+T", "Ctrl+E",
                          "Ctrl+O / Ctrl+W / Backspace", "Ctrl+S / Ctrl+L"})
        EXPECT_NE(keys.find(k), std::string::npos) << k << " in " << keys;
    for (const auto& row : editorHelpRows(false))
        EXPECT_EQ(row.first.find("Ctrl+C"), std::string::npos) << "only on the second page";

    // Item 0 of "Selections and parts" opens the second help page as its own box.
    clickMenuItem("Selections and parts", 0);
    ASSERT_EQ(editor->openMenus.back()->title, "Help: selections and parts");
    EditorMenuBox& help = *editor->openMenus.back();
    ASSERT_EQ(help.textRows, rows);
    Font& font = editortest::testFont();
    EXPECT_LE(EditorMenuBox::ROWS_TOP + EditorMenuBox::rowHeight(font) * int(rows.size()),
              EditorMenuBox::ROWS_BOTTOM);
    EXPECT_LE(help.rowsRightEdge(font), EditorMenuBox::ROWS_RIGHT) << "no row cut off";

    // The box over a plain background, kept for a look.
    glClearColor(0.35f, 0.55f, 0.75f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GLManager::scene2D->beginOverlayPass();
    glEnable(GL_BLEND);
    editor->drawOverlay(font, 3);
    const int w = 800, h = 600;
    const Bytes flipped = testsupport::readWindowPicture(w, h);
    testsupport::keepPicture(flipped, w, h, "editor_help_selections.png");
}
