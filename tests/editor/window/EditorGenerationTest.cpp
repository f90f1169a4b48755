// The editor's generation keys: G picks the hillside from the first held
// digit key, makes nothing without cube types, and is undone as one step.
#include "EditorFixture.h"

#include "InputDrain.h"
#include "InputEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using editortest::DamagedHeightmap;
using editortest::EditorTest;

TEST_F(EditorTest, GenerationKeyTakesTheHillsideFromTheFirstHeldDigit) {
    const struct {
        std::vector<int> held;
        const char* type;
    } cases[] = {
        {{}, "(type 0)"},
        {{'3'}, "(type 3)"},
        {{'4', '2'}, "(type 2)"},
        {{'!'}, "(type 1)"},  // Shift+1 on a common keyboard
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        for (int h : c.held) keyboard.keyDown[h] = true;
        editor->handleKey('g', 3);
        for (int h : c.held) keyboard.keyDown[h] = false;
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(c.type), std::string::npos) << out;
    }
    EXPECT_FALSE(allZones().empty());
    const size_t steps = editor->history.undoCount();
    EXPECT_EQ(steps, 4u) << "one undo step per generation";
    for (size_t i = 0; i < steps; ++i) press({KEY_CTRL_Z});
    EXPECT_TRUE(allZones().empty());

    // Without cube types nothing is generated.
    while (world->getNbCubeType() > 0) world->removeLastCubeType();
    press({'g'});
    EXPECT_TRUE(allZones().empty());
}

// A digit pressed with Shift and released after it, through the window's
// input queue, leaves no digit held: G builds the plain region again.
TEST_F(EditorTest, DigitReleasedAfterShiftNoLongerPicksTheHillside) {
    constexpr int SHIFT = 50, ONE = 10;  // physical keys
    auto deliver = [&](std::initializer_list<platform::InputEvent> events) {
        for (const platform::InputEvent& e : events) platform::pushInputEvent(e);
        std::vector<platform::InputEvent> queued;
        platform::takeInputEvents(queued);
        drainInput(queued, keyboard, mouseState);
    };
    using testsupport::charKey;
    using testsupport::specialKey;
    deliver({specialKey(true, SHIFT, platform::SpecialKey::other), charKey(true, ONE, '!', true)});
    ASSERT_TRUE(keyboard.isKeyDown('!'));
    deliver({specialKey(false, SHIFT, platform::SpecialKey::other, true), charKey(false, ONE, '1')});
    testing::internal::CaptureStdout();
    editor->handleKey('g', 3);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("(type 0)"), std::string::npos) << out;
}

TEST_F(EditorTest, LandscapeKeyWithADamagedHeightmapReportsItAndChangesNothing) {
    editor->fillBoxWithCubes(Int3(0, 0, 0), Int3(3, 2, 3), 0);
    const size_t zones = allZones().size();
    {
        DamagedHeightmap damaged;
        testing::internal::CaptureStdout();
        press({'g'}, {F2});
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  std::string("Generate random full world ...\n") + DamagedHeightmap::REPORT);
        EXPECT_EQ(allZones().size(), zones);
        EXPECT_EQ(editor->history.undoCount(), 0u) << "no undo step";
    }
    // With the picture back the same key generates the landscape.
    testing::internal::CaptureStdout();
    press({'g'}, {F2});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("... Generate random full world done."), std::string::npos) << out;
    EXPECT_GT(allZones().size(), zones);
}
