#include "Animated3DModel.h"

#include "FailCheck.h"
#include "FrameClock.h"
#include "ObjModel.h"

Animated3DModel::Animated3DModel(const std::vector<std::string>& fileNames, float scale) {
    // A model without frames has nothing to show or collide with.
    CK_CHECK(fileNames.size() >= 1);
    for (const std::string& name : fileNames) frames.push_back(new ObjModel(name, scale));
    idFrameMin = 0;
    idFrameMax = static_cast<int32_t>(frames.size()) - 1;
    nextFrameTime = 0;
    currentFrame = 0;
    frameDelay = 500;
    ascending = false;
    isAnimating = true;
}

Animated3DModel::~Animated3DModel() {
    for (ObjModel* frame : frames) delete frame;
}

void Animated3DModel::setFrameRange(int32_t min, int32_t max) {
    {
        // Compared as unsigned 32-bit numbers: a negative min fails too.
        const int64_t idFrameMin = static_cast<uint32_t>(min);
        const int64_t idFrameMax = static_cast<uint32_t>(max);
        CK_CHECK(idFrameMin < idFrameMax && idFrameMin >= 0);
    }
    {
        const size_t idFrameMax = static_cast<uint32_t>(max);
        CK_CHECK(idFrameMax < frames.size());
    }
    this->idFrameMin = min;
    this->idFrameMax = max;
    if (currentFrame > max || currentFrame < min) currentFrame = min;
}

void Animated3DModel::advanceAnimation(int32_t now) {
    if (now > nextFrameTime && isAnimating) {
        // A huge delay from a script would overflow the sum: it is made in
        // 64 bits and kept within the 32-bit clock, so that such a model
        // simply stops at its frame until the clock's end.
        const int64_t next = int64_t(now) + int64_t(frameDelay);
        nextFrameTime = next > INT32_MAX   ? INT32_MAX
                        : next < INT32_MIN ? INT32_MIN
                                           : static_cast<int32_t>(next);
        if (ascending) {
            currentFrame += 1;
            if (currentFrame >= idFrameMax + 1) currentFrame = idFrameMin;
        } else {
            currentFrame -= 1;
            if (currentFrame < idFrameMin) currentFrame = idFrameMax;
        }
    }
}

bool Animated3DModel::collidesSegment(const Vector3f& from, const Vector3f& to, Vector3f& out) {
    return frames[currentFrame]->collidesSegment(from, to, out);
}

void Animated3DModel::draw() {
    advanceAnimation(elapsedMilliseconds());
    frames[currentFrame]->draw();
}
