// The interactive cube creation: keys move the free corner by the view
// quadrant, Space confirms, polling hands the corners over once.
#include "editor/CubeCreation.h"
#include "world/IndexedWorld.h"

#include <gtest/gtest.h>

// An arrow key steps one cube in x or z, and the step turns a quarter turn with each view
// quadrant. Right goes -x in quadrant 0, -z in 1, +x in 2 and +z in 3; Left and Down are always
// the opposites of Right and Up. PageUp and PageDown move along y in every quadrant, and any other
// key gives a zero step.
TEST(CubeCreation, CursorKeysStepByViewQuadrant) {
    const struct {
        int quadrant;
        Int3 right, left, up, down;
    } cases[] = {
        {0, Int3(-1, 0, 0), Int3(1, 0, 0), Int3(0, 0, 1), Int3(0, 0, -1)},
        {1, Int3(0, 0, -1), Int3(0, 0, 1), Int3(-1, 0, 0), Int3(1, 0, 0)},
        {2, Int3(1, 0, 0), Int3(-1, 0, 0), Int3(0, 0, -1), Int3(0, 0, 1)},
        {3, Int3(0, 0, 1), Int3(0, 0, -1), Int3(1, 0, 0), Int3(-1, 0, 0)},
    };
    // Int3 is compared component by component through its accessors.
    auto same = [](const Int3& a, const Int3& b) {
        return a.x() == b.x() && a.y() == b.y() && a.z() == b.z();
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(same(CubeCreation::cursorStep(KEY_RIGHT, c.quadrant), c.right)) << c.quadrant;
        EXPECT_TRUE(same(CubeCreation::cursorStep(KEY_LEFT, c.quadrant), c.left)) << c.quadrant;
        EXPECT_TRUE(same(CubeCreation::cursorStep(KEY_UP, c.quadrant), c.up)) << c.quadrant;
        EXPECT_TRUE(same(CubeCreation::cursorStep(KEY_DOWN, c.quadrant), c.down)) << c.quadrant;
        EXPECT_TRUE(same(CubeCreation::cursorStep(KEY_PAGE_UP, c.quadrant), Int3(0, 1, 0)));
        EXPECT_TRUE(same(CubeCreation::cursorStep(KEY_PAGE_DOWN, c.quadrant), Int3(0, -1, 0)));
        EXPECT_TRUE(same(CubeCreation::cursorStep('x', c.quadrant), Int3(0, 0, 0)));
    }
}

// Before startCreation, keys are refused and polling reports nothing.
TEST(CubeCreation, RunsFromStartToConfirmation) {
    IndexedWorld world(10.f, 4);  // cubes of 10 units
    CubeCreation c;
    Int3 start, end;
    EXPECT_FALSE(c.creationKey(KEY_RIGHT, 0));
    EXPECT_FALSE(c.pollCreation(start, end));

    // The position is floored: -15 / 10 = -1.5 gives -2, where truncation would give -1.
    c.startCreation(Vector3f(25.f, 5.f, -15.f));  // cube (2, 0, -2): floored
    c.startCreation(Vector3f(500.f, 0.f, 0.f));   // already running: ignored
    // Only the free corner moves. From (2, 0, -2), Right (-1, 0, 0), Up (0, 0, 1) and PageUp (0,
    // 1, 0) give (1, 1, -1). The unmapped 'w' is still taken (true) but moves nothing.
    EXPECT_TRUE(c.creationKey(KEY_RIGHT, 0));
    EXPECT_TRUE(c.creationKey(KEY_UP, 0));
    EXPECT_TRUE(c.creationKey(KEY_PAGE_UP, 0));
    EXPECT_TRUE(c.creationKey('w', 0));
    // An unconfirmed poll returns false yet still fills start and end with the current corners.
    EXPECT_FALSE(c.pollCreation(start, end));
    EXPECT_EQ(start[0], 2);
    EXPECT_EQ(start[1], 0);
    EXPECT_EQ(start[2], -2);
    EXPECT_EQ(end[0], 1);
    EXPECT_EQ(end[1], 1);
    EXPECT_EQ(end[2], -1);

    // Space confirms. The next poll returns true once and ends creation, so the second poll is
    // false and later keys are refused.
    EXPECT_TRUE(c.creationKey(' ', 0));
    EXPECT_TRUE(c.pollCreation(start, end));
    EXPECT_FALSE(c.creationActive);
    EXPECT_FALSE(c.pollCreation(start, end));
    EXPECT_FALSE(c.creationKey(KEY_LEFT, 0));
}
