// The quaternion camera: accumulated angles, order independence of pitch
// and yaw, the reset operations and the orbit placement.
#include "Camera.h"

#include <gtest/gtest.h>

namespace {

// The sign comes from the four-component dot product: when it is negative, b is negated before
// each component is compared within 1e-5.
void expectSameOrientation(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation.
    const float sign = (a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z) < 0.f ? -1.f : 1.f;
    EXPECT_NEAR(a.x, sign * b.x, 1e-5f);
    EXPECT_NEAR(a.y, sign * b.y, 1e-5f);
    EXPECT_NEAR(a.z, sign * b.z, 1e-5f);
    EXPECT_NEAR(a.w, sign * b.w, 1e-5f);
}

}  // namespace

TEST(Camera, AnglesAccumulateAndSettersReset) {
    Camera c;
    c.setAngleX(30.f);
    // Setters replace the angle rather than adding to it, so the second call leaves angleX at 30.
    c.setAngleX(30.f);
    EXPECT_EQ(c.angleX, 30.f);
    // rotateY adds, so eight quarter turns sum to 720 with no reduction modulo 360.
    for (int i = 0; i < 8; ++i) c.rotateY(90.f);
    EXPECT_EQ(c.angleY, 720.f) << "yaw is never wrapped";
    c.setAngleY(-15.f);
    EXPECT_EQ(c.angleY, -15.f);
    EXPECT_EQ(c.angleX, 30.f);

    Camera fresh;
    fresh.rotateX(30.f);
    fresh.rotateY(-15.f);
    // The orientation must depend only on the current totals, pitch 30 and yaw -15, so the turns c
    // took to get there leave no trace.
    expectSameOrientation(c.orientation, fresh.orientation);
}

TEST(Camera, PitchAndYawCommute) {
    Camera a, b;
    a.rotateY(90.f);
    a.rotateX(10.f);
    b.rotateX(10.f);
    b.rotateY(90.f);
    // Either order of pitch and yaw must give the same rotation.
    expectSameOrientation(a.orientation, b.orientation);

    Camera r;
    r.rotateY(33.f);
    // setRotation discards the earlier 33 degree yaw instead of adding 45 to it.
    r.setRotation(Vector3f(20.f, 45.f, 0.f));
    EXPECT_EQ(r.angleX, 20.f);
    EXPECT_EQ(r.angleY, 45.f);
    Camera expected;
    expected.rotateX(20.f);
    expected.rotateY(45.f);
    expectSameOrientation(r.orientation, expected.orientation);
}

TEST(Camera, RotationMatrixOfAQuarterTurnAboutY) {
    float m[16];
    // The axis has length 2, so the unit entries below hold only if it is normalised.
    Quaternion::toMatrix(Quaternion::fromAxisAngle(Vector3f(0.f, 2.f, 0.f),
                                                   static_cast<float>(90.0 * DEG_TO_RAD)),
                         m);
    // x goes to -z, z goes to x (column-major).
    EXPECT_NEAR(m[0], 0.f, 1e-6f);
    EXPECT_NEAR(m[2], -1.f, 1e-6f);
    EXPECT_NEAR(m[8], 1.f, 1e-6f);
    EXPECT_NEAR(m[5], 1.f, 1e-6f);
    EXPECT_EQ(m[15], 1.f);
}

TEST(Camera, OrbitPlacement) {
    struct Case { float pitch, yaw; Vector3f offset; };
    // Each offset is position minus target at distance 30; for pitch -30 it is 30 sin 30 = 15 up
    // and 30 cos 30 ≈ 25.980762 along z.
    const Case cases[] = {
        {0.f, 0.f, Vector3f(0.f, 0.f, 30.f)},
        {-90.f, 0.f, Vector3f(0.f, 30.f, 0.f)},
        {0.f, 90.f, Vector3f(30.f, 0.f, 0.f)},
        {-30.f, 0.f, Vector3f(0.f, 15.f, 25.980762f)},
    };
    const Vector3f target(100.f, 20.f, -50.f);
    for (const Case& c : cases) {
        Camera cam;
        cam.setRotation(Vector3f(c.pitch, c.yaw, 0.f));
        cam.orbit(target, 30.f);
        EXPECT_NEAR(cam.position.x(), target.x() + c.offset.x(), 1e-3f) << c.pitch << "," << c.yaw;
        EXPECT_NEAR(cam.position.y(), target.y() + c.offset.y(), 1e-3f) << c.pitch << "," << c.yaw;
        EXPECT_NEAR(cam.position.z(), target.z() + c.offset.z(), 1e-3f) << c.pitch << "," << c.yaw;
    }
}

TEST(CameraDeathTest, RotationAboutZIsRefused) {
    // The threadsafe style re-runs the binary for the child, and setRotation must print the failed
    // condition and exit with code 1.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Camera c;
    EXPECT_EXIT(c.setRotation(Vector3f(0.f, 0.f, 1.f)), ::testing::ExitedWithCode(1),
                "Condition: rot.z\\(\\) == 0.f\n");
}
