/*
 * Checks a camera that circles a centre point, its eye given by yaw around the z axis, pitch above
 * the xy plane and distance. The tests change these through setters, assignable properties or
 * setPosition(), then compare the resulting eye and centre. Only vectors and angles are compared,
 * so no canvas is needed. Several cases start from cornerCamera(), whose eye is at (-5, 5, 5) and
 * whose centre is the origin.
 */
#include "toolkit/opengl/OpenGLCamera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr float kTolerance = 1e-3f;

void expectPoint(const OpenGLVector& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, kTolerance);
    EXPECT_NEAR(v.y, y, kTolerance);
    EXPECT_NEAR(v.z, z, kTolerance);
    // Points handed out by the camera are expected to carry w = 1 whatever w went in.
    EXPECT_FLOAT_EQ(v.w, 1.0f);
}

OpenGLCamera cornerCamera()
{
    return OpenGLCamera(OpenGLVector(-5, 5, 5, 0.5f), OpenGLVector(0, 0, 0, 0));
}
}

TEST(OpenGLCameraTest, ToStringShowsEyeCentreYawAndPitch)
{
    const OpenGLCamera camera(OpenGLVector(-5, 5, 5, 1), OpenGLVector());
    // Yaw is the angle of (-5, 5) in the xy plane, 135 degrees. Pitch is asin(5 / sqrt(75)), about
    // 35.264, shown with one decimal.
    EXPECT_EQ(camera.toString(), "(-5.000, 5.000, 5.000)=>(0.000, 0.000, 0.000) (yaw = 135.0, pitch = 35.3)");
}

TEST(OpenGLCameraTest, ConstructionTakesThePointsWithWOne)
{
    const OpenGLCamera camera(OpenGLVector(-5, 5, 5, 0.5f), OpenGLVector(1, 2, 3, 0));
    expectPoint(camera.getEye(), -5, 5, 5);
    expectPoint(camera.getCentre(), 1, 2, 3);
}

TEST(OpenGLCameraTest, PropertiesReadAndWriteThroughTheCamera)
{
    OpenGLCamera camera(OpenGLVector(-5, 5, 5, 1), OpenGLVector());
    EXPECT_NEAR(camera.distance, std::sqrt(75.0f), kTolerance);
    EXPECT_NEAR(camera.yaw, 135.0f, kTolerance);
    EXPECT_NEAR(camera.pitch, 35.264f, kTolerance);

    // Turning the yaw must leave distance and pitch as they were, which the next checks confirm.
    camera.yaw = 90.0f;
    EXPECT_NEAR(camera.getYaw(), 90.0f, kTolerance);
    EXPECT_NEAR(camera.getDistance(), std::sqrt(75.0f), kTolerance);
    EXPECT_NEAR(camera.getPitch(), 35.264f, kTolerance);
    camera.distance = 2.0f;
    camera.pitch = 0.0f;
    // Yaw 90 with pitch 0 points along +y, so a distance of 2 puts the eye at (0, 2, 0).
    expectPoint(camera.getEye(), 0, 2, 0);
    // One property takes another's value, not its binding.
    camera.pitch = camera.yaw;
    // The yaw of 90 was assigned as a pitch, so it is held at 89.
    EXPECT_NEAR(camera.getPitch(), 89.0f, kTolerance);
    EXPECT_NEAR(camera.getYaw(), 90.0f, kTolerance);
}

TEST(OpenGLCameraTest, PitchIsHeldBelowTheVertical)
{
    const struct
    {
        // Values past the limit are clamped, not wrapped: 120 becomes 89 and -95 becomes -89.
        // Distance and yaw must survive the clamping.
        float asked, kept;
    } rows[] = {{120, 89}, {89, 89}, {45, 45}, {-89, -89}, {-95, -89}};
    for (const auto& row : rows)
    {
        OpenGLCamera camera(OpenGLVector(5, 0, 0, 1), OpenGLVector());
        camera.setPitch(row.asked);
        EXPECT_NEAR(camera.getPitch(), row.kept, kTolerance) << row.asked;
        EXPECT_NEAR(camera.getDistance(), 5.0f, kTolerance) << row.asked;
        EXPECT_NEAR(camera.getYaw(), 0.0f, kTolerance) << row.asked;
    }
}

