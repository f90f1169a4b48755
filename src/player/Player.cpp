#include "player/Player.h"

#include "Animated3DModel.h"
#include "Camera.h"
#include "FailCheck.h"
#include "FrameClock.h"
#include "GLManager.h"
#include "ObjModel.h"
#include "Object3D.h"
#include "platform/Platform.h"
#include "Scene3D.h"
#include "SoundCache.h"

#include <GL/glew.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// Speed limit, per-step acceleration and per-step friction of one
// movement type (units per 100-microsecond step).
struct MovementTuning {
    float limit, acceleration, friction;
};
constexpr MovementTuning tuningTable[3] = {
    {0.0008f, 0.012f, 0.002f},  // walk
    {0.0016f, 0.024f, 0.001f},  // car
    {0.0008f, 0.024f, 0.002f},  // fly
};

constexpr float GRAVITY_PER_STEP = 0.000003f;
constexpr float JUMP_SPEED = 0.0125f;
constexpr float BODY_HEIGHT = 10.f;
// Half the width of the figure with its arms swinging (world units), and
// the room kept around it: a camera closer than this to the figure's box
// would show its inside, so the figure is not drawn.
constexpr float FIGURE_HALF_WIDTH = 2.5f;
constexpr float FIGURE_ROOM = 1.f;
// The nearest orbit distance the O key goes to: the camera then stays
// outside the figure's head.
constexpr float NEAREST_O_DISTANCE = 5.f;
const char* const CAR_BODY_FILE = "obj_player/car_body.obj";
const char* const CAR_WHEEL_FILE = "obj_player/car_wheel.obj";
// Where the car's four wheels turn, from its origin (x, z).
constexpr float CAR_WHEELS[4][2] = {{-3.9f, 4.3f}, {3.9f, 4.3f}, {-3.9f, -4.3f}, {3.9f, -4.3f}};
constexpr double PI = 3.14159265358979323846;
// The most pieces one move is cut into for its collision tests.
constexpr int MAX_PATH_PIECES = 100000;

Camera& camera() { return *GLManager::scene3D->camera; }

bool keyHeld(int code) {
    KeyboardManager* keyboard = GLManager::keyboard;
    return keyboard && code >= 0 && code < KEY_CODE_COUNT && keyboard->keyDown[code];
}

// A letter is held when either its lower- or upper-case entry is set.
bool letterHeld(char lower) {
    return keyHeld(lower) || keyHeld(std::toupper(static_cast<unsigned char>(lower)));
}

Vector3f up(float h) { return Vector3f(0.f, h, 0.f); }

}  // namespace

Player::Player(SoundCache& parSound) : sound(parSound) {
    std::vector<std::string> frames;
    for (int i = 1; i <= 5; ++i)
        frames.push_back("obj_player/player_frame" + std::to_string(i) + ".obj");
    model = new Animated3DModel(frames, 0.3f);
    // The car is optional: a game folder without it drives the figure.
    if (platform::isRegularFile(CAR_BODY_FILE) && platform::isRegularFile(CAR_WHEEL_FILE)) {
        carBody = new ObjModel(CAR_BODY_FILE, 1.f);
        carWheel = new ObjModel(CAR_WHEEL_FILE, 1.f);
    }
    soundWalk = sound.getSound("sound/walk.wav");
    soundJump = sound.getSound("sound/jump.wav");
    CK_CHECK(soundWalk != NULL);
    CK_CHECK(soundJump != NULL);
    GLManager::warpPointer(GLManager::windowWidth / 2, GLManager::windowHeight / 2);
}

Player::~Player() {
    delete carWheel;
    delete carBody;
    delete model;
}

const Vector3f& Player::getPosition() const { return model->position; }

void Player::setPosition(const Vector3f& p) { model->position = p; }

void Player::setMovementType(int32_t type) {
    mvtType = type;
    forwardSpeed = 0.f;
    verticalSpeed = 0.f;
    sideSpeed = 0.f;
}

