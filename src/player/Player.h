// The figure the user steers through the cube world: an animated model of
// five OBJ frames moved in fixed 100-microsecond steps in one of four
// movement types (walk with gravity and jumping, car, fly, none), tested
// against a collision object (the world) through Object3D::collidesSegment.
// Also drives the shared camera: mouse look, arrow-key turning and the orbit
// distance (O/P keys, mouse wheel). Reads the keyboard and mouse state of
// GLManager directly; sounds come from the SoundCache.
// Relies on Animated3DModel, Object3D, the 3D scene's camera, the frame
// clock, the keyboard and mouse records and the SoundCache.
#pragma once

#include "BasicVector.h"
#include "KeyboardManager.h"

#include <cstdint>

class Animated3DModel;
class ObjModel;
class Object3D;
class SoundCache;
class Sound_Abstract;

enum MovementType : int32_t {
    MVT_TYPE_WALK = 0,
    MVT_TYPE_CAR = 1,
    MVT_TYPE_FLY = 2,
    MVT_TYPE_NONE = 3,
};

class Player {
public:
    explicit Player(SoundCache& sound);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // One frame of movement against the collision object.
    void update(Object3D& collisionObject);
    // Draws the figure at its position, turned with the camera's yaw;
    // not drawn for a first-person view (distance 1 or less) nor while
    // the camera is inside or against the figure.
    void draw();
    // True when eye lies in the figure's box or within a unit of it.
    bool cameraInsideFigure(const Vector3f& eye) const;
    void onMouseEvent(const MouseEvent& event);
    void onKey(int key);

    const Vector3f& getPosition() const;
    void setPosition(const Vector3f& p);
    // Changes the movement type and stops the player (all speeds 0).
    void setMovementType(int32_t type);

    bool onGround = false;
    float cameraDistance = 30.f;
    Animated3DModel* model = nullptr;  // owned
    float forwardSpeed = 0.f;
    float verticalSpeed = 0.f;
    float sideSpeed = 0.f;
    int32_t mvtType = MVT_TYPE_WALK;
    SoundCache& sound;
    Sound_Abstract* soundWalk = nullptr;
    Sound_Abstract* soundJump = nullptr;
    bool isReverseMouseYCamera = false;
    // Mouse look: degrees the camera turns per pixel the pointer moves.
    float mouseSensitivity = 0.5f;
    // The car of car mode, when the game folder has one
    // ("obj_player/car_body.obj" and "obj_player/car_wheel.obj", world
    // units, facing +z): drawn in place of the figure, its wheel four times
    // turned by wheelAngle (degrees), which follows the distance driven.
    ObjModel* carBody = nullptr;   // owned
    ObjModel* carWheel = nullptr;  // owned
    float wheelAngle = 0.f;
    static constexpr float CAR_WHEEL_RADIUS = 1.7f;

    // Longest piece of a move tested at once (world units); the world sets
    // it to half a cube. 0 tests only the end point of every move.
    float collisionStep = 5.f;

private:
    // The controls of one frame, read once from the keyboard and mouse.
    struct Controls {
        bool jump = false, forward = false, backward = false, left = false, right = false,
             down = false, turnLeft = false, turnRight = false;
    };
    static Controls readControls();

    // The steps of update, in order. Turning with the arrow keys.
    void turn(const Controls& controls, int64_t frameMicros);
    // Starting a jump (walking, on the ground).
    void jump(const Controls& controls);
    // Gravity and the vertical move up to a floor or ceiling (not flying).
    void moveVertically(Object3D& collisionObject, double movementSteps);
    // Speeds changed by the keys step by step; returns where the horizontal
    // move (and flying up or down) would end without obstacles.
    Vector3f steerHorizontally(const Controls& controls, double movementSteps);
    // Frame range, walking animation and walking sound.
    void animate();
    // The horizontal move to target, stopped by obstacles at feet or head.
    void walkOrDriveTo(Object3D& collisionObject, const Vector3f& target);
    // The flying move to target; a blocked flight climbs over a low obstacle.
    void flyTo(Object3D& collisionObject, const Vector3f& target);
    // The animation stops at its first frame.
    void standStill();
    // Car mode: the wheels turn by the move along the car's heading.
    void turnWheels(const Vector3f& moved);

    // Moves `position` toward `target` piece by piece with test(from, to)
    // (0 when free); stops before the first blocked piece and returns its
    // test result. With `refine`, a long move stops close to the obstacle.
    template <typename Test>
    int moveAlongPath(Vector3f& position, const Vector3f& target, Test test, bool refine = true);
};
