// Frame animation: the stepping on the millisecond timer (one step per draw
// at most, downward by default), frame ranges and their checks.
#include "ModelTestSupport.h"

#include "Animated3DModel.h"
#include "ObjModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::unique_ptr<Animated3DModel> modelOfFrames(int n) {
    std::vector<std::string> files;
    for (int i = 0; i < n; ++i) {
        const std::string name = "frame" + std::to_string(i) + ".obj";
        modeltest::writeTriangleObj(name);
        files.push_back(name);
    }
    ::testing::internal::CaptureStdout();
    std::unique_ptr<Animated3DModel> model(new Animated3DModel(files, 1.f));
    ::testing::internal::GetCapturedStdout();
    return model;
}

// The frames shown by draws at the given times.
std::vector<int32_t> framesAt(Animated3DModel& model, const std::vector<int32_t>& times) {
    std::vector<int32_t> shown;
    for (int32_t t : times) {
        model.advanceAnimation(t);
        shown.push_back(model.currentFrame);
    }
    return shown;
}

TEST(AnimatedModel, NewModelAnimatesDownwardEvery500Milliseconds) {
    std::unique_ptr<Animated3DModel> model = modelOfFrames(3);
    EXPECT_EQ(model->idFrameMin, 0);
    EXPECT_EQ(model->idFrameMax, 2);
    EXPECT_EQ(model->frameDelay, 500);
    EXPECT_TRUE(model->isAnimating);
    EXPECT_FALSE(model->ascending);
    // The first draw steps at once; later steps come 500 ms apart.
    EXPECT_EQ(framesAt(*model, {1, 400, 501, 502, 1002, 1003, 1504, 2005}),
              (std::vector<int32_t>{2, 2, 2, 1, 1, 0, 2, 1}));
}

TEST(AnimatedModel, DrawsEvery10MillisecondsStepEvery510) {
    std::unique_ptr<Animated3DModel> model = modelOfFrames(3);
    std::vector<int32_t> stepTimes;
    int32_t last = model->currentFrame;
    for (int32_t t = 10; t <= 3000; t += 10) {
        model->advanceAnimation(t);
        if (model->currentFrame != last) stepTimes.push_back(t);
        last = model->currentFrame;
    }
    EXPECT_EQ(stepTimes, (std::vector<int32_t>{10, 520, 1030, 1540, 2050, 2560}));
}

TEST(AnimatedModel, AscendingStoppedAndSingleFrame) {
    std::unique_ptr<Animated3DModel> up = modelOfFrames(3);
    up->ascending = true;
    EXPECT_EQ(framesAt(*up, {1, 502, 1003, 1504}), (std::vector<int32_t>{1, 2, 0, 1}));

    // Stopping does not reset the timer: the first draw after a long stop
    // steps at once.
    up->isAnimating = false;
    EXPECT_EQ(framesAt(*up, {2005, 5000, 9000}), (std::vector<int32_t>{1, 1, 1}));
    up->isAnimating = true;
    EXPECT_EQ(framesAt(*up, {9001, 9002}), (std::vector<int32_t>{2, 2}));

    std::unique_ptr<Animated3DModel> single = modelOfFrames(1);
    EXPECT_EQ(single->idFrameMax, 0);
    EXPECT_EQ(framesAt(*single, {1, 502}), (std::vector<int32_t>{0, 0}));
    single->draw();  // draws frame 0 without leaving the frame list
}

