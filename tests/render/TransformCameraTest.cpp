/*
 * Checks Transform's matrix and Camera's angles and matrices with exact numbers. A Transform's
 * matrix moves a point by minus its origin, then scales, rotates and translates it to its
 * position; a rotation is stored as a wrapped angle in degrees with a unit axis, and the static
 * helpers build single matrices. A Camera stores angles as set; NormalizeAngles and
 * OffsetOrientation wrap horizontal and roll into 0 to 360 and clamp pitch to plus or minus 89.
 * Projection, View and Matrix give a right-handed OpenGL perspective.
 */
#include "render/Camera.h"
#include "render/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>

using namespace Vellmarch;

namespace
{
  // Results of trigonometry are compared within this margin rather than exactly.
  constexpr float Tolerance = 1e-5f;

  void ExpectNear(const glm::vec3& actual, const glm::vec3& expected)
  {
    EXPECT_NEAR(actual.x, expected.x, Tolerance);
    EXPECT_NEAR(actual.y, expected.y, Tolerance);
    EXPECT_NEAR(actual.z, expected.z, Tolerance);
  }

  // Treats the point as a position, w = 1, so translation applies.
  glm::vec3 Apply(const glm::mat4& matrix, const glm::vec3& point)
  {
    return glm::vec3(matrix * glm::vec4(point, 1.0f));
  }

  TEST(TransformTest, DefaultIsIdentityAndPositionIsTheLastColumn)
  {
    Transform transform;
    EXPECT_EQ(transform.GetTransform(), glm::mat4(1.0f));
    transform.SetPosition(1.0f, 2.0f, 3.0f);
    // Column 3 of the column-major matrix holds the position.
    EXPECT_EQ(transform.GetTransform()[3], glm::vec4(1.0f, 2.0f, 3.0f, 1.0f));
    // Move adds to the position: (1, 2, 3) plus (1, 0, -1) is (2, 2, 2).
    transform.Move(glm::vec3(1.0f, 0.0f, -1.0f));
    EXPECT_EQ(transform.GetTransform()[3], glm::vec4(2.0f, 2.0f, 2.0f, 1.0f));
  }

  TEST(TransformTest, RotationIsStoredWrappedWithAUnitAxis)
  {
    struct Case
    {
      float angle;
      float stored;
    };
    // -90 wraps to 270, 750 to 30, and whole turns either way to 0.
    for (const Case& c : {Case{-90.0f, 270.0f}, Case{750.0f, 30.0f}, Case{360.0f, 0.0f}, Case{-720.0f, 0.0f}})
    {
      Transform transform;
      transform.SetRotation(c.angle, 0.0f, 2.0f, 0.0f);
      EXPECT_FLOAT_EQ(transform.GetRotation().angle, c.stored) << c.angle;
      // The axis (0, 2, 0) is stored normalised.
      EXPECT_EQ(transform.GetRotation().axis, glm::vec3(0.0f, 1.0f, 0.0f));
    }
  }

  TEST(TransformTest, PointsAreMovedToTheOriginScaledRotatedThenPlaced)
  {
    Transform centred;
    centred.SetOrigin(0.5f, 0.0f, 0.0f);
    centred.SetScale(2.0f, 2.0f, 2.0f);
    centred.SetPosition(4.0f, 5.0f, 6.0f);
    // The origin point itself lands exactly on the position, whatever the scale.
    ExpectNear(Apply(centred.GetTransform(), {0.5f, 0.0f, 0.0f}), {4.0f, 5.0f, 6.0f});

    Transform turned;
    turned.SetPosition(10.0f, 0.0f, 0.0f);
    turned.SetRotation(90.0f, glm::vec3(0.0f, 1.0f, 0.0f));
    turned.SetScale(glm::vec3(2.0f));
    turned.SetOrigin(glm::vec3(1.0f, 0.0f, 0.0f));
    // (2, 0, 0) - origin = (1, 0, 0); scaled (2, 0, 0); a quarter turn about +y gives (0, 0, -2).
    ExpectNear(Apply(turned.GetTransform(), {2.0f, 0.0f, 0.0f}), {10.0f, 0.0f, -2.0f});
  }

  TEST(TransformTest, MatrixHelpersLeaveNoTransformBehind)
  {
    ExpectNear(Apply(Transform::Translate(1.0f, 2.0f, 3.0f), glm::vec3(0.0f)), {1.0f, 2.0f, 3.0f});
    ExpectNear(Apply(Transform::Scale(glm::vec3(2.0f, 3.0f, 4.0f)), glm::vec3(1.0f)), {2.0f, 3.0f, 4.0f});
    // Rotate takes radians: a quarter turn about +z takes +x to +y.
    ExpectNear(Apply(Transform::Rotate(glm::half_pi<float>(), {0.0f, 0.0f, 1.0f}), {1.0f, 0.0f, 0.0f}),
               {0.0f, 1.0f, 0.0f});
  }

