// The camera pulled in toward the player when its orbit position is in a
// cube, behind a wall, below the ground the player stands on or under the
// water while the player is above it.
#include "Camera.h"
#include "player/CameraClearance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

const float NO_GROUND = -std::numeric_limits<float>::infinity();

TEST(CameraClearance, KeepsTheCameraOutOfSolidSpace) {
    struct Case {
        const char* name;
        std::function<bool(const Vector3f&)> solid;
        float pitch, yaw;  // camera angles, degrees
        bool standsOnGround;
        bool pulledIn;
    };
    auto ground = [](const Vector3f& p) { return p.y() < 0.f; };
    // A floor one cube thick with air below it, like a bridge.
    auto bridge = [](const Vector3f& p) { return p.y() < 0.f && p.y() >= -10.f; };
    // A wall behind the player (the camera sits at +z with yaw 0).
    auto wallBehind = [](const Vector3f& p) { return p.y() < 0.f || (p.z() > 12.f && p.z() < 22.f); };
    const Case cases[] = {
        {"level view on open ground", ground, 0.f, 0.f, true, false},
        {"looking down", ground, -45.f, 0.f, true, false},
        {"looking up into the ground", ground, 45.f, 0.f, true, true},
        {"looking straight up", ground, 90.f, 30.f, true, true},
        {"looking up on a bridge", bridge, 60.f, 0.f, true, true},
        {"backing against a wall", wallBehind, 0.f, 0.f, true, true},
        {"wall to the side", wallBehind, 0.f, 90.f, true, false},
        {"flying high, looking up", bridge, 60.f, 0.f, false, false},
    };
    for (const Case& c : cases) {
        const Vector3f feet(0.f, c.standsOnGround ? 0.f : 200.f, 0.f);
        const Vector3f target = feet + Vector3f(0.f, 10.f, 0.f);
        Camera camera;
        camera.setRotation(Vector3f(c.pitch, c.yaw, 0.f));
        camera.orbit(target, 30.f);
        const Vector3f orbit = camera.position;
        const float groundY = CameraClearance::groundUnder(feet, 5.f, c.solid);
        const Vector3f placed =
            CameraClearance::clearPosition(target, orbit, 2.5f, groundY, 1.f, c.solid);
        if (!c.pulledIn) {
            EXPECT_EQ(placed, orbit) << c.name;
            continue;
        }
        EXPECT_NE(placed, orbit) << c.name;
        // On the line from the player to the orbit position...
        const Vector3f toOrbit = orbit - target, toPlaced = placed - target;
        const Vector3f cross(toOrbit.y() * toPlaced.z() - toOrbit.z() * toPlaced.y(),
                             toOrbit.z() * toPlaced.x() - toOrbit.x() * toPlaced.z(),
                             toOrbit.x() * toPlaced.y() - toOrbit.y() * toPlaced.x());
        EXPECT_NEAR(cross.x() * cross.x() + cross.y() * cross.y() + cross.z() * cross.z(), 0.f,
                    1e-2f) << c.name;
        // ...with the whole line of sight free and above the ground.
        for (int i = 0; i <= 20; ++i) {
            const Vector3f p = target + toPlaced * (float(i) / 20.f);
            EXPECT_FALSE(c.solid(p)) << c.name << " at " << i;
            EXPECT_GE(p.y(), groundY) << c.name << " at " << i;
        }
    }
}

TEST(CameraClearance, InsideACubeTheCameraComesToThePlayer) {
    auto everything = [](const Vector3f&) { return true; };
    const Vector3f target(5.f, 5.f, 5.f);
    EXPECT_EQ(CameraClearance::clearPosition(target, Vector3f(5.f, 5.f, 35.f), 2.5f, NO_GROUND,
                                             1.f, everything),
              target);
}