// Delays from a script may be anything in the 32-bit range: the time of
// the next step stays on the clock instead of wrapping around (which made a
// huge delay step on every draw, and is undefined behaviour).
TEST(AnimatedModel, HugeDelaysWaitUntilTheClockEnds) {
    const struct {
        int32_t delay;
        int32_t now;
        int32_t next;
        std::vector<int32_t> frames;  // at now, now + 1, the clock's end
    } cases[] = {
        {INT32_MAX, 1000, INT32_MAX, {2, 2, 2}},
        {INT32_MAX - 5, 10, INT32_MAX, {2, 2, 2}},
        {1000000000, 2000000000, INT32_MAX, {2, 2, 2}},
        // A negative delay steps on every draw.
        {INT32_MIN, -5, INT32_MIN, {2, 1, 0}},
        {-1, 1000, 999, {2, 1, 0}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Animated3DModel> model = modelOfFrames(3);
        model->frameDelay = c.delay;
        model->nextFrameTime = c.now - 1;
        model->advanceAnimation(c.now);
        EXPECT_EQ(model->nextFrameTime, c.next) << "delay " << c.delay << " at " << c.now;
        std::vector<int32_t> shown{model->currentFrame};
        model->advanceAnimation(c.now + 1);
        shown.push_back(model->currentFrame);
        model->advanceAnimation(INT32_MAX);
        shown.push_back(model->currentFrame);
        EXPECT_EQ(shown, c.frames) << "delay " << c.delay << " at " << c.now;
    }
}

TEST(AnimatedModel, FrameRangeMovesTheCurrentFrameIntoIt) {
    std::unique_ptr<Animated3DModel> model = modelOfFrames(5);
    model->setFrameRange(3, 4);
    EXPECT_EQ(model->currentFrame, 3);
    EXPECT_EQ(framesAt(*model, {1, 502, 1003}), (std::vector<int32_t>{4, 3, 4}));
    // A frame already inside the new range stays.
    model->setFrameRange(0, 4);
    EXPECT_EQ(model->currentFrame, 4);
    model->setFrameRange(1, 2);
    EXPECT_EQ(model->currentFrame, 1);
    EXPECT_EQ(framesAt(*model, {1504, 2005, 2506}), (std::vector<int32_t>{2, 1, 2}));
}

TEST(AnimatedModel, BadRangesAndEmptyFrameListsAreRefused) {
    std::unique_ptr<Animated3DModel> model = modelOfFrames(5);
    const char* const firstCheck = "idFrameMin < idFrameMax && idFrameMin >= 0";
    EXPECT_EXIT(model->setFrameRange(2, 2), ::testing::ExitedWithCode(1), firstCheck);
    EXPECT_EXIT(model->setFrameRange(3, 1), ::testing::ExitedWithCode(1), firstCheck);
    EXPECT_EXIT(model->setFrameRange(-1, 2), ::testing::ExitedWithCode(1), firstCheck);
    EXPECT_EXIT(model->setFrameRange(0, 5), ::testing::ExitedWithCode(1),
                "idFrameMax < frames.size\\(\\)");
    EXPECT_EXIT(Animated3DModel({}, 1.f), ::testing::ExitedWithCode(1), "fileNames.size");
}

TEST(AnimatedModel, FramesShareTheCacheAndCollideThroughTheFrameShown) {
    modeltest::write("near.obj", "v -1 -1 0\nv 1 -1 0\nv 0 1 0\nf 1 2 3\n");
    modeltest::write("far.obj", "v -1 -1 -5\nv 1 -1 -5\nv 0 1 -5\nf 1 2 3\n");
    ::testing::internal::CaptureStdout();
    Animated3DModel model({"near.obj", "far.obj", "near.obj"}, 1.f);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Getting model 'near.obj'"), std::string::npos);
    EXPECT_EQ(model.frames[0]->cacheIndex, model.frames[2]->cacheIndex);
    Vector3f hit;
    model.currentFrame = 1;
    ASSERT_TRUE(model.collidesSegment({0.f, 0.f, 1.f}, {0.f, 0.f, -9.f}, hit));
    EXPECT_FLOAT_EQ(hit.z(), -5.f);
    model.currentFrame = 0;
    ASSERT_TRUE(model.collidesSegment({0.f, 0.f, 1.f}, {0.f, 0.f, -9.f}, hit));
    EXPECT_FLOAT_EQ(hit.z(), 0.f);
}

}  // namespace
