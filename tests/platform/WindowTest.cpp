// The real window under a (virtual) display: size, extensions file, input
// delivered by the window system, and resize detection on the next frame.
#include "DeviceManager.h"
#include "FrameClock.h"
#include "KeyboardManager.h"
#include "Scene2D.h"
#include "Scene3D.h"
#include "TestSupport.h"
#include "platform/Platform.h"

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// One window for the whole test program, created in a temporary folder so
// that "extensions.txt" lands there.
testsupport::WindowEnvironment* env = nullptr;

// Pumps frames until pred holds or about two seconds passed.
template <typename Pred>
bool pumpUntil(Pred pred, std::vector<int>* keys = nullptr,
               std::vector<MouseEvent>* events = nullptr) {
    // Each pass runs one frame, then appends that frame's typed keys and mouse events to the
    // caller's vectors, so the vectors gather input from every frame pumped.
    for (int i = 0; i < 200; ++i) {
        frameStep();
        if (keys)
            keys->insert(keys->end(), GLManager::keyboard->typedKeys.begin(),
                         GLManager::keyboard->typedKeys.end());
        if (events)
            events->insert(events->end(), mouseState.events.begin(), mouseState.events.end());
        // The predicate runs after collecting, so the frame that satisfies it still adds its keys
        // and events.
        if (pred()) return true;
    }
    // Reached only after all 200 frames; a predicate that never holds thus pumps the full run.
    return false;
}

// The id as decimal text goes straight into the xdotool command lines below.
std::string windowId() { return std::to_string(platform::currentWindowId()); }

}  // namespace

TEST(Window, OpensAt800x600AndWritesExtensions) {
    // An always-true predicate pumps exactly one frame, so the window is set up before its size is
    // read.
    pumpUntil([] { return true; });
    EXPECT_EQ(GLManager::windowWidth, 800);
    EXPECT_EQ(GLManager::windowHeight, 600);
    EXPECT_EQ(GLManager::scene2D->spaceSize, Int2(800, 600));
    const std::string ext = testsupport::readFile(env->dir.file("extensions.txt"));
    // Twelve bytes is the least that fits both the 10-character "supported:" prefix and the
    // 2-character " :" ending checked next.
    ASSERT_GE(ext.size(), 12u);
    EXPECT_EQ(ext.substr(0, 10), "supported:");
    EXPECT_EQ(ext.substr(ext.size() - 2), " :");
    EXPECT_NE(ext.find("GL_ARB_vertex_buffer_object"), std::string::npos);
    EXPECT_EQ(framePeriodMicros, 200000) << "first period after a long set-up is capped";
}