  TEST(CameraTest, DefaultsAndPlainSetters)
  {
    Camera camera(1.5f);
    // A new camera sits one unit along +z, with near 0.1, far 100 and the aspect ratio given.
    EXPECT_EQ(camera.GetPosition(), glm::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(camera.NearPlane(), 0.1f);
    EXPECT_FLOAT_EQ(camera.FarPlane(), 100.0f);
    EXPECT_FLOAT_EQ(camera.ViewportAspectRatio(), 1.5f);
    camera.SetHorizontalAngle(-10.0f);
    EXPECT_FLOAT_EQ(camera.GetHorizontalAngle(), -10.0f); // setters store the value as given
  }

  TEST(CameraTest, NormalizeAnglesWrapsTurnsAndClampsThePitch)
  {
    struct Case
    {
      float horizontal, vertical, roll;
      float wrappedHorizontal, clampedVertical, wrappedRoll;
    };
    // -10 wraps to 350 and 370 to 10; pitch past 89 either way clamps to 89 or -89; roll -90 wraps
    // to 270; values in range are kept.
    for (const Case& c : {Case{-10.0f, 120.0f, 370.0f, 350.0f, 89.0f, 10.0f},
                          Case{370.0f, -95.0f, -90.0f, 10.0f, -89.0f, 270.0f},
                          Case{90.0f, 45.0f, 0.0f, 90.0f, 45.0f, 0.0f}})
    {
      Camera camera(1.0f);
      camera.SetHorizontalAngle(c.horizontal);
      camera.SetVerticalAngle(c.vertical);
      camera.SetRollAngle(c.roll);
      camera.NormalizeAngles();
      EXPECT_FLOAT_EQ(camera.GetHorizontalAngle(), c.wrappedHorizontal);
      EXPECT_FLOAT_EQ(camera.GetVerticalAngle(), c.clampedVertical);
      EXPECT_FLOAT_EQ(camera.GetRollAngle(), c.wrappedRoll);
    }

    Camera camera(1.0f);
    // OffsetOrientation adds the first argument to the vertical angle and the second to the
    // horizontal, then normalises: 100 clamps to 89 and -30 wraps to 330.
    camera.OffsetOrientation(100.0f, -30.0f);
    EXPECT_FLOAT_EQ(camera.GetVerticalAngle(), 89.0f);
    EXPECT_FLOAT_EQ(camera.GetHorizontalAngle(), 330.0f);
  }

  TEST(CameraTest, TheFourFacingAnglesLookAlongTheAxes)
  {
    struct Case
    {
      float angle;
      glm::vec3 forward;
      glm::vec3 right;
    };
    // Angle 0 faces -z and each quarter turn goes clockwise seen from above, to +x, +z and -x;
    // right is a further quarter turn on.
    for (const Case& c : {Case{0.0f, {0, 0, -1}, {1, 0, 0}}, Case{90.0f, {1, 0, 0}, {0, 0, 1}},
                          Case{180.0f, {0, 0, 1}, {-1, 0, 0}}, Case{270.0f, {-1, 0, 0}, {0, 0, -1}}})
    {
      SCOPED_TRACE(c.angle);
      Camera camera(1.0f);
      camera.SetHorizontalAngle(c.angle);
      ExpectNear(camera.Forward(), c.forward);
      ExpectNear(camera.Backward(), -c.forward);
      ExpectNear(camera.Right(), c.right);
      ExpectNear(camera.Left(), -c.right);
      ExpectNear(camera.Up(), {0, 1, 0});
      ExpectNear(camera.Down(), {0, -1, 0});
    }
  }

  TEST(CameraTest, PitchAndRollTurnTheViewAxes)
  {
    Camera lookingDown(1.0f);
    lookingDown.SetVerticalAngle(89.0f);
    // A positive pitch of 89 looks almost straight down.
    EXPECT_LT(lookingDown.Forward().y, -0.99f);

    Camera rolled(1.0f);
    rolled.SetRollAngle(90.0f);
    ExpectNear(rolled.Forward(), {0, 0, -1});
    // Rolling 90 keeps the forward axis and turns up towards +x.
    ExpectNear(rolled.Up(), {1, 0, 0});
  }

  TEST(CameraTest, ProjectionIsARightHandedPerspective)
  {
    Camera camera(4.0f / 3.0f);
    camera.SetFieldOfView(60.0f);
    camera.SetNearAndFarPlanes(0.5f, 50.0f);
    const glm::mat4 projection = camera.Projection();
    // The field of view is vertical, so the half-angle is 30 degrees.
    const float t = std::tan(glm::radians(30.0f));
    EXPECT_NEAR(projection[0][0], 1.0f / (4.0f / 3.0f * t), Tolerance);
    EXPECT_NEAR(projection[1][1], 1.0f / t, Tolerance);
    // The depth terms are -(far + near) / (far - near) and -2 far near / (far - near) with near
    // 0.5 and far 50; [2][3] = -1 copies -z into w.
    EXPECT_NEAR(projection[2][2], -(50.5f) / 49.5f, Tolerance);
    EXPECT_FLOAT_EQ(projection[2][3], -1.0f);
    EXPECT_NEAR(projection[3][2], -(2.0f * 50.0f * 0.5f) / 49.5f, Tolerance);
    EXPECT_FLOAT_EQ(projection[3][3], 0.0f);
  }

  TEST(CameraTest, MatrixPutsWhatTheCameraFacesInTheMiddleOfTheView)
  {
    Camera camera(1.0f);
    camera.SetFieldOfView(70.0f);
    camera.SetPosition({2.5f, 0.5f, 5.5f});
    camera.SetHorizontalAngle(90.0f); // facing +x

    ExpectNear(Apply(camera.View(), camera.GetPosition()), {0, 0, 0});
    // A point 4 units along +x from the camera lands in the middle of the view and inside the
    // depth range.
    const glm::vec4 ahead = camera.Matrix() * glm::vec4(6.5f, 0.5f, 5.5f, 1.0f);
    EXPECT_GT(ahead.w, 0.0f);
    EXPECT_NEAR(ahead.x / ahead.w, 0.0f, Tolerance);
    EXPECT_NEAR(ahead.y / ahead.w, 0.0f, Tolerance);
    EXPECT_LT(std::abs(ahead.z / ahead.w), 1.0f);
    const glm::vec4 behind = camera.Matrix() * glm::vec4(0.5f, 0.5f, 5.5f, 1.0f);
    // A point behind the camera gets a negative w.
    EXPECT_LT(behind.w, 0.0f);
  }
}
