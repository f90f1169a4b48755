// Input mapping, the input queue and its drain into the keyboard and mouse
// records, and frame timing arithmetic, without touching the window.
#include "FrameClock.h"
#include "GLManager.h"
#include "InputDrain.h"
#include "InputEvents.h"
#include "KeyboardManager.h"
#include "Scene2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::SpecialKey;
using testsupport::charKey;
using testsupport::specialKey;

namespace {

// Feeds events through the window's input queue into kb, as a frame does.
void play(const std::vector<platform::InputEvent>& events, KeyboardManager& kb,
          MouseState& mouse = mouseState) {
    for (const platform::InputEvent& e : events) platform::pushInputEvent(e);
    std::vector<platform::InputEvent> queued;
    platform::takeInputEvents(queued);
    drainInput(queued, kb, mouse);
}

// Physical keys of a common keyboard (X key codes).
constexpr int ONE = 10, A = 38, Z = 52, SHIFT = 50, CTRL = 37, PAGE_UP = 112, F4 = 70, HOME = 110;

}  // namespace

TEST(Input, SpecialKeysMapToEngineCodes) {
    struct Case { SpecialKey key; int code; };
    const Case cases[] = {
        {SpecialKey::f1, 256}, {SpecialKey::f12, 267}, {SpecialKey::left, 29}, {SpecialKey::up, 30},
        {SpecialKey::right, 28}, {SpecialKey::down, 31}, {SpecialKey::pageUp, 33},
        {SpecialKey::pageDown, 34}, {SpecialKey::other, -1}, {SpecialKey::none, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyboardManager::mapSpecialKey(c.key), c.code) << static_cast<int>(c.key);
}

TEST(Input, ControlLettersKeepTheirCharacterExceptCtrlShiftZ) {
    struct Case { unsigned char c; bool shift; int code; };
    const Case cases[] = {
        {26, false, KEY_CTRL_Z}, {26, true, KEY_CTRL_SHIFT_Z}, {25, false, KEY_CTRL_Y},
        {25, true, KEY_CTRL_Y}, {'Z', true, 'Z'}, {'z', false, 'z'},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyboardManager::mapCharKey(c.c, c.shift), c.code) << int(c.c);
    KeyboardManager kb;
    play({charKey(true, Z, 26, true)}, kb);
    ASSERT_TRUE(kb.isKeyDown(KEY_CTRL_SHIFT_Z));
    play({charKey(false, Z, 26)}, kb);  // Shift let go before Z
    EXPECT_FALSE(kb.isKeyDown(KEY_CTRL_SHIFT_Z));
}

TEST(Input, LowerKeyLowersLettersOnly) {
    const int cases[][2] = {{'A', 'a'}, {'Z', 'z'}, {'a', 'a'}, {'!', '!'}, {'@', '@'},
                            {'[', '['}, {KEY_F1, KEY_F1}, {KEY_CTRL_SHIFT_Z, KEY_CTRL_SHIFT_Z},
                            {-1, -1}, {0xC9, 0xC9}};
    for (const auto& c : cases) EXPECT_EQ(lowerKey(c[0]), c[1]) << c[0];
}

TEST(Input, DrainFillsFlagsAndTypedKeys) {
    KeyboardManager kb;
    // Shift held while "a" goes down, released before "a" comes up.
    play({charKey(true, A, 'A', true), charKey(false, A, 'a')}, kb);
    EXPECT_FALSE(kb.isKeyDown('A')) << "the release matches its press";
    EXPECT_FALSE(kb.isKeyDown('a'));
    play({specialKey(true, PAGE_UP, SpecialKey::pageUp)}, kb);
    EXPECT_TRUE(kb.isKeyDown('!')) << "page up shares the code of '!'";
    play({specialKey(true, HOME, SpecialKey::other), specialKey(false, PAGE_UP, SpecialKey::pageUp)},
         kb);
    EXPECT_FALSE(kb.isKeyDown(33));
    EXPECT_EQ(kb.typedKeys, (std::vector<int32_t>{'A', 33}));
    EXPECT_FALSE(kb.isKeyDown(-1));
    EXPECT_FALSE(kb.isKeyDown(KEY_CODE_COUNT));
}

// What a game script reads, frame by frame: a tap pressed and released
// between two frames counts in the next frame, once; a key a menu or a
// panel used up reads as up until it is released, and a fresh press of it
// counts again.
TEST(Input, TapsAreLatchedForOneFrameAndTakenKeysWaitForRelease) {
    KeyboardManager kb;
    const int H = 43, ESC = 9;
    auto frame = [&kb](const std::vector<platform::InputEvent>& events) {
        kb.beginFrame();
        play(events, kb);
    };
    // A 10 ms tap inside one frame.
    frame({charKey(true, H, 'h'), charKey(false, H, 'h')});
    EXPECT_FALSE(kb.isKeyDown('h'));
    EXPECT_TRUE(kb.heldForScript('h')) << "the tap counts in this frame";
    frame({});
    EXPECT_FALSE(kb.heldForScript('h')) << "and only in this one";
    // Held across frames: read every frame, taken once.
    frame({charKey(true, H, 'h')});
    EXPECT_TRUE(kb.take('h'));
    EXPECT_FALSE(kb.take('h')) << "a key is used up once";
    EXPECT_FALSE(kb.heldForScript('h'));
    frame({});
    EXPECT_TRUE(kb.isKeyDown('h')) << "the engine still sees it held";
    EXPECT_FALSE(kb.heldForScript('h')) << "used up until released";
    EXPECT_FALSE(kb.take('h')) << "not pressed in this frame";
    frame({charKey(false, H, 'h')});
    frame({charKey(true, H, 'h')});
    EXPECT_TRUE(kb.heldForScript('h')) << "a new press counts again";
    // A tap taken in its own frame is forgotten by the next one.
    frame({charKey(true, ESC, 27), charKey(false, ESC, 27)});
    EXPECT_TRUE(kb.take(27));
    frame({});
    EXPECT_FALSE(kb.isTaken(27));
    frame({charKey(true, ESC, 27)});
    EXPECT_TRUE(kb.heldForScript(27));
}

// Held keys follow the physical key: a release lets go of what its press
// held, whatever Shift did meanwhile, and a code two keys give stays held
// while either is down.
TEST(Input, HeldKeysFollowThePhysicalKey) {
    const platform::InputEvent shiftDown = specialKey(true, SHIFT, SpecialKey::other);
    const platform::InputEvent shiftUp = specialKey(false, SHIFT, SpecialKey::other, true);
    const platform::InputEvent ctrlDown = specialKey(true, CTRL, SpecialKey::other);
    const platform::InputEvent ctrlUp = specialKey(false, CTRL, SpecialKey::other);
    const platform::InputEvent pageUpDown = specialKey(true, PAGE_UP, SpecialKey::pageUp);
    const platform::InputEvent pageUpUp = specialKey(false, PAGE_UP, SpecialKey::pageUp);
    const struct {
        const char* name;
        std::vector<platform::InputEvent> events;
        std::vector<int> held;
    } cases[] = {
        {"Shift+1, Shift let go first",
         {shiftDown, charKey(true, ONE, '!', true), shiftUp, charKey(false, ONE, '1')}, {}},
        {"Shift+1, 1 let go first",
         {shiftDown, charKey(true, ONE, '!', true), charKey(false, ONE, '!', true), shiftUp}, {}},
        {"Shift+1, Shift let go, 1 still down",
         {shiftDown, charKey(true, ONE, '!', true), shiftUp}, {'!'}},
        {"Shift+A released as a",
         {shiftDown, charKey(true, A, 'A', true), shiftUp, charKey(false, A, 'a')}, {}},
        {"1 repeating while Shift goes down",
         {charKey(true, ONE, '1'), shiftDown, charKey(true, ONE, '!', true)}, {'!'}},
        {"Page Up and Shift+1, 1 let go as 1",
         {pageUpDown, shiftDown, charKey(true, ONE, '!', true), shiftUp, charKey(false, ONE, '1')},
         {KEY_PAGE_UP}},
        {"Page Up and Shift+1, Page Up let go",
         {pageUpDown, shiftDown, charKey(true, ONE, '!', true), pageUpUp}, {'!'}},
        {"Page Up and Shift+1, both let go",
         {pageUpDown, shiftDown, charKey(true, ONE, '!', true), shiftUp, pageUpUp,
          charKey(false, ONE, '1')},
         {}},
        {"Ctrl+Shift+Z held", {ctrlDown, shiftDown, charKey(true, Z, 26, true)},
         {KEY_CTRL_SHIFT_Z}},
        {"Ctrl+Shift+Z, Shift let go first",
         {ctrlDown, shiftDown, charKey(true, Z, 26, true), shiftUp, charKey(false, Z, 26), ctrlUp},
         {}},
        {"Ctrl+Shift+Z, Ctrl let go first",
         {ctrlDown, shiftDown, charKey(true, Z, 26, true), ctrlUp, charKey(false, Z, 'Z', true),
          shiftUp},
         {}},
    };
    // '!' is Page Up's code as well.
    const int watched[] = {'1', '!', 'a', 'A', 'z', 'Z', KEY_CTRL_Z, KEY_CTRL_SHIFT_Z};
    for (const auto& c : cases) {
        KeyboardManager kb;
        play(c.events, kb);
        std::vector<int> held;
        for (int code : watched)
            if (kb.isKeyDown(code)) held.push_back(code);
        EXPECT_EQ(held, c.held) << c.name;
    }
}

TEST(Input, ReleaseOfAKeyNeverSeenGoingDownLetsItsCodeGo) {
    KeyboardManager kb;
    kb.keyDown[KEY_F1 + 3] = true;  // held before the record knew of it
    play({specialKey(false, F4, SpecialKey::f4)}, kb);
    EXPECT_FALSE(kb.isKeyDown(KEY_F1 + 3));
}

TEST(Input, QueueKeepsArrivalOrderAndEmpties) {
    for (int x : {1, 2, 3}) platform::pushInputEvent(testsupport::pointerMotion(false, x, 0));
    std::vector<platform::InputEvent> events = {charKey(true, A, 'a')};  // replaced
    platform::takeInputEvents(events);
    ASSERT_EQ(events.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(events[i].x, i + 1);
    platform::takeInputEvents(events);
    EXPECT_TRUE(events.empty());
}

TEST(Input, MousePositionConvertsToThe2DSpace) {
    Scene2D* saved = GLManager::scene2D;
    Scene2D scene;
    GLManager::scene2D = &scene;
    scene.followWindowSize = false;
    scene.scale = Vector2f(0.5f, 0.5f);  // 800 x 600 space in a 1600 x 1200 window
    mouseState.events.clear();
    KeyboardManager kb;
    play({testsupport::pointerMotion(false, 800, 600)}, kb);
    EXPECT_EQ(mouseState.spaceX, 400);
    EXPECT_EQ(mouseState.spaceY, 300);
    play({testsupport::mouseButton(true, 0, 10, 20)}, kb);
    EXPECT_EQ(mouseState.spaceX, 400) << "a click does not move the 2D position";
    EXPECT_TRUE(mouseState.buttons[0]);
    play({testsupport::mouseButton(true, 3, 10, 20)}, kb);  // wheel step
    scene.followWindowSize = true;
    play({testsupport::pointerMotion(true, 801, 601)}, kb);
    EXPECT_EQ(mouseState.spaceX, 801);
    ASSERT_EQ(mouseState.events.size(), 4u);
    const int expected[4][4] = {{800, 600, -1, 3}, {10, 20, 0, 0}, {10, 20, 3, 0}, {801, 601, -1, 2}};
    for (int i = 0; i < 4; ++i) {
        const MouseEvent& e = mouseState.events[i];
        EXPECT_EQ((std::vector<int>{e.x, e.y, e.button, e.state}),
                  (std::vector<int>(expected[i], expected[i] + 4)));
    }
    mouseState.buttons[0] = false;
    mouseState.events.clear();
    GLManager::scene2D = saved;
}

TEST(FrameTiming, PacingAndPeriodArithmetic) {
    struct Pace { int64_t elapsed; int sleepMs; };
    for (const Pace& p : {Pace{3500, 7}, Pace{0, 10}, Pace{999, 10}, Pace{9999, 1}, Pace{10000, 0},
                          Pace{250000, 0}})
        EXPECT_EQ(framePacingSleepMillis(p.elapsed), p.sleepMs) << p.elapsed;
    EXPECT_EQ(framePeriodFrom(0, 5000000), 200000) << "first frame";
    EXPECT_EQ(framePeriodFrom(1000, 1001000), 200000) << "a one-second stall is capped";
    EXPECT_EQ(framePeriodFrom(1000, 17000), 16000);
    EXPECT_EQ(framePeriodFrom(1000, 500), -500) << "a negative difference stays";
}

TEST(FrameTiming, MillisecondClockStartsBelowOneSecondAndNeverDecreases) {
    const int32_t first = elapsedMilliseconds();
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 1000 + 100);  // first call: within the starting second
    int32_t last = first;
    for (int i = 0; i < 1000; ++i) {
        const int32_t now = elapsedMilliseconds();
        EXPECT_GE(now, last);
        last = now;
    }
}