// Multisampling only where a graphics processor pays for it: the suite's
// software renderer gets a window without samples.
TEST(Window, MultisamplesOnlyOnAGraphicsProcessor) {
    pumpUntil([] { return true; });
    const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    GLint sampleBuffers = -1;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    // The expectation follows what isSoftwareRenderer says of the live renderer string, so the
    // test holds on either kind of machine.
    if (platform::isSoftwareRenderer(renderer))
        EXPECT_EQ(sampleBuffers, 0) << renderer;
    else
        EXPECT_EQ(sampleBuffers, 1) << renderer;
    struct Case {
        const char* name;
        bool software;
    };
    // Names that mention LLVM can go either way, and an empty name counts as not software.
    for (const Case& c : {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
                          Case{"softpipe", true},
                          Case{"Mesa DRI Intel(R) HD Graphics 620 (KBL GT2)", false},
                          Case{"Software Rasterizer", true},
                          Case{"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},
                          Case{"", false}})
        EXPECT_EQ(platform::isSoftwareRenderer(c.name), c.software) << c.name;
}

TEST(Window, ReceivesKeysWithTheirCodes) {
    pumpUntil([] { return true; });
    const std::string win = windowId();
    ASSERT_FALSE(win.empty());
    // windowfocus --sync waits for focus before typing; Home and Shift_L map to no engine code, so
    // eleven key names yield nine typed codes.
    testsupport::runCommand("timeout 30 xdotool mousemove --window " + win + " 400 300 windowfocus --sync " +
                            win + " key a shift+b F1 Left Up Right Down Prior Next Home Shift_L");
    std::vector<int> keys;
    pumpUntil([&] { return keys.size() >= 9; }, &keys);
    // A predicate that never holds keeps pumping, so any extra key arriving late would show up as
    // a mismatch.
    pumpUntil([] { return false; }, &keys);  // collect anything late as well
    // Prior and Next are Page Up and Page Down, 33 and 34, the same codes mapSpecialKey gives.
    const std::vector<int> expected = {'a', 'B', 256, 29, 30, 28, 31, 33, 34};
    EXPECT_EQ(keys, expected);
}

TEST(Window, KeyReleasedAfterShiftLeavesNothingHeld) {
    pumpUntil([] { return true; });
    const std::string win = windowId();
    ASSERT_FALSE(win.empty());
    testsupport::runCommand("timeout 30 xdotool mousemove --window " + win +
                            " 400 300 windowfocus --sync " + win +
                            " keydown shift keydown 1 keyup shift keyup 1"
                            " keydown shift keydown a keyup shift keyup a");
    std::vector<int> keys;
    // Shift+1 types '!' and Shift+a types 'A', so two typed keys mark that both presses arrived.
    const bool typed = pumpUntil([&] { return keys.size() >= 2; }, &keys);
    ASSERT_TRUE(typed);
    EXPECT_EQ(keys, (std::vector<int>{'!', 'A'}));
    // Each key was pressed with Shift and released without it.
    const KeyboardManager* kb = KeyboardManager::current;
    const int codes[] = {'!', '1', 'A', 'a'};
    // The releases can land a frame after the typed keys, so this keeps pumping until none of the
    // four codes reads as held.
    pumpUntil([&] {
        for (int code : codes)
            if (kb->isKeyDown(code)) return false;
        return true;
    });
    for (int code : codes) EXPECT_FALSE(kb->isKeyDown(code)) << char(code);
}

TEST(Window, ReceivesClicksAndMotion) {
    const std::string win = windowId();
    ASSERT_FALSE(win.empty());
    // X buttons 1 and 3 arrive as engine buttons 0 and 2.
    testsupport::runCommand("xdotool mousemove --window " + win + " 120 80 click 1 click 3");
    std::vector<MouseEvent> events;
    // Two events with state 1 mean both clicks have been released.
    auto hasRelease = [&] {
        return std::count_if(events.begin(), events.end(),
                             [](const MouseEvent& e) { return e.state == 1; }) >= 2;
    };
    pumpUntil(hasRelease, nullptr, &events);
    ASSERT_TRUE(hasRelease());
    std::vector<MouseEvent> buttons;
    // Motion events carry button -1, so only button events are kept.
    for (const MouseEvent& e : events)
        if (e.button >= 0) buttons.push_back(e);
    ASSERT_EQ(buttons.size(), 4u);
    // Each pair is button then state, with state 0 for press and 1 for release: press 0, release
    // 0, press 2, release 2.
    const int expected[4][2] = {{0, 0}, {0, 1}, {2, 0}, {2, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(buttons[i].button, expected[i][0]);
        EXPECT_EQ(buttons[i].state, expected[i][1]);
        EXPECT_EQ(buttons[i].x, 120);
        EXPECT_EQ(buttons[i].y, 80);
    }
    // The 2D space here matches the window pixel for pixel, so the click position passes through
    // unchanged.
    EXPECT_EQ(mouseState.spaceX, 120);
    EXPECT_EQ(mouseState.spaceY, 80);
    EXPECT_FALSE(mouseState.buttons[0]);
}

TEST(Window, NoticesAResizeOnTheNextFrame) {
    const std::string win = windowId();
    ASSERT_FALSE(win.empty());
    // windowsize --sync returns once the window system has applied the new size.
    testsupport::runCommand("timeout 30 xdotool windowsize --sync " + win + " 640 480");
    ::testing::internal::CaptureStdout();
    const bool seen = pumpUntil([] { return GLManager::windowWidth == 640; });
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(seen);
    EXPECT_EQ(GLManager::windowHeight, 480);
    EXPECT_NE(out.find("Rescaling to (640,480)\n"), std::string::npos);
    EXPECT_EQ(GLManager::scene2D->spaceSize, Int2(640, 480));
    // 640 / 480 gives about 1.333.
    EXPECT_FLOAT_EQ(GLManager::scene3D->aspectRatio, 640.f / 480.f);
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The environment is created before RUN_ALL_TESTS, so every test runs against the same window
    // in its temporary folder.
    env = new testsupport::WindowEnvironment("blockscape-window-test");
    ::testing::AddGlobalTestEnvironment(env);
    return RUN_ALL_TESTS();
}
