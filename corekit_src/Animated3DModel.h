// A model animated by frames: several OBJ models (one per file, each an
// ObjModel sharing the model cache) of which one is shown at a time. Each
// draw steps at most one frame through the active range
// [idFrameMin, idFrameMax] once the millisecond timer has passed
// nextFrameTime. A new model animates at once, counting downwards.
// Relies on ObjModel and the millisecond clock (elapsedMilliseconds).
#pragma once

#include "Object3D.h"

#include <cstdint>
#include <string>
#include <vector>

class ObjModel;

class Animated3DModel : public Object3D {
public:
    // One ObjModel per file name, in order, loaded with the given scale.
    // The list must not be empty.
    Animated3DModel(const std::vector<std::string>& fileNames, float scale);
    ~Animated3DModel() override;

    // Restricts the animation to frames min..max (min < max, max below the
    // number of frames); a current frame outside the range becomes min.
    void setFrameRange(int32_t min, int32_t max);

    // The frame step of a draw at time `now` (milliseconds): advances one
    // frame when now is past nextFrameTime and the model is animating.
    void advanceAnimation(int32_t now);

    // Forwards to the frame shown.
    bool collidesSegment(const Vector3f& from, const Vector3f& to, Vector3f& out) override;
    // Advances the animation on the millisecond clock and draws the frame.
    void draw() override;

    std::vector<ObjModel*> frames;  // owned
    int32_t idFrameMin = 0;
    int32_t idFrameMax = 0;
    int32_t nextFrameTime = 0;
    int32_t currentFrame = 0;
    int32_t frameDelay = 500;
    bool ascending = false;
    bool isAnimating = true;
};
