#include "player/Player.h"

#include "Animated3DModel.h"
#include "Camera.h"
#include "FailCheck.h"
#include "FrameClock.h"
#include "GLManager.h"
#include "Object3D.h"
#include "Scene3D.h"
#include "SoundCache.h"

#include <GL/glew.h>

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
constexpr double PI = 3.14159265358979323846;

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
    soundWalk = sound.getSound("sound/walk.wav");
    soundJump = sound.getSound("sound/jump.wav");
    CK_CHECK(soundWalk != NULL);
    CK_CHECK(soundJump != NULL);
    GLManager::warpPointer(GLManager::windowWidth / 2, GLManager::windowHeight / 2);
}

Player::~Player() { delete model; }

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
    const int pieces =
        (collisionStep > 0.f && length > collisionStep)
            ? static_cast<int>(std::ceil(length / collisionStep))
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
    const float L = tuningTable[mvtType].limit;
    const float A = tuningTable[mvtType].acceleration;
    const float F = tuningTable[mvtType].friction;

    // The controls, read once for the whole frame.
    const bool jumpKey = keyHeld(' ') || mouseState.buttons[2];
    const bool forwardKey = letterHeld('e') || keyHeld(KEY_UP);
    const bool backwardKey = letterHeld('d') || keyHeld(KEY_DOWN);
    const bool leftKey = letterHeld('s');
    const bool rightKey = letterHeld('f');
    const bool downKey = letterHeld('c');
    const bool turnLeftKey = keyHeld(KEY_LEFT);
    const bool turnRightKey = keyHeld(KEY_RIGHT);

    // Game time of this frame in 100-microsecond movement steps.
    const int64_t T = framePeriodMicros < 100000 ? framePeriodMicros : 100000;
    const double S = T / 100.0;

    // 180 degrees per second.
    if (turnLeftKey) camera().rotateY(static_cast<float>(T * 0.00018));
    else if (turnRightKey) camera().rotateY(static_cast<float>(-T * 0.00018));

    if (mvtType == MVT_TYPE_WALK && jumpKey && onGround) {
        verticalSpeed = JUMP_SPEED;
        onGround = false;
        soundJump->play(false);
    }

    Vector3f& position = model->position;
    Vector3f out;
    Vector3f N = position;

    // Gravity and the vertical move, tested at feet and head along the path.
    if (mvtType != MVT_TYPE_FLY) {
        if (S > 0) {
            const int64_t steps = static_cast<int64_t>(std::ceil(S));
            for (int64_t i = 0; i < steps; ++i) {
                verticalSpeed -= GRAVITY_PER_STEP;
                N[1] += verticalSpeed;
            }
        }
        // 0: free, 1: feet blocked, 2: head blocked (the head wins).
        auto verticalTest = [&](const Vector3f& from, const Vector3f& to) {
            const bool feetBlocked = collisionObject.collidesSegment(from, to, out);
            const bool headBlocked =
                collisionObject.collidesSegment(from + up(BODY_HEIGHT), to + up(BODY_HEIGHT), out);
            return headBlocked ? 2 : feetBlocked ? 1 : 0;
        };
        const int blocked = moveAlongPath(position, N, verticalTest);
        if (blocked == 2) {
            verticalSpeed = 0.f;
            onGround = false;
        } else if (blocked == 1) {
            verticalSpeed = 0.f;
            onGround = true;
        }
    }

    // The horizontal move along the camera's yaw.
    N = position;
    const double theta = (180.0 - (camera().angleY + 90.0)) * PI / 180.0;
    const float cosForward = static_cast<float>(std::cos(theta));
    const float sinForward = static_cast<float>(std::sin(theta));
    const float cosSide = static_cast<float>(std::cos(theta + PI / 2));
    const float sinSide = static_cast<float>(std::sin(theta + PI / 2));
    int64_t step = 0;
    do {
        if (mvtType != MVT_TYPE_CAR) {
            if (rightKey && sideSpeed < L) sideSpeed += A;
            if (leftKey && sideSpeed > -L) sideSpeed -= A;
        }
        if (forwardKey && forwardSpeed < L) forwardSpeed += A;
        if (backwardKey && mvtType != MVT_TYPE_FLY && forwardSpeed > -L) forwardSpeed -= A;
        if (mvtType == MVT_TYPE_FLY) {
            if (jumpKey) {
                N[1] += 0.1f;
                verticalSpeed = 0.f;
            }
            if (downKey) {
                N[1] -= 0.1f;
                verticalSpeed = 0.f;
            }
        }
        for (float* speed : {&sideSpeed, &forwardSpeed}) {
            if (*speed > F) *speed -= F;
            else if (*speed < -F) *speed += F;
            else *speed = 0.f;
        }
        N[0] -= cosForward * forwardSpeed;
        N[2] -= sinForward * forwardSpeed;
        N[0] -= cosSide * sideSpeed;
        N[2] -= sinSide * sideSpeed;
        ++step;
    } while (step < S);

    // Walking animation and sound.
    auto standStill = [this]() {
        model->isAnimating = false;
        model->currentFrame = 0;
    };
    if (mvtType == MVT_TYPE_WALK) {
        model->setFrameRange(0, 2);
        const float s = 200.f * std::sqrt(forwardSpeed * forwardSpeed + sideSpeed * sideSpeed);
        if (onGround) {
            if (s > 0.5f * L && model->isAnimating && !soundWalk->isPlaying())
                soundWalk->play(false);
            if (s > 0.1f) {
                model->isAnimating = true;
                model->ascending = false;
                model->frameDelay = static_cast<int32_t>(50.f / s);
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

    // The horizontal collision tests, along the path.
    if (mvtType != MVT_TYPE_FLY) {
        // 0: free, 1: feet blocked, 2: head blocked (tested first).
        auto horizontalTest = [&](const Vector3f& from, const Vector3f& to) {
            if (collisionObject.collidesSegment(from + up(BODY_HEIGHT), to + up(BODY_HEIGHT), out))
                return 2;
            return collisionObject.collidesSegment(from, to, out) ? 1 : 0;
        };
        const int blocked = moveAlongPath(position, N, horizontalTest);
        if (blocked != 0) standStill();
        if (blocked == 1) {
            forwardSpeed = 0.f;
            sideSpeed = 0.f;
        }
    } else {
        // The piece of the move that was blocked, for the climb below.
        Vector3f pieceFrom, pieceTo;
        auto flyTest = [&](const Vector3f& from, const Vector3f& to) {
            pieceFrom = from;
            pieceTo = to;
            return collisionObject.collidesSegment(from, to, out) ? 1 : 0;
        };
        if (moveAlongPath(position, N, flyTest, false) != 0) {
            standStill();
            forwardSpeed = 0.f;
            sideSpeed = 0.f;
            const bool blockedAbove =
                collisionObject.collidesSegment(pieceFrom + up(2 * BODY_HEIGHT),
                                                pieceTo + up(2 * BODY_HEIGHT), out) ||
                collisionObject.collidesSegment(pieceFrom + up(BODY_HEIGHT),
                                                pieceTo + up(BODY_HEIGHT), out);
            if (!blockedAbove) {
                // Climb over the obstacle.
                if (verticalSpeed > 0) verticalSpeed = 0.f;
                position = pieceTo + (pieceTo - pieceFrom) + up(BODY_HEIGHT);
            }
        }
    }
}

void Player::draw() {
    if (!(cameraDistance > 1.f)) return;
    glEnable(GL_TEXTURE_2D);
    glPolygonMode(GL_BACK, GL_LINE);
    glPolygonMode(GL_FRONT, GL_FILL);
    glEnable(GL_CULL_FACE);
    glPushMatrix();
    glTranslatef(model->position.x(), model->position.y(), model->position.z());
    rotateXYZ(0.f, camera().angleY + 180.f, 0.f);
    model->draw();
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
        cam.rotateX((event.y - cy) * k * 0.5f);
        cam.rotateY(-(event.x - cx) * 0.5f);
        if (cam.angleX > 90.f) cam.setAngleX(90.f);
        else if (cam.angleX < -90.f) cam.setAngleX(-90.f);
        GLManager::warpPointer(cx, cy);
    }
}

void Player::onKey(int key) {
    const int lower = (key >= 0 && key < 256) ? std::tolower(key) : key;
    if (lower == 'o') {
        if (cameraDistance > 0.f) cameraDistance -= 5.f;
    } else if (lower == 'p') {
        if (cameraDistance < 90.f) cameraDistance += 5.f;
    }
}
