// What the editor shows besides the world: the readouts of the cursor and
// the cube type, the note after a command (the console lines stay), the
// question series' panel with each question's hint and the texture files
// (Tab completes), and menu boxes as wide as their labels. Pictures of the
// readouts and of the question panel are kept under the build folder
// (test-artefacts/editor_readouts.png, editor_question_texture.png,
// editor_question_flag.png).
#include "EditorFixture.h"

#include "Font.h"
#include "FrameClock.h"
#include "Pictures.h"
#include "Scene2D.h"
#include "editor/EditorMenuBox.h"
#include "editor/EditorNote.h"
#include "editor/NameCompletion.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using editortest::EditorTest;

namespace {

// Tests what the editor draws and says besides the world: name completion, timed notes, readout
// strings, command notes and console lines, the texture question series, and menu box widths. The
// picture tests clear the window to blue, draw the overlay, read it back as RGB rows and check
// that every white text pixel lies within the bounding rectangle of the dark panel pixels. W and H
// set both the 2D space in SetUp and the row width that at() indexes with, so the two must stay
// equal.
const int W = 800, H = 600;

class EditorReadoutsTest : public EditorTest {
protected:
    // Space size equals window size at scale 1, so overlay units are pixels; the fixed areas that
    // expectTextOnPanels ignores rely on this.
    void SetUp() override {
        EditorTest::SetUp();
        Scene2D& s = *GLManager::scene2D;
        s.windowSize = Int2(W, H);
        s.spaceSize = Int2(W, H);
        s.scale = Vector2f(1.f, 1.f);
    }

    // The overlay over a plain blue background, as RGB rows from the top;
    // kept as test-artefacts/NAME.png.
    Bytes picture(const std::string& name) {
        // Blue is about 89, 140, 191 in bytes: each channel is above isPanel's limits (60, 80,
        // 110), and 191 is below isText's 200, so bare background counts as neither.
        glClearColor(0.35f, 0.55f, 0.75f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        GLManager::scene2D->beginOverlayPass();
        // Blending lets the panels' partial opacity darken the blue instead of replacing it, which
        // is what isPanel's thresholds expect.
        glEnable(GL_BLEND);
        editor->drawOverlay(editortest::testFont(), 3);
        const Bytes rows = testsupport::readWindowPicture(W, H);
        testsupport::keepPicture(rows, W, H, name + ".png");
        return rows;
    }

    // Presses keys, with the held keys down, and returns the latest note, whether or not it is
    // still shown.
    std::string noteAfter(std::initializer_list<int> keys, std::initializer_list<int> held = {}) {
        press(keys, held);
        return editor->note.last();
    }
};

// Row-major RGB, three bytes per pixel: (10, 2) starts at (2 * 800 + 10) * 3 = 4830.
const unsigned char* at(const Bytes& rows, int x, int y) { return &rows[(size_t(y) * W + x) * 3]; }
bool isText(const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }
// The backing panels: black at least half opaque over the blue background.
bool isPanel(const unsigned char* p) { return p[0] < 60 && p[1] < 80 && p[2] < 110; }

// Starts inverted (left W, right -1), so the first add sets all four sides and an empty Box
// contains no point; bounds are inclusive.
struct Box {
    int left = W, top = H, right = -1, bottom = -1;
    void add(int x, int y) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    bool contains(int x, int y) const { return left <= x && x <= right && top <= y && y <= bottom; }
};

// Outside the "Menu" button (and the cube type's face pictures on the left),
// every white text pixel lies on the panels; returns the panels' extent.
Box expectTextOnPanels(const Bytes& rows) {
    // Skipped areas: the 100 x 30 Menu button at the top right, and the strip left of x 70 above y
    // 430 holding the face pictures.
    auto ignored = [](int x, int y) { return (x >= W - 100 && y < 30) || (x < 70 && y < 430); };
    Box panels;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (!ignored(x, y) && isPanel(at(rows, x, y))) panels.add(x, y);
    // A second pass, since the panels' full extent is known only after the first; text sitting in
    // a gap between panels still passes, as only the bounding rectangle is checked.
    int outside = 0, text = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (ignored(x, y) || !isText(at(rows, x, y))) continue;
            ++text;
            if (!panels.contains(x, y)) ++outside;
        }
    EXPECT_GT(text, 200) << "text is drawn";
    EXPECT_EQ(outside, 0) << "text pixels off the panels";
    return panels;
}

}  // namespace