template <typename Test>
int Player::moveAlongPath(Vector3f& position, const Vector3f& target, Test test, bool refine) {
    const Vector3f move = target - position;
    const float length = std::sqrt(move.x() * move.x() + move.y() * move.y() + move.z() * move.z());
    // A short move is one test of its end point; a longer one is cut into
    // equal pieces no longer than collisionStep, so that nothing thicker
    // than that can be passed through whatever the frame rate and speed.
    // However far a move goes (a script can set any speed), it is cut into
    // at most MAX_PATH_PIECES pieces.
    const int pieces =
        (collisionStep > 0.f && length > collisionStep)
            ? static_cast<int>(std::min(double(std::ceil(length / collisionStep)),
                                        double(MAX_PATH_PIECES)))
            : 1;
    const Vector3f start = position;
    for (int i = 1; i <= pieces; ++i) {
        const Vector3f to = (i == pieces) ? target : start + move * (float(i) / float(pieces));
        const int blocked = test(position, to);
        if (blocked == 0) {
            position = to;
            continue;
        }
        if (pieces > 1 && refine) {
            // Come closer to the obstacle than one piece: halve the rest of
            // the blocked piece a few times, keeping the free part.
            Vector3f free = position, solid = to;
            for (int k = 0; k < 5; ++k) {
                const Vector3f middle = (free + solid) * 0.5f;
                if (test(position, middle) == 0) free = middle;
                else solid = middle;
            }
            position = free;
        }
        return blocked;
    }
    return 0;
}

void Player::update(Object3D& collisionObject) {
    if (mvtType == MVT_TYPE_NONE) {
        model->setFrameRange(0, 2);
        model->isAnimating = false;
        model->currentFrame = 0;
        return;
    }
    if (mvtType < MVT_TYPE_WALK || mvtType > MVT_TYPE_NONE) CK_CHECK(mvtType == MVT_TYPE_WALK);

    const Controls controls = readControls();
    // Game time of this frame, at most a tenth of a second, and the same
    // time in 100-microsecond movement steps.
    const int64_t frameMicros = framePeriodMicros < 100000 ? framePeriodMicros : 100000;
    const double movementSteps = frameMicros / 100.0;

    turn(controls, frameMicros);
    jump(controls);
    if (mvtType != MVT_TYPE_FLY) moveVertically(collisionObject, movementSteps);
    const Vector3f horizontalTarget = steerHorizontally(controls, movementSteps);
    animate();
    const Vector3f before = model->position;
    if (mvtType != MVT_TYPE_FLY) walkOrDriveTo(collisionObject, horizontalTarget);
    else flyTo(collisionObject, horizontalTarget);
    if (mvtType == MVT_TYPE_CAR) turnWheels(model->position - before);
}

void Player::turnWheels(const Vector3f& moved) {
    // The distance along the way the car faces, rolled on the wheels'
    // rim: forward turns them forward (about x, the top going ahead).
    const double theta = (180.0 - (camera().angleY + 90.0)) * PI / 180.0;
    const double along = -std::cos(theta) * moved.x() - std::sin(theta) * moved.z();
    const double degrees = along / CAR_WHEEL_RADIUS * 180.0 / PI;
    wheelAngle = static_cast<float>(std::fmod(wheelAngle + degrees, 360.0));
}

Player::Controls Player::readControls() {
    Controls controls;
    controls.jump = keyHeld(' ') || mouseState.buttons[2];
    controls.forward = letterHeld('e') || keyHeld(KEY_UP);
    controls.backward = letterHeld('d') || keyHeld(KEY_DOWN);
    controls.left = letterHeld('s');
    controls.right = letterHeld('f');
    controls.down = letterHeld('c');
    controls.turnLeft = keyHeld(KEY_LEFT);
    controls.turnRight = keyHeld(KEY_RIGHT);
    return controls;
}

void Player::turn(const Controls& controls, int64_t frameMicros) {
    // 180 degrees per second.
    if (controls.turnLeft) camera().rotateY(static_cast<float>(frameMicros * 0.00018));
    else if (controls.turnRight) camera().rotateY(static_cast<float>(-frameMicros * 0.00018));
}

void Player::jump(const Controls& controls) {
    if (mvtType == MVT_TYPE_WALK && controls.jump && onGround) {
        verticalSpeed = JUMP_SPEED;
        onGround = false;
        soundJump->play(false);
    }
}

