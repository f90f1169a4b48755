// Render state under a real GL context: the 2D projection and mouse
// conversion, fog and light settings as OpenGL reports them, the smooth
// camera turn and the colour operations.
#include "Camera.h"
#include "DeviceManager.h"
#include "FrameClock.h"
#include "Scene2D.h"
#include "Scene3D.h"
#include "TestSupport.h"

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// The environment is registered during static initialisation and is then owned by gtest; it opens
// the window and GL context before any test runs.
const ::testing::Environment* const glEnv = ::testing::AddGlobalTestEnvironment(
    new testsupport::WindowEnvironment("blockscape-render-test"));

}  // namespace

TEST(Scene2D, FollowsTheWindowOrScalesTheMouse) {
    Scene2D s;
    s.windowSize = Int2(1600, 1200);
    s.spaceSize = Int2(800, 600);
    s.followWindowSize = false;
    s.apply();
    EXPECT_FLOAT_EQ(s.scale.x(), 0.5f);
    EXPECT_EQ(s.toSpace(Int2(800, 600)), Int2(400, 300));
    // Each coordinate is scaled and truncated: 3 × 0.5 = 1.5 gives 1 and 5 × 0.5 = 2.5 gives 2.
    EXPECT_EQ(s.toSpace(Int2(3, 5)), Int2(1, 2)) << "truncated";
    s.followWindowSize = true;
    // When following the window, coordinates pass through unscaled.
    EXPECT_EQ(s.toSpace(Int2(800, 600)), Int2(800, 600));
    // Applying the local scene changed GL state, so the shared 2D scene is applied again for later
    // tests.
    GLManager::scene2D->apply();
}

TEST(Scene2DDeathTest, ZeroWindowSizeIsFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Scene2D s;
    s.windowSize = Int2(0, 480);
    // A zero width or height must end the process with code 1 and print the failed condition.
    EXPECT_EXIT(s.apply(), ::testing::ExitedWithCode(1),
                "Condition: windowSize.x\\(\\) != 0 && windowSize.y\\(\\) != 0\n");
}

TEST(Scene3D, FogAndLightSettings) {
    Scene3D& s = *GLManager::scene3D;
    s.setFog(Colour(255, 128, 0, 255), 150.f);
    GLfloat start = 0, end = 0, colour[4];
    glGetFloatv(GL_FOG_START, &start);
    glGetFloatv(GL_FOG_END, &end);
    glGetFloatv(GL_FOG_COLOR, colour);
    // The fog starts at three quarters of its end: 0.75 × 150 = 112.5.
    EXPECT_FLOAT_EQ(start, 112.5f);
    EXPECT_FLOAT_EQ(end, 150.f);
    EXPECT_FLOAT_EQ(colour[0], 255.f / 256.f) << "bytes are divided by 256";
    EXPECT_FLOAT_EQ(colour[1], 0.5f);
    EXPECT_FLOAT_EQ(s.fogEnd, 150.f);
    // Fog is switched off again because the scene and GL state are shared by later tests.
    glDisable(GL_FOG);

    s.lightEnabled[1] = true;
    s.lightRange[1] = 100.f;
    s.lightEnabled[2] = true;
    s.lightRange[2] = 0.f;
    s.applyLights();
    GLfloat linear = 0, quadratic = 0;
    glGetLightfv(GL_LIGHT1, GL_LINEAR_ATTENUATION, &linear);
    glGetLightfv(GL_LIGHT1, GL_QUADRATIC_ATTENUATION, &quadratic);
    // Range 100 gives linear 1 / 100 = 0.01 and quadratic 0.5 / 100² = 0.00005.
    EXPECT_FLOAT_EQ(linear, 0.01f);
    EXPECT_FLOAT_EQ(quadratic, 0.00005f);
    glGetLightfv(GL_LIGHT2, GL_LINEAR_ATTENUATION, &linear);
    glGetLightfv(GL_LIGHT2, GL_QUADRATIC_ATTENUATION, &quadratic);
    // A zero range must leave both attenuations at zero.
    EXPECT_EQ(linear, 0.f);
    EXPECT_EQ(quadratic, 0.f);
    s.lightEnabled[1] = s.lightEnabled[2] = false;
}