// A matching name completes to the longest prefix all matches share: "gr" gives "grass_" from two
// names; "s" matches sand and stone, which share only "s"; with no match the typed text comes back
// unchanged.
TEST(NameCompletion, CompletesToWhatEveryMatchingNameBeginsWith) {
    const std::vector<std::string> names = {"grass_side.png", "grass_top.png", "sand.png", "stone.png"};
    const struct {
        const char* typed;
        const char* completed;
        size_t matches;
    } cases[] = {
        {"gr", "grass_", 2},       {"grass_t", "grass_top.png", 1}, {"s", "s", 2},
        {"st", "stone.png", 1},    {"stone.png", "stone.png", 1},   {"x", "x", 0},
        {"", "", 4},               {"stone.pngx", "stone.pngx", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(completeName(c.typed, names), c.completed) << c.typed;
        EXPECT_EQ(namesStartingWith(c.typed, names).size(), c.matches) << c.typed;
    }
}

// Shown for 3000 ms from its show time: at 12999 still shown, at 13000 gone, and at 9999, before
// the time, empty.
TEST(EditorNote, ShownForThreeSecondsFromItsTime) {
    EditorNote note;
    EXPECT_EQ(note.textAt(0), "");
    note.show("World saved to world.dat", 10000);
    const struct {
        int64_t now;
        const char* shown;
    } cases[] = {{10000, "World saved to world.dat"}, {12999, "World saved to world.dat"},
                 {13000, ""}, {9999, ""}};
    for (const auto& c : cases) EXPECT_EQ(note.textAt(c.now), c.shown) << c.now;
    note.show("Undone: fill", 20000);
    EXPECT_EQ(note.textAt(20000), "Undone: fill");
    EXPECT_EQ(note.last(), "Undone: fill");
}

// The expected strings imply 32-cube regions with flooring division: -1 gives -1, -64 gives -2,
// -65 gives -3, and 33 gives 1.
TEST_F(EditorTest, ReadoutsNameTheCursorItsRegionAndTheCubeType) {
    const struct {
        Int3 cursor;
        const char* text;
    } cursors[] = {
        {{0, 0, 0}, "Cursor: cube 0, 0, 0   region 0, 0, 0"},
        {{33, -1, -64}, "Cursor: cube 33, -1, -64   region 1, -1, -2"},
        {{31, 32, -65}, "Cursor: cube 31, 32, -65   region 0, 1, -3"},
    };
    for (const auto& c : cursors) {
        editor->cursor = c.cursor;
        EXPECT_EQ(editor->cursorReadout(), c.text);
    }

    // The readout counts from 1, so type index 1 reads "2 / 3"; the grass type lists each distinct
    // face name once, in face order.
    editor->currentCubeType = 1;
    EXPECT_EQ(editor->cubeTypeReadout(), "Cube type 2 / 3: dirt.png");
    world->addCubeType(CubeFaceNames{"grass_top.png", "dirt.png", "grass_side.png", "grass_side.png",
                                     "grass_side.png", "grass_side.png"},
                       {true, true, true}, true);
    editor->currentCubeType = 3;
    EXPECT_EQ(editor->cubeTypeReadout(), "Cube type 4 / 4: grass_top.png, dirt.png, grass_side.png");
    while (world->getNbCubeType() > 0) world->removeLastCubeType();
    EXPECT_EQ(editor->cubeTypeReadout(), "No cube type yet: F3+q adds one");

    // The argument is the number of types the game defines; with 3 the range reads 0 to 2, with 0
    // there is none.
    editor->currentScriptObjectType = 1;
    EXPECT_EQ(editor->scriptObjectReadout(3), "Script object type 1 (0 to 2)");
    EXPECT_EQ(editor->scriptObjectReadout(0), "Script object type: none (the game defines none)");
}

TEST_F(EditorReadoutsTest, NotesSayWhatTheCommandDidAndTheConsoleKeepsItsLines) {
    // Stdout is captured because the console lines are worded differently from the notes ("Undo:
    // fill" against "Undone: fill").
    testing::internal::CaptureStdout();
    EXPECT_EQ(noteAfter({KEY_CTRL_Z}), "Nothing to undo");
    EXPECT_EQ(noteAfter({KEY_CTRL_Y}), "Nothing to redo");
    // Space at two opposite corners makes the fill that the undo and redo then name.
    editor->cursor = Int3(0, 0, 0);
    press({' '});
    editor->cursor = Int3(3, 2, 2);
    press({' '});
    EXPECT_EQ(noteAfter({KEY_CTRL_Z}), "Undone: fill");
    EXPECT_EQ(noteAfter({KEY_CTRL_Y}), "Redone: fill");
    EXPECT_EQ(noteAfter({'g'}), "Region generated");
    // Holding '2' with 'g' picks hillside 2, named in both the note and the undo.
    EXPECT_EQ(noteAfter({'g'}, {'2'}), "Region generated: hillside 2");
    EXPECT_EQ(noteAfter({KEY_CTRL_Z}), "Undone: generate hillside 2");
    EXPECT_EQ(noteAfter({'h'}), "Shadows computed in the cursor's region");
    EXPECT_EQ(noteAfter({'s'}), "World saved to world.dat");
    EXPECT_EQ(noteAfter({'l'}), "World loaded from world.dat");
    const std::string console = testing::internal::GetCapturedStdout();
    for (const char* line : {"Nothing to undo\n", "Nothing to redo\n", "Undo: fill\n", "Redo: fill\n",
                             "Undo: generate hillside 2\n"})
        EXPECT_NE(console.find(line), std::string::npos) << line << " in " << console;
}

TEST_F(EditorReadoutsTest, TextureQuestionsListTheFilesAndTabCompletes) {
    // F3 held with 'q' starts the series at step 1; key 9 below is Tab.
    press({'q'}, {F3});
    ASSERT_EQ(editor->questionStep, 1);
    const std::vector<std::string>& files = editor->textureFiles();
    for (const char* name : {"grass_top.png", "grass_side.png", "stone.png"})
        EXPECT_NE(std::find(files.begin(), files.end(), name), files.end()) << name;
    typeText("gr");
    press({9});
    EXPECT_EQ(editor->textEntry.text, "grass_");
    const Box texture = expectTextOnPanels(picture("editor_question_texture"));
    typeText("t");
    press({9});
    EXPECT_EQ(editor->textEntry.text, "grass_top.png");
    // The caret stands after the completed name: "grass_top.png" has 13 characters.
    EXPECT_EQ(editor->textEntry.caret, 13);
    press({KEY_ENTER});
    EXPECT_EQ(editor->faceTextureNames[0], "grass_top.png");
    press({9});
    EXPECT_EQ(editor->textEntry.text, "grass_top.png") << "a whole name stays";

    // Five more Enters and 'y' bring the series to step 8, whose panel is pictured.
    press({KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER, 'y'});
    ASSERT_EQ(editor->questionStep, 8);
    const Box flag = expectTextOnPanels(picture("editor_question_flag"));
    // The panel keeps clear of the "Menu" button and inside the window.
    for (const Box& b : {texture, flag}) {
        EXPECT_LT(b.right, W - 100);
        EXPECT_LT(b.bottom, H - 1);
    }
    // Each question has its own hint.
    std::set<std::string> hints;
    // Prompts are asked of the class directly, for steps 1 to 10, so no series needs to run.
    for (int step = 1; step <= 10; ++step) hints.insert(Editor3D::questionPrompt(step));
    EXPECT_EQ(hints.size(), 10u);
    press({KEY_ESCAPE});
}

TEST_F(EditorReadoutsTest, ReadoutsAndNoteLieOnTheirPanels) {
    editor->cursor = Int3(-17, 3, 40);
    editor->currentCubeType = 2;
    editor->note.show("Undone: fill", elapsedMilliseconds());
    const Box panels = expectTextOnPanels(picture("editor_readouts"));
    // The readout panel reaches the window's last row.
    EXPECT_EQ(panels.bottom, H - 1) << "along the bottom";
}

// Walks the menu tree depth-first from "Menu", pushing every item label as a title to open next;
// the seen set keeps each title to one visit.
TEST_F(EditorReadoutsTest, EveryMenuBoxIsAsWideAsItsLabels) {
    Font& font = editortest::testFont();
    std::set<std::string> seen;
    std::vector<std::string> pending = {"Menu"};
    while (!pending.empty()) {
        const std::string title = pending.back();
        pending.pop_back();
        if (!seen.insert(title).second) continue;
        editor->openMenus.clear();
        EditorMenuBox* box = editor->openMenu(title, nullptr);
        editor->drawOverlay(font, 3);
        SCOPED_TRACE(title);
        // As wide as its texts, or as the window with the texts shortened.
        EXPECT_LE(box->x + box->width, W);
        // The title must end before the close cross on the box's right.
        EXPECT_LE(box->x + EditorMenuBox::TEXT_LEFT + font.textWidth(-1, box->shownTitle(font), 1.f),
                  box->x + box->width - EditorMenuBox::CROSS_SIZE);
        for (size_t i = 0; i < box->items.size(); ++i) {
            // Items with an icon need the gap and icon width beside their text.
            const int icon = box->itemIcons.count(int(i)) ? EditorMenuBox::ICON_GAP + EditorMenuBox::ICON_SIZE : 0;
            const std::string shown = box->shownLabel(font, int(i));
            // A shortened label is allowed only when the box has already grown to the full window
            // width.
            if (shown != box->items[i]) {
                EXPECT_EQ(box->width, W) << "shortened only when needed";
            }
            // Inside the item's highlight, which ends 10 units in from the box's side.
            EXPECT_LE(EditorMenuBox::ITEM_TEXT_LEFT + font.textWidth(-1, shown, 1.f) + icon,
                      box->width - 10)
                << box->items[i];
            pending.push_back(box->items[i]);
        }
    }
    // More than five distinct titles were reached, so the walk went past the main box.
    EXPECT_GT(seen.size(), 5u);
}