// Places of the first hour where the camera lost the player: a wall
// between them, a doorway the line grazes, the water after a build. The
// camera must end with a free line to the player, no cube within the
// clearance of any point of it (the near plane never cuts a wall) and
// never under the water while the player is above it.
TEST(CameraClearance, KeepsThePlayerInSight) {
    const float WATER = 0.f, RADIUS = 1.f;
    // A house wall across z 12..22 (the camera at yaw 0 sits at +z).
    auto wall = [](const Vector3f& p) { return p.y() < 0.f || (p.z() >= 12.f && p.z() < 22.f); };
    // The same wall with a door, x -5..5 and two cubes high.
    auto doorway = [](const Vector3f& p) {
        const bool door = p.x() >= -5.f && p.x() < 5.f && p.y() >= 0.f && p.y() < 20.f;
        return p.y() < 0.f || (p.z() >= 12.f && p.z() < 22.f && !door);
    };
    // A river bed 30 below the water, and one cube built on it up to y 10:
    // the player stands on that cube.
    auto builtInRiver = [](const Vector3f& p) {
        const bool built = p.x() >= -5.f && p.x() < 5.f && p.z() >= -5.f && p.z() < 5.f &&
                           p.y() >= -30.f && p.y() < 10.f;
        return p.y() < -30.f || built;
    };
    auto riverBed = [](const Vector3f& p) { return p.y() < -30.f; };
    struct Case {
        const char* name;
        std::function<bool(const Vector3f&)> solid;
        Vector3f feet;
        float pitch, yaw, distance;
        bool pulledIn;
    };
    const Case cases[] = {
        {"a wall between player and camera", wall, {0.f, 0.f, 0.f}, -20.f, 0.f, 40.f, true},
        {"backing through a doorway, line by the jamb", doorway, {0.f, 0.f, 5.f}, 0.f, 17.f, 40.f,
         true},
        {"backing through the middle of a doorway", doorway, {0.f, 0.f, 5.f}, 0.f, 0.f, 40.f,
         false},
        {"on a cube built in the river, looking up", builtInRiver, {0.f, 10.f, 0.f}, 45.f, 90.f,
         40.f, true},
        {"on the ferry over the river, looking up", riverBed, {0.f, 5.f, 0.f}, 40.f, 0.f, 40.f,
         true},
        {"swimming: the player under the water", riverBed, {0.f, -20.f, 0.f}, 30.f, 0.f, 30.f,
         false},
    };
    for (const Case& c : cases) {
        const Vector3f target = c.feet + Vector3f(0.f, 10.f, 0.f);
        Camera camera;
        camera.setRotation(Vector3f(c.pitch, c.yaw, 0.f));
        camera.orbit(target, c.distance);
        const Vector3f orbit = camera.position;
        const float groundY = CameraClearance::groundUnder(c.feet, 5.f, c.solid);
        const float floorY = CameraClearance::floorFor(groundY, WATER, target.y());
        const Vector3f placed =
            CameraClearance::clearPosition(target, orbit, 2.5f, floorY, RADIUS, c.solid);
        if (!c.pulledIn) {
            EXPECT_EQ(placed, orbit) << c.name;
        } else {
            EXPECT_NE(placed, orbit) << c.name;
        }
        if (target.y() > WATER) {
            EXPECT_GT(placed.y(), WATER) << c.name;
        }
        const Vector3f toPlaced = placed - target;
        for (int i = 0; i <= 40; ++i) {
            const Vector3f p = target + toPlaced * (float(i) / 40.f);
            EXPECT_FALSE(c.solid(p)) << c.name << " at " << i;
            for (int corner = 0; corner < 8; ++corner) {
                const float r = RADIUS * 0.99f;
                const Vector3f q = p + Vector3f((corner & 1) ? r : -r, (corner & 2) ? r : -r,
                                                (corner & 4) ? r : -r);
                EXPECT_FALSE(c.solid(q)) << c.name << " near " << i;
            }
        }
    }
}

TEST(CameraClearance, TheFloorIsTheWaterOnlyWhileTheTargetIsAboveIt) {
    struct Case { float ground, water, target, floor; };
    const Case cases[] = {
        {NO_GROUND, 0.f, 15.f, 0.f},        // above the water: its surface
        {NO_GROUND, 0.f, -5.f, NO_GROUND},  // under it: no floor
        {20.f, 0.f, 30.f, 20.f},            // ground above the water counts
        {-10.f, 0.f, -5.f, -10.f},          // under the water, over ground
        {NO_GROUND, NO_GROUND, 15.f, NO_GROUND},  // no water at all
    };
    for (const Case& c : cases)
        EXPECT_EQ(CameraClearance::floorFor(c.ground, c.water, c.target), c.floor)
            << c.ground << " " << c.water << " " << c.target;
}

}  // namespace

namespace {

// Every pitch the mouse allows, four yaws and the distances of the wheel,
// O and P, against a floor under the player, a low ceiling over its head
// and a wall beside it: the camera's point is in no cube, the line to the
// player is free, and the camera never sinks under the floor it stands on.
TEST(CameraClearance, NoPitchOrDistanceShowsTheInsideOfTheWorld) {
    const float RADIUS = 1.f;
    struct Place {
        const char* name;
        std::function<bool(const Vector3f&)> solid;
    };
    const Place places[] = {
        {"floor", [](const Vector3f& p) { return p.y() < 0.f; }},
        // A ceiling two units over the head (the head is at 10).
        {"ceiling", [](const Vector3f& p) { return p.y() < 0.f || p.y() >= 12.f; }},
        // A wall one unit beside the player, the whole height.
        {"wall", [](const Vector3f& p) { return p.y() < 0.f || p.x() >= 4.f; }},
        // A terrace: a slab 10 thick, with air below it.
        {"terrace", [](const Vector3f& p) { return p.y() < 0.f && p.y() >= -10.f; }},
    };
    const float pitches[] = {-90.f, -60.f, -30.f, -10.f, 0.f, 10.f, 30.f, 60.f, 89.f, 90.f};
    const float yaws[] = {0.f, 90.f, 180.f, 270.f, 33.f};
    const float distances[] = {0.f, 5.f, 10.f, 30.f, 60.f, 90.f, 500.f};
    const Vector3f feet(3.f, 0.f, -2.f);
    const Vector3f target = feet + Vector3f(0.f, 10.f, 0.f);
    for (const Place& place : places) {
        const float groundY = CameraClearance::groundUnder(feet, 5.f, place.solid);
        ASSERT_EQ(groundY, 0.f) << place.name;
        for (float pitch : pitches)
            for (float yaw : yaws)
                for (float distance : distances) {
                    Camera camera;
                    camera.setRotation(Vector3f(pitch, yaw, 0.f));
                    camera.orbit(target, distance);
                    const Vector3f eye = CameraClearance::clearPosition(
                        target, camera.position, 2.5f, groundY, RADIUS, place.solid);
                    const std::string where = std::string(place.name) + " pitch " +
                                              std::to_string(pitch) + " yaw " +
                                              std::to_string(yaw) + " distance " +
                                              std::to_string(distance);
                    EXPECT_FALSE(place.solid(eye)) << where;
                    EXPECT_GE(eye.y(), groundY) << where;
                    for (int i = 0; i <= 20; ++i)
                        EXPECT_FALSE(place.solid(target + (eye - target) * (float(i) / 20.f)))
                            << where << " at " << i;
                }
    }
}

}  // namespace