TEST(OpenGLCameraTest, AnEyeOnTheCentreStaysThereUntilADistanceIsSet)
{
    OpenGLCamera camera(OpenGLVector(1, 2, 3, 1), OpenGLVector(1, 2, 3, 1));
    EXPECT_FLOAT_EQ(camera.getDistance(), 0.0f);
    EXPECT_FLOAT_EQ(camera.getYaw(), 0.0f);
    EXPECT_FLOAT_EQ(camera.getPitch(), 0.0f);
    // With eye and centre on the same point there is no direction to turn, so neither setter moves
    // the eye.
    camera.setYaw(70);
    camera.setPitch(30);
    expectPoint(camera.getEye(), 1, 2, 3);

    OpenGLCamera zoomed = cornerCamera();
    zoomed.setDistance(0);
    expectPoint(zoomed.getEye(), 0, 0, 0);
    // The direction is lost: the eye comes back at yaw 0 and pitch 0.
    zoomed.setDistance(5);
    expectPoint(zoomed.getEye(), 5, 0, 0);
}

TEST(OpenGLCameraTest, ANegativeDistanceIsRefused)
{
    OpenGLCamera camera = cornerCamera();
    camera.setDistance(-3);
    expectPoint(camera.getEye(), -5, 5, 5);
    // A negative distance refuses the whole call: the angles 10 and 20 are not applied either.
    camera.setPosition(10, 20, -1);
    expectPoint(camera.getEye(), -5, 5, 5);
    camera.distance = -0.5f;
    expectPoint(camera.getEye(), -5, 5, 5);
}

TEST(OpenGLCameraTest, SetPositionPlacesTheEyeAroundTheCentre)
{
    OpenGLCamera camera(OpenGLVector(), OpenGLVector(1, 1, 1, 1));
    // The arguments are pitch, yaw and distance. Around the centre (1, 1, 1), yaw 0 puts the eye
    // at x = 1 + 2 = 3 and yaw 180 puts it at x = 1 - 2 = -1.
    camera.setPosition(0, 0, 2);
    expectPoint(camera.getEye(), 3, 1, 1);
    camera.setPosition(0, 180, 2);
    expectPoint(camera.getEye(), -1, 1, 1);
    camera.setPosition(30, 90, 4);
    // At yaw 90 the horizontal part 4 * cos(30) goes into y, and the height is 4 * sin(30) = 2.
    expectPoint(camera.getEye(), 1, 1 + 4 * std::cos(30 * M_PI / 180), 1 + 2);
    expectPoint(camera.getCentre(), 1, 1, 1);
}

TEST(OpenGLCameraTest, UpVectorStandsAtRightAnglesToTheView)
{
    const OpenGLCamera level(OpenGLVector(5, 0, 0, 1), OpenGLVector());
    expectPoint(level.getUpVector(), 0, 0, 1);

    const OpenGLCamera camera = cornerCamera();
    const OpenGLVector up = camera.getUpVector();
    const OpenGLVector& eye = camera.getEye();
    // The centre is the origin, so the eye vector itself lies along the line of sight and the dot
    // product with the up vector must vanish.
    const float dot = up.x * eye.x + up.y * eye.y + up.z * eye.z;
    EXPECT_NEAR(dot, 0.0f, kTolerance);
    EXPECT_NEAR(up.x * up.x + up.y * up.y + up.z * up.z, 1.0f, kTolerance);
    EXPECT_GT(up.z, 0.0f);
}

TEST(OpenGLCameraTest, TranslationsMoveEyeAndCentreTogether)
{
    OpenGLCamera camera = cornerCamera();
    // The two-point form moves by the second point minus the first, here (3, 4, 5). The
    // three-number form below takes the offset itself and undoes the move.
    camera.translate(OpenGLVector(1, 2, 3, 1), OpenGLVector(4, 6, 8, 1));
    expectPoint(camera.getEye(), -2, 9, 10);
    expectPoint(camera.getCentre(), 3, 4, 5);
    camera.translate(-3, -4, -5);
    expectPoint(camera.getEye(), -5, 5, 5);
    expectPoint(camera.getCentre(), 0, 0, 0);
    EXPECT_NEAR(camera.getYaw(), 135.0f, kTolerance);
}
