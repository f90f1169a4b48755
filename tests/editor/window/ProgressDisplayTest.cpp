// The progress display of long editor computations in a real window: the
// bar shows up once the run has lasted a moment, and keys and mouse events
// given during the run are dropped while held keys keep their state.
#include "EditorFixture.h"

#include "GLManager.h"
#include "InputEvents.h"
#include "KeyboardManager.h"
#include "Scene2D.h"
#include "TestSupport.h"
#include "editor/ProgressDisplay.h"
#include "platform/Platform.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Brightness of a small square of the window as shown, in window pixels
// (the 2D space follows the window).
int shownBrightness(const std::string& shot, int x, int y) {
    testsupport::Pixel p = testsupport::averageColour(shot, x - 2, y - 2, 4, 4);
    return p.r + p.g + p.b;
}

std::string screenshot(const std::string& name) {
    glFinish();
    const std::string path = name;  // in the test window's folder
    EXPECT_TRUE(testsupport::windowScreenshot(platform::currentWindowId(), path));
    return path;
}

void showFrame(float grey) {
    glClearColor(grey, grey, grey, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    GLManager::swapBuffers();
    glFinish();
}

}  // namespace

TEST(ProgressDisplay, BarAppearsAfterAMomentAndInputGivenMeanwhileIsDropped) {
    KeyboardManager* frame = KeyboardManager::current;
    ASSERT_NE(frame, nullptr);
    frame->typedKeys.assign({'x'});
    frame->keyDown[KEY_F1 + 3] = true;  // F4 held since before the run
    mouseState.events.assign({MouseEvent{5, 5, 0, MOUSE_PRESSED}});
    showFrame(0.5f);
    const int W = GLManager::scene2D->spaceSize.x(), H = GLManager::scene2D->spaceSize.y();

    {
        ProgressDisplay display("Working ...");
        display.show(1, 4);
        const std::string early = screenshot("early.png");
        EXPECT_GT(shownBrightness(early, W / 2, H / 2), 300) << "nothing shown at once";

        // Given during the run: F5 typed and held, F4 let go, a click.
        platform::pushInputEvent(testsupport::specialKey(true, 71, platform::SpecialKey::f5));
        platform::pushInputEvent(testsupport::specialKey(false, 70, platform::SpecialKey::f4));
        platform::pushInputEvent(testsupport::mouseButton(true, 0, 20, 20));

        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        display.show(3, 4);
        const std::string later = screenshot("later.png");
        EXPECT_LT(shownBrightness(later, W / 2, H / 2), 30) << "the picture is cleared";
        EXPECT_GT(shownBrightness(later, 20, H - 40), 600) << "the bar's filled part";
        EXPECT_GT(shownBrightness(later, W * 3 / 4 - 20, H - 40), 600) << "to three quarters";
        EXPECT_LT(shownBrightness(later, W * 3 / 4 + 20, H - 40), 30) << "the rest is empty";
    }

    EXPECT_EQ(KeyboardManager::current, frame);
    EXPECT_EQ(frame->typedKeys, std::vector<int32_t>({'x'})) << "the frame's keys as they were";
    ASSERT_EQ(mouseState.events.size(), size_t(1));
    EXPECT_EQ(mouseState.events[0].x, 5);
    EXPECT_TRUE(frame->keyDown[KEY_F1 + 4]) << "F5 is held now";
    EXPECT_FALSE(frame->keyDown[KEY_F1 + 3]) << "F4 was let go";
    frame->typedKeys.clear();
    frame->keyDown[KEY_F1 + 4] = false;
    mouseState.events.clear();
}
