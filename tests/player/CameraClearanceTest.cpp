// The camera pulled in toward the player when its orbit position is in a
// cube, behind a wall or below the ground the player stands on.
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
        const Vector3f placed = CameraClearance::clearPosition(target, orbit, 2.5f, groundY, c.solid);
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
                                             everything),
              target);
}

}  // namespace
