// The player's movement in fixed 100-microsecond steps against a scripted
// collision object, its animation, the camera controls and the saved-game
// block. One real window and sound cache serve the whole program; the
// player's frames and sounds are small files written by the test.
#include "Animated3DModel.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "Camera.h"
#include "DeviceManager.h"
#include "FrameClock.h"
#include "GLManager.h"
#include "KeyboardManager.h"
#include "Object3D.h"
#include "engine/SavedGame.h"
#include "player/Player.h"
#include "Scene3D.h"
#include "SoundCache.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// Global test environment for the whole program: it writes the player's files into the test
// folder, opens a SoundCache once the window is up and deletes it before the window closes. The
// tests reach the cache through the global `environment`, so every Player must be built and
// destroyed while the cache exists.
class PlayerEnvironment : public testsupport::WindowEnvironment {
public:
    PlayerEnvironment() : WindowEnvironment("blockscape-player-test") {}
    void prepareFolder() override {
        // Five one-triangle frames named player_frame1 to player_frame5; StartsAsDescribed expects
        // exactly 5 frames in the model, so the count here and that check must change together.
        for (int i = 1; i <= 5; ++i)
            testsupport::writeFile(dir.file("obj_player/player_frame" + std::to_string(i) + ".obj"),
                                   "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
        // A car of one triangle and a wheel of one: car mode draws them.
        testsupport::writeFile(dir.file("obj_player/car_body.obj"), "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
        // CarWheelsTurnWithTheDistanceDriven asserts that carBody and carWheel are non-null, which
        // relies on these two files being present.
        testsupport::writeFile(dir.file("obj_player/car_wheel.obj"), "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
        // Both sounds are silent WAV data, so walking and jumping can play without audible output.
        testsupport::writeFile(dir.file("sound/walk.wav"), testsupport::wavOfSilence());
        testsupport::writeFile(dir.file("sound/jump.wav"), testsupport::wavOfSilence());
    }
    // Created under the same name as the window environment; SetUp passes *environment->sound to
    // each Player.
    void afterWindowOpens() override { sound = new SoundCache("blockscape-player-test"); }
    // Each test's TearDown has already reset its Player by the time this runs.
    void beforeWindowCloses() override { delete sound; }
    SoundCache* sound = nullptr;
};

// Set in main before RUN_ALL_TESTS, and read by every fixture's SetUp.
PlayerEnvironment* environment = nullptr;

// A collision object whose solid space is a predicate; it answers as the
// world does (a hit when `to` is solid, then out = from) and records calls.
class ScriptedCollision : public Object3D {
public:
    explicit ScriptedCollision(std::function<bool(const Vector3f&)> parSolid)
        : solid(std::move(parSolid)) {}
    // Only the end point `to` is tested, never the path between, so a long segment can skip a thin
    // solid; this is why the FastMoves test checks that the player splits long moves. On a hit,
    // `out` becomes `from`: with groundBelowZero, a step from y 0 to y -0.001 is refused and
    // leaves the player at y 0.
    bool collidesSegment(const Vector3f& from, const Vector3f& to, Vector3f& out) override {
        ++calls;
        const bool hit = solid(to);
        if (hit) out = from;
        return hit;
    }
    // Never drawn: the object only answers collision queries.
    void draw() override {}
    std::function<bool(const Vector3f&)> solid;
    // Counts every collidesSegment call; FramePeriodGivesTheNumberOfSteps compares this count
    // before and after an update, and NoMovementTypeStandsStill expects it to stay 0.
    int calls = 0;
};

// Strictly below 0, so feet at exactly y 0 are free and any step downward from there hits.
bool groundBelowZero(const Vector3f& p) { return p.y() < 0.f; }

// Walk tuning as the tests see it: A_WALK is added while the speed is below L_WALK, and F_WALK is
// taken off on every step. From rest, one held step gives 0 + 0.012 - 0.002 = 0.010.
constexpr float L_WALK = 0.0008f, A_WALK = 0.012f, F_WALK = 0.002f;

class PlayerTest : public ::testing::Test {
protected:
    // Player construction prints to stdout; the output is captured and thrown away. The camera,
    // keyboard, mouse and frame period are globals shared by all tests, so each one is reset here.
    void SetUp() override {
        ::testing::internal::CaptureStdout();
        player.reset(new Player(*environment->sound));
        ::testing::internal::GetCapturedStdout();
        // The camera's yaw turns the movement keys, so a yaw left by an earlier test would move
        // the player along the wrong axis.
        camera().setRotation(Vector3f(0.f, 0.f, 0.f));
        releaseAll();
        // 100 microseconds is one fixed step per update ({100, 1} in
        // FramePeriodGivesTheNumberOfSteps), so most exact numbers in the tests are for one step.
        framePeriodMicros = 100;
    }
    // Keys are released before the player is destroyed, and its output is again captured and
    // dropped.
    void TearDown() override {
        releaseAll();
        ::testing::internal::CaptureStdout();
        player.reset();
        ::testing::internal::GetCapturedStdout();
    }
    // The scene's camera, which the Player both reads (its yaw steers movement) and turns (mouse
    // look).
    static Camera& camera() { return *GLManager::scene3D->camera; }
    // Writes straight into the global key table that update reads; pass false to release the key.
    static void hold(int key, bool down = true) { GLManager::keyboard->keyDown[key] = down; }
    // Clears every key and every mouse button; a right button left down would make the next update
    // jump.
    static void releaseAll() {
        std::memset(GLManager::keyboard->keyDown, 0, sizeof GLManager::keyboard->keyDown);
        for (bool& b : mouseState.buttons) b = false;
    }
    // Stands the player on the ground at the origin.
    void standOnGround(ScriptedCollision& world) {
        // One update from y 0 against the ground: the first gravity step points below 0, is
        // refused, and sets onGround.
        player->setPosition(Vector3f(0.f, 0.f, 0.f));
        player->update(world);
        ASSERT_TRUE(player->onGround);
    }
    // Recreated for every test, so speeds, mode and distance never carry over; only the globals
    // reset in SetUp do.
    std::unique_ptr<Player> player;
};

// Default state: not on ground, camera at 30, walking, the five frames loaded, at the origin,
// mouse Y not reversed.
TEST_F(PlayerTest, StartsAsDescribed) {
    EXPECT_FALSE(player->onGround);
    EXPECT_FLOAT_EQ(player->cameraDistance, 30.f);
    EXPECT_EQ(player->mvtType, MVT_TYPE_WALK);
    EXPECT_EQ(player->model->frames.size(), 5u);
    EXPECT_EQ(player->getPosition(), Vector3f(0.f, 0.f, 0.f));
    EXPECT_FALSE(player->isReverseMouseYCamera);
}

// Held forward, the speed climbs by A-F when below L and otherwise falls by F, down to 0. Trace:
// 0.010, 0.008, 0.006, 0.004, 0.002, then 0 (0.002 is not above F), then 0.010 again: a six-step
// cycle.
TEST_F(PlayerTest, HeldForwardGivesTheSawTooth) {
    ScriptedCollision world(groundBelowZero);
    standOnGround(world);
    hold('e');
    player->update(world);
    // Forward at yaw 0 is -z, and the position moves by the new speed in the same step.
    EXPECT_NEAR(player->forwardSpeed, A_WALK - F_WALK, 1e-7f);  // 0.010
    EXPECT_NEAR(player->getPosition().z(), -(A_WALK - F_WALK), 1e-7f);

    double sum = 0;
    float previous = player->forwardSpeed;
    // 600 steps are exactly 100 of the six-step cycles.
    for (int i = 0; i < 600; ++i) {
        player->update(world);
        const float now = player->forwardSpeed;
        // The three branches mirror the rule: accelerate below L, decelerate above F, otherwise
        // stop at exactly 0.
        if (previous < L_WALK) EXPECT_NEAR(now, previous + A_WALK - F_WALK, 1e-6f);
        else if (previous > F_WALK) EXPECT_NEAR(now, previous - F_WALK, 1e-6f);
        else EXPECT_EQ(now, 0.f);
        EXPECT_LE(now, A_WALK);
        sum += now;
        previous = now;
    }
    // One cycle sums 0.010+0.008+0.006+0.004+0.002+0 = 0.030, so the mean is 0.005.
    EXPECT_NEAR(sum / 600, 0.005, 0.0005);
    // The distance moved is the sum of the speeds after each update, plus the first step's 0.010.
    EXPECT_NEAR(player->getPosition().z(), -(A_WALK - F_WALK) - sum, 1e-3);
    EXPECT_NEAR(player->getPosition().x(), 0.f, 1e-4f);
    EXPECT_FLOAT_EQ(player->getPosition().y(), 0.f);

    // Released, the speed falls by the friction and ends exactly at 0.
    hold('e', false);
    // From at most 0.010, losing 0.002 a step reaches 0 in at most five steps; eight leave a
    // margin.
    for (int i = 0; i < 8; ++i) player->update(world);
    EXPECT_EQ(player->forwardSpeed, 0.f);
    EXPECT_EQ(player->sideSpeed, 0.f);
}

// Each key makes one step of 0.010 (A-F) along its direction: 'e', 'E' and KEY_UP forward (-z at
// yaw 0), 'd' and KEY_DOWN back, 'f' to +x, 'S' to -x. At yaw 90, forward becomes -x and 'f'
// becomes -z.
TEST_F(PlayerTest, KeysMoveAlongTheCameraYaw) {
    struct Case {
        int key;
        float yaw;
        Vector3f direction;
    };
    const Case cases[] = {
        {'e', 0.f, {0, 0, -1}}, {'E', 0.f, {0, 0, -1}}, {KEY_UP, 0.f, {0, 0, -1}},
        {'d', 0.f, {0, 0, 1}},  {KEY_DOWN, 0.f, {0, 0, 1}}, {'f', 0.f, {1, 0, 0}},
        {'S', 0.f, {-1, 0, 0}}, {'e', 90.f, {-1, 0, 0}},  {'f', 90.f, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        ScriptedCollision world(groundBelowZero);
        standOnGround(world);
        camera().setRotation(Vector3f(0.f, c.yaw, 0.f));
        hold(c.key);
        player->update(world);
        hold(c.key, false);
        const Vector3f moved = player->getPosition();
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(moved[k], c.direction[k] * (A_WALK - F_WALK), 1e-6f)
                << "key " << c.key << " yaw " << c.yaw << " axis " << k;
        // standOnGround resets the position but not the speeds, so they are zeroed here for the
        // next case.
        player->forwardSpeed = player->sideSpeed = 0.f;
    }
}

// Expected steps per update, as the cases give them: period 150 gives 2 steps, 201 gives 3, 10000
// gives 100, and both 100000 and 200000 give 1000. Period 0 gives no gravity step, yet the forward
// speed still reads 0.010; -1 marks a speed left unchecked.
TEST_F(PlayerTest, FramePeriodGivesTheNumberOfSteps) {
    struct Case {
        int64_t period;
        int gravitySteps;
        float forwardAfter;  // saw-tooth value after the horizontal steps
    };
    const Case cases[] = {
        {0, 0, 0.010f}, {100, 1, 0.010f}, {150, 2, 0.008f}, {200, 2, 0.008f},
        {201, 3, 0.006f}, {10000, 100, -1.f}, {100000, 1000, -1.f}, {200000, 1000, -1.f},
    };
    // Nothing is solid, so every step moves freely and each collision test is counted.
    ScriptedCollision nothing([](const Vector3f&) { return false; });
    hold('e');
    for (const Case& c : cases) {
        player->setPosition(Vector3f(0.f, 0.f, 0.f));
        // One player serves all cases, so position and speeds are reset each time.
        player->verticalSpeed = player->forwardSpeed = 0.f;
        framePeriodMicros = c.period;
        const int callsBefore = nothing.calls;
        player->update(nothing);
        // Moves up to half a cube: two vertical and two horizontal tests.
        // A longer move is tested piece by piece along its path.
        const float moved = std::fabs(player->getPosition().z());
        // Within collisionStep, four tests are made; beyond it, two vertical tests plus two per
        // piece. For example, a move of 12 with a step of 5 gives ceil(2.4) = 3 pieces and 2 + 6 =
        // 8 calls.
        if (moved <= player->collisionStep) {
            EXPECT_EQ(nothing.calls - callsBefore, 4) << c.period;
        } else {
            EXPECT_EQ(nothing.calls - callsBefore,
                      2 + 2 * int(std::ceil(moved / player->collisionStep))) << c.period;
        }
        // Gravity takes 3e-6 per step: period 150 gives 2 steps, so -6e-6.
        EXPECT_NEAR(player->verticalSpeed, -3e-6 * c.gravitySteps, 1e-7) << c.period;
        if (c.forwardAfter >= 0.f) {
            EXPECT_NEAR(player->forwardSpeed, c.forwardAfter, 1e-6f) << c.period;
        }
    }
}

// The jump starts at 0.0125 and loses 3e-6 per step, so 0.0125 / 3e-6 ≈ 4166.7 steps to the apex.
// The height is about 0.0125² / (2·3e-6) ≈ 26.04.
TEST_F(PlayerTest, JumpReachesItsApexAfterAbout4167Steps) {
    ScriptedCollision world(groundBelowZero);
    standOnGround(world);
    hold(' ');
    player->update(world);
    EXPECT_FALSE(player->onGround);
    float apex = player->getPosition().y();
    int steps = 1;
    while (player->verticalSpeed > 0.f && steps < 10000) {
        player->update(world);
        apex = std::max(apex, player->getPosition().y());
        ++steps;
    }
    EXPECT_NEAR(steps, 4167, 3);
    EXPECT_NEAR(apex, 26.03f, 0.1f);
    // Coming down it lands and stands.
    hold(' ', false);
    // At 100 steps per update, the fall back takes far fewer than 100 updates.
    framePeriodMicros = 10000;
    for (int i = 0; i < 100 && !player->onGround; ++i) player->update(world);
    EXPECT_TRUE(player->onGround);
    // A blocked fall keeps the last free height; later frames settle on
    // the ground and stay there.
    for (int i = 0; i < 50; ++i) player->update(world);
    // The landing step is refused, leaving the last free height, so y lies in [0, 0.05) and must
    // not drift on the next update.
    const float settled = player->getPosition().y();
    EXPECT_GE(settled, 0.f);
    EXPECT_LT(settled, 0.05f);
    player->update(world);
    EXPECT_EQ(player->getPosition().y(), settled);
}

// The right mouse button (index 2) jumps: 0.0125 minus the same step's gravity.
TEST_F(PlayerTest, JumpNeedsGroundWalkModeAndAJumpControl) {
    ScriptedCollision world(groundBelowZero);
    standOnGround(world);
    mouseState.buttons[2] = true;  // the right button jumps too
    player->update(world);
    EXPECT_NEAR(player->verticalSpeed, 0.0125f - 3e-6f, 1e-7f);
    // In the air a second press does nothing.
    const float speed = player->verticalSpeed;
    // In the air the held button adds nothing; only gravity changes the speed.
    player->update(world);
    EXPECT_NEAR(player->verticalSpeed, speed - 3e-6f, 1e-7f);

    mouseState.buttons[2] = false;
    hold(' ');
    // In car mode, space held on the ground neither lifts the car nor leaves any vertical speed.
    player->setMovementType(MVT_TYPE_CAR);
    standOnGround(world);
    player->update(world);
    EXPECT_EQ(player->verticalSpeed, 0.f);
    EXPECT_EQ(player->getPosition().y(), 0.f);
}

// Forward and strafe are both held against a wall ahead. The player never moves; the speeds
// survive only if the head is blocked, and the walking animation stays stopped at frame 0.
TEST_F(PlayerTest, BlockedHeadKeepsSpeedsBlockedFeetClearThem) {
    struct Case {
        const char* name;
        std::function<bool(const Vector3f&)> wall;  // solid ahead (z < 0)
        bool speedsKept;
    };
    const Case cases[] = {
        {"head", [](const Vector3f& p) { return p.y() > 5.f; }, true},
        {"feet", [](const Vector3f& p) { return p.y() < 5.f; }, false},
        {"both", [](const Vector3f&) { return true; }, true},
    };
    for (const Case& c : cases) {
        // The wall begins at z -0.001, so the starting point itself is free; `c` is captured by
        // reference and outlives `world`, which ends with each iteration.
        ScriptedCollision world([&](const Vector3f& p) {
            return p.y() < 0.f || (p.z() < -0.001f && c.wall(p));
        });
        standOnGround(world);
        hold('e');
        hold('f');
        player->update(world);
        EXPECT_EQ(player->getPosition(), Vector3f(0.f, 0.f, 0.f)) << c.name;
        EXPECT_EQ(player->forwardSpeed != 0.f, c.speedsKept) << c.name;
        EXPECT_EQ(player->sideSpeed != 0.f, c.speedsKept) << c.name;
        EXPECT_FALSE(player->model->isAnimating) << c.name;
        EXPECT_EQ(player->model->currentFrame, 0) << c.name;
        // Cleared so that the next case starts from rest with no keys held.
        releaseAll();
        player->forwardSpeed = player->sideSpeed = 0.f;
    }
}

// The head is 10 above the feet, so a ceiling at 12 leaves 2 units of rise. After climbing past y
// 1.9, the rise must end within 1000 frames with the vertical speed at exactly 0 and the player
// not counted as on ground.
TEST_F(PlayerTest, CeilingStopsTheRiseAndClearsGround) {
    ScriptedCollision world([](const Vector3f& p) { return p.y() < 0.f || p.y() > 12.f; });
    standOnGround(world);
    hold(' ');
    for (int i = 0; i < 3000 && player->getPosition().y() < 1.9f; ++i) player->update(world);
    hold(' ', false);
    int frames = 0;
    while (player->verticalSpeed > 0.f && frames < 1000) {
        player->update(world);
        ++frames;
    }
    EXPECT_LT(frames, 1000);
    EXPECT_EQ(player->verticalSpeed, 0.f);
    EXPECT_FALSE(player->onGround);
    EXPECT_LE(player->getPosition().y() + 10.f, 12.f);
}

// Falls and drives at low frame rates never carry the player through a
// floor or a wall at least one cube thick (the world's cubes are 10 units,
// the path is tested every half cube).
TEST_F(PlayerTest, FastMovesNeverPassThroughThinFloorsOrWalls) {
    // 100 to 2000 steps per update; the longer periods hit the 1000-step cap seen in
    // FramePeriodGivesTheNumberOfSteps.
    const int64_t periods[] = {10000, 33000, 50000, 100000, 200000};
    const float startSpeeds[] = {0.f, -0.02f, -0.1f};  // units per step, downwards
    for (int thickness = 1; thickness <= 4; ++thickness) {
        // Thickness 1 gives a floor from y -10 to 0; thickness 4 gives one from -40 to 0.
        const float bottom = -10.f * thickness;
        // A floor with its top at y = 0, air below it.
        ScriptedCollision floor([&](const Vector3f& p) { return p.y() < 0.f && p.y() >= bottom; });
        for (int64_t period : periods) {
            for (float speed : startSpeeds) {
                framePeriodMicros = period;
                player->setPosition(Vector3f(0.f, 200.f, 0.f));
                player->verticalSpeed = speed;
                // Cleared so the loop runs, since the player may still be on ground from the
                // previous case.
                player->onGround = false;
                for (int frame = 0; frame < 400 && !player->onGround; ++frame)
                    player->update(floor);
                EXPECT_TRUE(player->onGround) << thickness << " " << period << " " << speed;
                EXPECT_GE(player->getPosition().y(), 0.f) << thickness << " " << period;
                // Landed on the floor, not hovering a long fall above it.
                EXPECT_LE(player->getPosition().y(), player->collisionStep)
                    << thickness << " " << period;
            }
        }
        // A wall across the way, its near face at z = -20; the car is the
        // fastest on the ground.
        ScriptedCollision wall([&](const Vector3f& p) {
            // Solid from z -20 back by the thickness: thickness 2 fills z from -40 to -20, with
            // the ground below.
            return p.y() < 0.f || (p.z() < -20.f && p.z() >= -20.f + bottom);
        });
        for (int64_t period : periods) {
            // Car mode each time, because it is reset to walk at the end; standOnGround puts the
            // car back at the origin before every period.
            player->setMovementType(MVT_TYPE_CAR);
            framePeriodMicros = period;
            standOnGround(wall);
            hold('e');
            for (int frame = 0; frame < 100; ++frame) player->update(wall);
            hold('e', false);
            EXPECT_GE(player->getPosition().z(), -20.f) << thickness << " " << period;
            // The car must stop at the near face, within 5 units of it, not short of it and not
            // through it.
            EXPECT_LT(player->getPosition().z(), -15.f) << thickness << " " << period;
            player->setMovementType(MVT_TYPE_WALK);
        }
    }
}

// Flying with an upward speed of 0.5 into a wall: a 5-high wall is climbed, ending at y 10 with
// vertical speed 0 and z at -2·(0.024-0.002) = -0.044; a wall reaching 15 or 25 stops the player
// at the origin.
TEST_F(PlayerTest, FlyingClimbsOverLowObstacles) {
    player->setMovementType(MVT_TYPE_FLY);
    struct Case {
        const char* name;
        float wallTop;  // solid for z < 0 below this height
        bool climbs;
    };
    const Case cases[] = {{"low wall", 5.f, true},
                          {"wall up to the head", 15.f, false},
                          {"high wall", 25.f, false}};
    // The position is reset for each case, while forwardSpeed is expected to be 0 after every one.
    for (const Case& c : cases) {
        ScriptedCollision world(
            [&](const Vector3f& p) { return p.z() < -0.001f && p.y() < c.wallTop; });
        player->setPosition(Vector3f(0.f, 0.f, 0.f));
        player->verticalSpeed = 0.5f;
        hold('e');
        player->update(world);
        EXPECT_EQ(player->forwardSpeed, 0.f) << c.name;
        if (c.climbs) {
            EXPECT_NEAR(player->getPosition().z(), -2 * (0.024f - 0.002f), 1e-6f) << c.name;
            EXPECT_FLOAT_EQ(player->getPosition().y(), 10.f) << c.name;
            EXPECT_EQ(player->verticalSpeed, 0.f) << c.name;
        } else {
            EXPECT_EQ(player->getPosition(), Vector3f(0.f, 0.f, 0.f)) << c.name;
        }
    }
}

// With ten steps per update and no gravity, idling stays put. Space rises 1 unit in 10 steps and
// 'C' comes down the same; backward gives no speed, while frames 3 to 4 animate.
TEST_F(PlayerTest, FlyingHasNoGravityAndMovesUpAndDown) {
    player->setMovementType(MVT_TYPE_FLY);
    ScriptedCollision nothing([](const Vector3f&) { return false; });
    framePeriodMicros = 1000;  // 10 steps
    player->update(nothing);
    EXPECT_EQ(player->getPosition(), Vector3f(0.f, 0.f, 0.f));
    hold(' ');
    player->update(nothing);
    EXPECT_NEAR(player->getPosition().y(), 1.f, 1e-5f);
    hold(' ', false);
    hold('C');
    player->update(nothing);
    EXPECT_NEAR(player->getPosition().y(), 0.f, 1e-5f);
    hold('C', false);
    hold('d');  // backward does nothing in the air
    player->update(nothing);
    EXPECT_EQ(player->forwardSpeed, 0.f);
    EXPECT_EQ(player->model->idFrameMin, 3);
    EXPECT_EQ(player->model->idFrameMax, 4);
    EXPECT_TRUE(player->model->isAnimating);
}

// Car tuning: one step gives 0.024 - 0.001 = 0.023 forward, strafe is ignored and the figure does
// not animate.
TEST_F(PlayerTest, CarHasItsOwnTuningAndNoStrafe) {
    player->setMovementType(MVT_TYPE_CAR);
    ScriptedCollision world(groundBelowZero);
    standOnGround(world);
    hold('e');
    hold('f');
    player->update(world);
    EXPECT_NEAR(player->forwardSpeed, 0.024f - 0.001f, 1e-7f);
    EXPECT_EQ(player->sideSpeed, 0.f);
    EXPECT_FALSE(player->model->isAnimating);
}

// With no movement type, update makes no collision calls, rewinds the model to frame 0 and stops
// it.
TEST_F(PlayerTest, NoMovementTypeStandsStill) {
    player->setMovementType(MVT_TYPE_NONE);
    ScriptedCollision nothing([](const Vector3f&) { return false; });
    hold('e');
    player->model->currentFrame = 2;
    player->update(nothing);
    EXPECT_EQ(player->getPosition(), Vector3f(0.f, 0.f, 0.f));
    EXPECT_EQ(nothing.calls, 0);
    EXPECT_EQ(player->model->currentFrame, 0);
    EXPECT_FALSE(player->model->isAnimating);
    EXPECT_EQ(player->model->idFrameMax, 2);
}

// Any type other than the four known ones ends the process with code 1 and a message matching the
// given text; this needs the death-test style chosen in main.
TEST_F(PlayerTest, UnknownMovementTypeIsFatal) {
    ScriptedCollision nothing([](const Vector3f&) { return false; });
    player->mvtType = 7;
    EXPECT_EXIT(player->update(nothing), ::testing::ExitedWithCode(1),
                "mvtType == MVT_TYPE_WALK");
}

// The walking frame delay is int(50 / s) with s = 200·|forwardSpeed|; for example, a speed of
// 0.008 gives s 1.6 and a delay of int(31.25) = 31. The walking range ends at frame 2.
TEST_F(PlayerTest, WalkingAnimatesOnTheGroundOnly) {
    ScriptedCollision world(groundBelowZero);
    standOnGround(world);
    framePeriodMicros = 10000;
    hold('e');
    player->update(world);
    player->update(world);
    const float s = 200.f * std::fabs(player->forwardSpeed);
    EXPECT_TRUE(player->model->isAnimating);
    EXPECT_FALSE(player->model->ascending);
    EXPECT_EQ(player->model->frameDelay, static_cast<int32_t>(50.f / s));
    EXPECT_EQ(player->model->idFrameMax, 2);

    // Off the ground (nothing to stand on) the figure stands still.
    ScriptedCollision nothing([](const Vector3f&) { return false; });
    // Cleared and tested against empty space, so the update finds no ground.
    player->onGround = false;
    player->update(nothing);
    EXPECT_FALSE(player->model->isAnimating);
    EXPECT_EQ(player->model->currentFrame, 0);
}

// The wheel moves by 5: button 3 in and clamped at 0, button 4 out and clamped at 90. 'p' and 'P'
// go out past 90 (88 to 93) but stop at 93. 'o' and 'O' go in, stopping at 5, and leave values at
// or below 5 untouched (2 and -3 stay). Other keys do nothing.
TEST_F(PlayerTest, WheelClampsAndKeysStepTheCameraDistance) {
    struct Case {
        float start;
        int button;  // 3 or 4 for the wheel, else a key
        int key;
        float expected;
    };
    const Case cases[] = {
        {30.f, 3, 0, 25.f}, {3.f, 3, 0, 0.f},   {0.f, 3, 0, 0.f},    {88.f, 4, 0, 90.f},
        {90.f, 4, 0, 90.f}, {30.f, 4, 0, 35.f}, {88.f, 0, 'p', 93.f}, {93.f, 0, 'P', 93.f},
        // O stops at 5, outside the figure's head; a nearer distance stays.
        {30.f, 0, 'o', 25.f}, {7.f, 0, 'o', 5.f}, {5.f, 0, 'O', 5.f}, {2.f, 0, 'o', 2.f},
        {-3.f, 0, 'O', -3.f}, {30.f, 0, 'x', 30.f},
    };
    for (const Case& c : cases) {
        player->cameraDistance = c.start;
        // MouseEvent holds x, y, button and kind; the position does not matter for wheel buttons.
        if (c.button) player->onMouseEvent(MouseEvent{400, 300, c.button, MOUSE_PRESSED});
        else player->onKey(c.key);
        EXPECT_FLOAT_EQ(player->cameraDistance, c.expected)
            << c.start << " button " << c.button << " key " << c.key;
    }
    // A release of the wheel button changes nothing.
    player->cameraDistance = 30.f;
    player->onMouseEvent(MouseEvent{400, 300, 3, MOUSE_RELEASED});
    EXPECT_FLOAT_EQ(player->cameraDistance, 30.f);
}

// Holding O, or a camera pulled in by a wall, never shows the figure from
// inside: the figure is not drawn while the eye is in or against its box.
TEST_F(PlayerTest, TheCameraNeverSeesTheFigureFromInside) {
    // Twenty presses of 'o' from 30: five reach 5, and the rest leave it there.
    player->setPosition(Vector3f(100.f, 50.f, -20.f));
    for (int i = 0; i < 20; ++i) player->onKey('o');
    EXPECT_FLOAT_EQ(player->cameraDistance, 5.f);
    struct Case {
        Vector3f offset;  // eye from the feet
        bool inside;
    };
    const Case cases[] = {
        {{0.f, 10.f, 0.f}, true},   // at the head (distance 0)
        {{0.f, 5.f, 0.f}, true},    // pulled in below the head, looking up
        {{3.f, 0.5f, -3.f}, true},  // beside the knees
        {{0.f, 10.f, 5.f}, false},  // the O limit, level view
        {{0.f, 15.f, 0.f}, false},  // 5 above the head
        {{0.f, 20.f, 28.f}, false}, // the usual orbit
        {{0.f, -2.f, 0.f}, false},  // under the feet
    };
    // Inside means at the head, in the lower body or beside the knees; 5 in front of or above the
    // head, the usual orbit, and 2 under the feet are outside.
    for (const Case& c : cases)
        EXPECT_EQ(player->cameraInsideFigure(player->getPosition() + c.offset), c.inside)
            << c.offset.x() << " " << c.offset.y() << " " << c.offset.z();
    player->cameraDistance = 30.f;
}

// The car's wheels roll with the distance driven along its heading:
// forward turns them forward, backward back, and a blocked car keeps them.
TEST_F(PlayerTest, CarWheelsTurnWithTheDistanceDriven) {
    // Both parts come from the car files written in prepareFolder.
    ASSERT_NE(player->carBody, nullptr) << "the folder has a car";
    ASSERT_NE(player->carWheel, nullptr);
    ScriptedCollision world(groundBelowZero);
    standOnGround(world);
    player->setMovementType(MVT_TYPE_CAR);
    // A yaw of 30 makes the motion diagonal, so the horizontal length of the move is measured
    // rather than one axis.
    camera().setAngleY(30.f);
    framePeriodMicros = 10000;
    struct Case {
        int key;
        int sign;  // how the wheels turn
    };
    const Case cases[] = {{'e', 1}, {'d', -1}, {'e', 1}};
    for (const Case& c : cases) {
        const Vector3f before = player->getPosition();
        const float angleBefore = player->wheelAngle;
        hold(c.key);
        player->update(world);
        hold(c.key, false);
        const Vector3f moved = player->getPosition() - before;
        const float distance = std::sqrt(moved.x() * moved.x() + moved.z() * moved.z());
        ASSERT_GT(distance, 0.1f);
        const float turned = player->wheelAngle - angleBefore;
        // Arc length over radius gives radians, times 180/π gives degrees: driving one radius
        // turns the wheels about 57.3 degrees, negative when reversing.
        EXPECT_NEAR(turned, c.sign * distance / Player::CAR_WHEEL_RADIUS * 180.f / 3.14159265f,
                    0.01f) << char(c.key);
        player->forwardSpeed = 0.f;
    }
    // Against a wall the car stands and its wheels with it.
    ScriptedCollision walled([](const Vector3f& p) { return p.y() < 0.f || p.x() < 1e6f; });
    const float angle = player->wheelAngle;
    player->verticalSpeed = 0.f;
    hold('e');
    player->update(walled);
    hold('e', false);
    EXPECT_FLOAT_EQ(player->wheelAngle, angle);
    // The camera is global; its yaw is put back even though SetUp resets it.
    camera().setAngleY(0.f);
}

TEST_F(PlayerTest, MouseLookTurnsTheCameraWithinThePitchLimit) {
    // Offsets are measured from the window centre.
    const int cx = GLManager::windowWidth / 2, cy = GLManager::windowHeight / 2;
    // At sensitivity 0.5, a move of dx 10 and dy 20 takes 20·0.5 = 10 off the pitch and 10·0.5 = 5
    // off the yaw.
    player->onMouseEvent(MouseEvent{cx + 10, cy + 20, -1, MOUSE_MOVED});
    EXPECT_FLOAT_EQ(camera().angleX, -10.f);
    EXPECT_FLOAT_EQ(camera().angleY, -5.f);
    player->isReverseMouseYCamera = true;
    // With Y reversed, the same dy of 20 adds 10, bringing the pitch back to 0.
    player->onMouseEvent(MouseEvent{cx, cy + 20, 0, MOUSE_DRAGGED});
    EXPECT_FLOAT_EQ(camera().angleX, 0.f);
    for (int i = 0; i < 5; ++i) {
        // Each event asks for 150·0.5 = 75 degrees; two events would pass 90, so the pitch is
        // clamped at 90, and at -90 in the other direction.
        player->onMouseEvent(MouseEvent{cx, cy + 150, -1, MOUSE_MOVED});
        EXPECT_LE(camera().angleX, 90.f);
    }
    EXPECT_FLOAT_EQ(camera().angleX, 90.f);
    player->isReverseMouseYCamera = false;
    for (int i = 0; i < 5; ++i) {
        player->onMouseEvent(MouseEvent{cx, cy + 150, -1, MOUSE_MOVED});
        EXPECT_GE(camera().angleX, -90.f);
    }
    EXPECT_FLOAT_EQ(camera().angleX, -90.f);
}

TEST_F(PlayerTest, MouseLookTurnsBySensitivityDegreesPerPixel) {
    const int cx = GLManager::windowWidth / 2, cy = GLManager::windowHeight / 2;
    EXPECT_FLOAT_EQ(player->mouseSensitivity, 0.5f) << "the shipped turn";
    struct Case { float sensitivity; int dx, dy; float pitch, yaw; };
    // 0.2 with (10, 20) gives pitch -4 and yaw -2; 1.5 with (-4, -6) gives +9 and +6: degrees per
    // pixel, with the signs opposite to the offsets.
    const Case cases[] = {{0.2f, 10, 20, -4.f, -2.f}, {1.5f, -4, -6, 9.f, 6.f}};
    for (const Case& c : cases) {
        camera().setRotation(Vector3f(0.f, 0.f, 0.f));
        player->mouseSensitivity = c.sensitivity;
        player->onMouseEvent(MouseEvent{cx + c.dx, cy + c.dy, -1, MOUSE_MOVED});
        EXPECT_FLOAT_EQ(camera().angleX, c.pitch) << c.sensitivity;
        EXPECT_FLOAT_EQ(camera().angleY, c.yaw) << c.sensitivity;
    }
    player->mouseSensitivity = 0.5f;
}

TEST_F(PlayerTest, SavedGameBlockRoundTrip) {
    player->setPosition(Vector3f(1.5f, -2.f, 300.25f));
    camera().setRotation(Vector3f(-30.f, 45.f, 0.f));
    player->setMovementType(MVT_TYPE_FLY);
    ByteWriter out;
    SavedGame::writePlayer(out, *player);
    const std::string block(out.bytes().begin(), out.bytes().end());
    // Five floats and an int32, as the lambda in the next test writes them: position x, y and z,
    // yaw, pitch, then the movement type.
    ASSERT_EQ(block.size(), 24u);
    // 1.5f = 0x3FC00000, little-endian; yaw before pitch; the type last.
    EXPECT_EQ(block.substr(0, 4), std::string("\x00\x00\xC0\x3F", 4));
    EXPECT_EQ(block.substr(12, 4), std::string("\x00\x00\x34\x42", 4));  // 45
    EXPECT_EQ(block.substr(16, 4), std::string("\x00\x00\xF0\xC1", 4));  // -30
    EXPECT_EQ(block.substr(20, 4), std::string("\x02\x00\x00\x00", 4));

    player->setPosition(Vector3f(0.f, 0.f, 0.f));
    camera().setRotation(Vector3f(10.f, 10.f, 0.f));
    player->setMovementType(MVT_TYPE_WALK);
    player->cameraDistance = 50.f;
    player->verticalSpeed = -0.05f;  // falling fast when the game is loaded
    // parse expects the global-variable count after the player block; 0 declares none.
    out.writeInt32(0);  // no global variables
    SavedGameContents contents;
    ASSERT_EQ(SavedGame::parse(out.data(), out.size(), contents), "");
    GlobalVariables globals{{"stale", 1}};
    // apply replaces the globals (the stale entry goes), stops any fall, and restores position,
    // angles and mode, but not the camera distance.
    SavedGame::apply(contents, *player, globals);
    EXPECT_TRUE(globals.empty());
    EXPECT_EQ(player->verticalSpeed, 0.f);  // the fall does not go on
    EXPECT_EQ(player->getPosition(), Vector3f(1.5f, -2.f, 300.25f));
    EXPECT_FLOAT_EQ(camera().angleY, 45.f);
    EXPECT_FLOAT_EQ(camera().angleX, -30.f);
    EXPECT_EQ(player->mvtType, MVT_TYPE_FLY);
    EXPECT_FLOAT_EQ(player->cameraDistance, 50.f);  // not part of the block
}

// Each damaged field is refused with its byte; 3e38 is a float but no
// place in the world.
TEST_F(PlayerTest, ShortOrDamagedBlockIsRefusedNamingTheByte) {
    // Builds a 24-byte block with chosen x, yaw and type, and every other field 0.
    auto block = [](float x, float yaw, int32_t type) {
        ByteWriter out;
        for (float v : {x, 0.f, 0.f, yaw, 0.f}) out.writeFloat(v);
        out.writeInt32(type);
        return std::string(out.bytes().begin(), out.bytes().end());
    };
    const struct {
        std::string bytes;
        const char* problem;
    } cases[] = {
        {std::string(23, '\0'), "the player's block is cut short: 24 bytes needed, 23 there (at byte 0 of 23)"},
        {block(0.f, 0.f, 9), "movement type 9 is not 0 to 3 (at byte 20 of 24)"},
        {block(NAN, 0.f, 0), "the position x is not a finite number within 1e9 (at byte 0 of 24)"},
        {block(INFINITY, 0.f, 0), "the position x is not a finite number within 1e9 (at byte 0 of 24)"},
        {block(3e38f, 0.f, 0), "the position x is not a finite number within 1e9 (at byte 0 of 24)"},
        {block(1.f, -2e9f, 0), "the camera yaw is not a finite number within 1e9 (at byte 12 of 24)"},
    };
    for (const auto& c : cases) {
        SavedGameContents contents;
        // parse returns an empty string on success, otherwise a message naming the byte offset and
        // the block length.
        EXPECT_EQ(SavedGame::parse(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                   c.bytes.size(), contents),
                  c.problem);
    }
    SavedGameContents contents;
    // The limits are inclusive: 1e9 and -1e9 are accepted, as is type 3, while -2e9 and 9 are
    // refused.
    const std::string edge = block(1e9f, -1e9f, 3);
    EXPECT_EQ(SavedGame::parse(reinterpret_cast<const unsigned char*>(edge.data()), edge.size(),
                               contents),
              "");
    EXPECT_EQ(contents.movementType, 3);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The threadsafe style makes the death test in UnknownMovementTypeIsFatal run in a fresh run
    // of this program instead of a fork of the current one with its open window.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Stored before registration so that SetUp can reach the sound cache; gtest owns the
    // environment once it is added.
    environment = new PlayerEnvironment();
    ::testing::AddGlobalTestEnvironment(environment);
    return RUN_ALL_TESTS();
}