void Player::moveVertically(Object3D& collisionObject, double movementSteps) {
    // Gravity, then the vertical move tested at feet and head along the path.
    Vector3f& position = model->position;
    Vector3f target = position;
    if (movementSteps > 0) {
        const int64_t steps = static_cast<int64_t>(std::ceil(movementSteps));
        for (int64_t i = 0; i < steps; ++i) {
            verticalSpeed -= GRAVITY_PER_STEP;
            target[1] += verticalSpeed;
        }
    }
    Vector3f out;
    // 0: free, 1: feet blocked, 2: head blocked (the head wins).
    auto verticalTest = [&](const Vector3f& from, const Vector3f& to) {
        const bool feetBlocked = collisionObject.collidesSegment(from, to, out);
        const bool headBlocked =
            collisionObject.collidesSegment(from + up(BODY_HEIGHT), to + up(BODY_HEIGHT), out);
        return headBlocked ? 2 : feetBlocked ? 1 : 0;
    };
    const int blocked = moveAlongPath(position, target, verticalTest);
    if (blocked == 2) {
        verticalSpeed = 0.f;
        onGround = false;
    } else if (blocked == 1) {
        verticalSpeed = 0.f;
        onGround = true;
    }
}

Vector3f Player::steerHorizontally(const Controls& controls, double movementSteps) {
    const MovementTuning& tuning = tuningTable[mvtType];
    Vector3f target = model->position;
    // Forward and sideways directions from the camera's yaw.
    const double theta = (180.0 - (camera().angleY + 90.0)) * PI / 180.0;
    const float cosForward = static_cast<float>(std::cos(theta));
    const float sinForward = static_cast<float>(std::sin(theta));
    const float cosSide = static_cast<float>(std::cos(theta + PI / 2));
    const float sinSide = static_cast<float>(std::sin(theta + PI / 2));
    // At least one step, then one per movement step of the frame.
    int64_t step = 0;
    do {
        if (mvtType != MVT_TYPE_CAR) {
            if (controls.right && sideSpeed < tuning.limit) sideSpeed += tuning.acceleration;
            if (controls.left && sideSpeed > -tuning.limit) sideSpeed -= tuning.acceleration;
        }
        if (controls.forward && forwardSpeed < tuning.limit) forwardSpeed += tuning.acceleration;
        if (controls.backward && mvtType != MVT_TYPE_FLY && forwardSpeed > -tuning.limit)
            forwardSpeed -= tuning.acceleration;
        if (mvtType == MVT_TYPE_FLY) {
            if (controls.jump) {
                target[1] += 0.1f;
                verticalSpeed = 0.f;
            }
            if (controls.down) {
                target[1] -= 0.1f;
                verticalSpeed = 0.f;
            }
        }
        for (float* speed : {&sideSpeed, &forwardSpeed}) {
            if (*speed > tuning.friction) *speed -= tuning.friction;
            else if (*speed < -tuning.friction) *speed += tuning.friction;
            else *speed = 0.f;
        }
        target[0] -= cosForward * forwardSpeed;
        target[2] -= sinForward * forwardSpeed;
        target[0] -= cosSide * sideSpeed;
        target[2] -= sinSide * sideSpeed;
        ++step;
    } while (step < movementSteps);
    return target;
}

void Player::standStill() {
    model->isAnimating = false;
    model->currentFrame = 0;
}

void Player::animate() {
    // Walking animation and sound.
    if (mvtType == MVT_TYPE_WALK) {
        model->setFrameRange(0, 2);
        const float speed =
            200.f * std::sqrt(forwardSpeed * forwardSpeed + sideSpeed * sideSpeed);
        if (onGround) {
            if (speed > 0.5f * tuningTable[mvtType].limit && model->isAnimating &&
                !soundWalk->isPlaying())
                soundWalk->play(false);
            if (speed > 0.1f) {
                model->isAnimating = true;
                model->ascending = false;
                model->frameDelay = static_cast<int32_t>(50.f / speed);
            } else {
                standStill();
            }
        } else {
            standStill();
        }
    } else if (mvtType == MVT_TYPE_FLY) {
        model->setFrameRange(3, 4);
        model->isAnimating = true;
    } else {
        model->setFrameRange(0, 2);
        standStill();
    }
}

void Player::walkOrDriveTo(Object3D& collisionObject, const Vector3f& target) {
    Vector3f out;
    // 0: free, 1: feet blocked, 2: head blocked (tested first).
    auto horizontalTest = [&](const Vector3f& from, const Vector3f& to) {
        if (collisionObject.collidesSegment(from + up(BODY_HEIGHT), to + up(BODY_HEIGHT), out))
            return 2;
        return collisionObject.collidesSegment(from, to, out) ? 1 : 0;
    };
    const int blocked = moveAlongPath(model->position, target, horizontalTest);
    if (blocked != 0) standStill();
    if (blocked == 1) {
        forwardSpeed = 0.f;
        sideSpeed = 0.f;
    }
}