TEST(Scene3D, ViewMatrixIsTheInverseCameraTransform) {
    Scene3D& s = *GLManager::scene3D;
    s.camera->setRotation(Vector3f(0.f, 90.f, 0.f));
    s.placeCameraAround(Vector3f(0.f, 0.f, 0.f), 30.f);
    // The camera sits at +x looking toward the origin: the origin is 30
    // units straight ahead (eye-space z = -30).
    EXPECT_NEAR(s.viewMatrix[12], 0.f, 1e-3f);
    EXPECT_NEAR(s.viewMatrix[13], 0.f, 1e-3f);
    EXPECT_NEAR(s.viewMatrix[14], -30.f, 1e-3f);
    s.camera->setRotation(Vector3f(0.f, 0.f, 0.f));
}

TEST(Scene3D, SmoothTurnTakesTheShortWay) {
    Scene3D& s = *GLManager::scene3D;
    // framePeriodMicros is global, so it is saved here and restored at the end.
    const int64_t savedPeriod = framePeriodMicros;
    s.camera->setRotation(Vector3f(0.f, 170.f, 0.f));
    framePeriodMicros = 10000;  // 10 % of the remaining turn per frame
    s.smoothRotateTowards(0.f, -170.f, 0.f);
    // From 170 to -170 is 20 degrees on through 180: 10 % of it is done,
    // 18 remain (-188 is 172 degrees, two past the start).
    EXPECT_NEAR(s.camera->angleY, -188.f, 1e-3f);
    // Fifteen times the period asks for more than the remaining 18 degrees, and the yaw must stop
    // exactly on -170.
    framePeriodMicros = 150000;
    s.smoothRotateTowards(0.f, -170.f, 0.f);
    EXPECT_NEAR(s.camera->angleY, -170.f, 1e-4f) << "a long frame reaches the target";
    framePeriodMicros = savedPeriod;
    s.camera->setRotation(Vector3f(0.f, 0.f, 0.f));
}

TEST(Scene3D, DragRotateTurnsOnlyWhileHeld) {
    Scene3D& s = *GLManager::scene3D;
    s.camera->setRotation(Vector3f(0.f, 0.f, 0.f));
    // A move without the button held only records the mouse position.
    s.dragRotate(Int2(100, 100), false);
    s.dragRotate(Int2(90, 120), true);
    // The held move of (-10, +20) pixels turns pitch by -20 and yaw by +10: one degree per pixel,
    // with both signs inverted.
    EXPECT_FLOAT_EQ(s.camera->angleX, -20.f);
    EXPECT_FLOAT_EQ(s.camera->angleY, 10.f);
    // Releasing updates lastMouse without turning the camera.
    s.dragRotate(Int2(0, 0), false);
    EXPECT_FLOAT_EQ(s.camera->angleX, -20.f);
    EXPECT_EQ(s.lastMouse, Int2(0, 0));
    s.camera->setRotation(Vector3f(0.f, 0.f, 0.f));
}

TEST(RenderColour, CurrentColourAndClear) {
    glColor4f(1.f, 0.5f, 0.25f, 1.f);
    const Colour c = deviceManager->getCurrentColour();
    // 0.5 × 255 = 127.5 gives 127 and 0.25 × 255 = 63.75 gives 63.
    EXPECT_EQ(c, Colour(255, 127, 63, 255)) << "truncated toward zero";
    deviceManager->clearWithColour(Colour(0, 255, 0, 255));
    GLubyte px[4];
    // The clear colour is read from the back buffer because no buffer swap happens in between.
    glReadBuffer(GL_BACK);
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(px[1], 255);
    EXPECT_EQ(px[2], 0);
}
