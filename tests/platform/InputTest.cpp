// Input mapping and frame timing arithmetic, without touching the window.
#include "FrameClock.h"
#include "GLManager.h"
#include "KeyboardManager.h"
#include "Scene2D.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

TEST(Input, SpecialKeysMapToEngineCodes) {
    struct Case { int glut; int code; };
    const Case cases[] = {
        {GLUT_KEY_F1, 256}, {GLUT_KEY_F12, 267}, {GLUT_KEY_LEFT, 29},  {GLUT_KEY_UP, 30},
        {GLUT_KEY_RIGHT, 28}, {GLUT_KEY_DOWN, 31}, {GLUT_KEY_PAGE_UP, 33}, {GLUT_KEY_PAGE_DOWN, 34},
        {GLUT_KEY_HOME, -1}, {GLUT_KEY_INSERT, -1}, {112 /* shift */, -1}, {114 /* ctrl */, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyboardManager::mapSpecialKey(c.glut), c.code) << c.glut;
}

TEST(Input, ControlLettersKeepTheirCharacterExceptCtrlShiftZ) {
    struct Case { unsigned char c; bool shift; int code; };
    const Case cases[] = {
        {26, false, KEY_CTRL_Z}, {26, true, KEY_CTRL_SHIFT_Z}, {25, false, KEY_CTRL_Y},
        {25, true, KEY_CTRL_Y}, {'Z', true, 'Z'}, {'z', false, 'z'},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyboardManager::mapCharKey(c.c, c.shift), c.code) << int(c.c);
    KeyboardManager kb;
    kb.keyDown[KEY_CTRL_SHIFT_Z] = true;
    KeyboardManager* saved = KeyboardManager::current;
    KeyboardManager::current = &kb;
    KeyboardManager::onCharUp(26, 0, 0);  // Shift let go before Z
    EXPECT_FALSE(kb.isKeyDown(KEY_CTRL_SHIFT_Z));
    KeyboardManager::current = saved;
}

TEST(Input, CallbacksFillFlagsAndTypedKeys) {
    KeyboardManager kb;
    KeyboardManager* saved = KeyboardManager::current;
    KeyboardManager::current = &kb;
    // Shift held while "a" goes down, released before "a" comes up.
    KeyboardManager::onCharDown('A', 0, 0);
    KeyboardManager::onCharUp('a', 0, 0);
    EXPECT_TRUE(kb.isKeyDown('A'));
    EXPECT_FALSE(kb.isKeyDown('a'));
    KeyboardManager::onSpecialDown(GLUT_KEY_PAGE_UP, 0, 0);
    EXPECT_TRUE(kb.isKeyDown('!')) << "page up shares the code of '!'";
    KeyboardManager::onSpecialDown(GLUT_KEY_HOME, 0, 0);
    KeyboardManager::onSpecialUp(GLUT_KEY_PAGE_UP, 0, 0);
    EXPECT_FALSE(kb.isKeyDown(33));
    EXPECT_EQ(kb.typedKeys, (std::vector<int32_t>{'A', 33}));
    EXPECT_FALSE(kb.isKeyDown(-1));
    EXPECT_FALSE(kb.isKeyDown(KEY_CODE_COUNT));
    KeyboardManager::current = saved;
}

TEST(Input, MousePositionConvertsToThe2DSpace) {
    Scene2D* saved = GLManager::scene2D;
    Scene2D scene;
    GLManager::scene2D = &scene;
    scene.followWindowSize = false;
    scene.scale = Vector2f(0.5f, 0.5f);  // 800 x 600 space in a 1600 x 1200 window
    mouseState.events.clear();
    KeyboardManager::onMousePassive(800, 600);
    EXPECT_EQ(mouseState.spaceX, 400);
    EXPECT_EQ(mouseState.spaceY, 300);
    KeyboardManager::onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 10, 20);
    EXPECT_EQ(mouseState.spaceX, 400) << "a click does not move the 2D position";
    EXPECT_TRUE(mouseState.buttons[0]);
    KeyboardManager::onMouseButton(3, GLUT_DOWN, 10, 20);  // wheel step
    scene.followWindowSize = true;
    KeyboardManager::onMouseDrag(801, 601);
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