void Player::flyTo(Object3D& collisionObject, const Vector3f& target) {
    Vector3f out;
    // The piece of the move that was blocked, for the climb below.
    Vector3f pieceFrom, pieceTo;
    auto flyTest = [&](const Vector3f& from, const Vector3f& to) {
        pieceFrom = from;
        pieceTo = to;
        return collisionObject.collidesSegment(from, to, out) ? 1 : 0;
    };
    if (moveAlongPath(model->position, target, flyTest, false) == 0) return;
    standStill();
    forwardSpeed = 0.f;
    sideSpeed = 0.f;
    const bool blockedAbove =
        collisionObject.collidesSegment(pieceFrom + up(2 * BODY_HEIGHT),
                                        pieceTo + up(2 * BODY_HEIGHT), out) ||
        collisionObject.collidesSegment(pieceFrom + up(BODY_HEIGHT), pieceTo + up(BODY_HEIGHT),
                                        out);
    if (!blockedAbove) {
        // Climb over the obstacle.
        if (verticalSpeed > 0) verticalSpeed = 0.f;
        model->position = pieceTo + (pieceTo - pieceFrom) + up(BODY_HEIGHT);
    }
}

bool Player::cameraInsideFigure(const Vector3f& eye) const {
    const Vector3f& feet = model->position;
    const float side = FIGURE_HALF_WIDTH + FIGURE_ROOM;
    return std::fabs(eye.x() - feet.x()) < side && std::fabs(eye.z() - feet.z()) < side &&
           eye.y() > feet.y() - FIGURE_ROOM && eye.y() < feet.y() + BODY_HEIGHT + FIGURE_ROOM;
}

void Player::draw() {
    if (!(cameraDistance > 1.f)) return;
    if (cameraInsideFigure(camera().position)) return;
    glEnable(GL_TEXTURE_2D);
    glPolygonMode(GL_BACK, GL_LINE);
    glPolygonMode(GL_FRONT, GL_FILL);
    glEnable(GL_CULL_FACE);
    glPushMatrix();
    glTranslatef(model->position.x(), model->position.y(), model->position.z());
    rotateXYZ(0.f, camera().angleY + 180.f, 0.f);
    if (mvtType == MVT_TYPE_CAR && carBody != nullptr) {
        // In car mode the car is drawn and the figure, inside it, is not.
        carBody->draw();
        for (const auto& wheel : CAR_WHEELS) {
            glPushMatrix();
            glTranslatef(wheel[0], CAR_WHEEL_RADIUS, wheel[1]);
            glRotatef(wheelAngle, 1.f, 0.f, 0.f);
            carWheel->draw();
            glPopMatrix();
        }
    } else {
        model->draw();
    }
    glPopMatrix();
}

void Player::onMouseEvent(const MouseEvent& event) {
    if (event.state == MOUSE_PRESSED) {
        if (event.button == 3) {
            if (cameraDistance > 0.f) {
                cameraDistance -= 5.f;
                if (cameraDistance < 0.f) cameraDistance = 0.f;
            }
        } else if (event.button == 4) {
            if (cameraDistance < 90.f) {
                cameraDistance += 5.f;
                if (cameraDistance > 90.f) cameraDistance = 90.f;
            }
        }
    } else if (event.state == MOUSE_DRAGGED || event.state == MOUSE_MOVED) {
        const int cx = static_cast<int>(GLManager::windowWidth * 0.5);
        const int cy = static_cast<int>(GLManager::windowHeight * 0.5);
        const float k = isReverseMouseYCamera ? 1.f : -1.f;
        Camera& cam = camera();
        cam.rotateX((event.y - cy) * k * mouseSensitivity);
        cam.rotateY(-(event.x - cx) * mouseSensitivity);
        if (cam.angleX > 90.f) cam.setAngleX(90.f);
        else if (cam.angleX < -90.f) cam.setAngleX(-90.f);
        GLManager::warpPointer(cx, cy);
    }
}

void Player::onKey(int key) {
    const int lower = lowerKey(key);
    if (lower == 'o') {
        // Closer by 5, down to the nearest distance outside the figure (a
        // distance already nearer, set by the wheel or a script, stays).
        if (cameraDistance > NEAREST_O_DISTANCE)
            cameraDistance = std::max(cameraDistance - 5.f, NEAREST_O_DISTANCE);
    } else if (lower == 'p') {
        if (cameraDistance < 90.f) cameraDistance += 5.f;
    }
}
