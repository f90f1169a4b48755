// The editor's generation keys: G picks the hillside from the first held
// digit key, makes nothing without cube types, and is undone as one step.
#include "EditorFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
