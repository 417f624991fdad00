// The first-person camera's angles, position and matrices.
#include "render/Camera.h"

#include "render/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace Vellmarch
{
  namespace
  {
    constexpr float RadiansPerDegree = 0.017453292f;
    // Keeps the pitch short of looking straight up or straight down.
    constexpr float MaxVerticalAngle = 89.0f;
  }

  Camera::Camera(float viewportAspectRatio) : mViewportAspectRatio(viewportAspectRatio)
  {
  }

  void Camera::SetNearAndFarPlanes(float nearPlane, float farPlane)
  {
    mNearPlane = nearPlane;
    mFarPlane = farPlane;
  }

  void Camera::NormalizeAngles()
  {
    mHorizontalAngle = WrapDegrees(mHorizontalAngle);
    mRollAngle = WrapDegrees(mRollAngle);
    // For example, a horizontal angle of 350 offset by 20 becomes 370, which wraps to 10.
    mVerticalAngle = std::clamp(mVerticalAngle, -MaxVerticalAngle, MaxVerticalAngle);
  }

  void Camera::OffsetOrientation(float upAngle, float rightAngle)
  {
    mVerticalAngle += upAngle;
    mHorizontalAngle += rightAngle;
    NormalizeAngles();
  }

  glm::mat4 Camera::Orientation() const
  {
    // Pitch about x comes first, then yaw about y.
    glm::mat4 orientation =
      glm::rotate(glm::mat4(1.0f), mVerticalAngle * RadiansPerDegree, glm::vec3(1.0f, 0.0f, 0.0f));
    orientation = glm::rotate(orientation, mHorizontalAngle * RadiansPerDegree, glm::vec3(0.0f, 1.0f, 0.0f));
    // Rotating about the inverse-mapped z axis after the orientation equals rolling about the
    // view's own z axis after yaw and pitch.
    const glm::vec3 viewAxis = glm::vec3(glm::inverse(orientation) * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f));
    return glm::rotate(orientation, mRollAngle * RadiansPerDegree, viewAxis);
  }

  glm::mat4 Camera::View() const
  {
    // The world is first shifted so the camera sits at the origin, and only then rotated.
    return Orientation() * glm::translate(glm::mat4(1.0f), -mPosition);
  }

  glm::mat4 Camera::Projection() const
  {
    // The field of view starts at 0 degrees, so it must be set to a positive value first.
    // perspectiveRH_NO builds a right-handed projection with clip depth from -1 to 1.
    return glm::perspectiveRH_NO(mFieldOfView * RadiansPerDegree, mViewportAspectRatio, mNearPlane, mFarPlane);
  }

  glm::mat4 Camera::Matrix() const
  {
    return Projection() * View();
  }

  glm::vec3 Camera::InWorld(const glm::vec3& viewDirection) const
  {
    // The orientation has no translation, so its inverse turns view directions into world
    // directions. For example, with a horizontal angle of 90, Forward gives (1, 0, 0).
    return glm::vec3(glm::inverse(Orientation()) * glm::vec4(viewDirection, 1.0f));
  }

  glm::vec3 Camera::Forward() const
  {
    return InWorld({0.0f, 0.0f, -1.0f});
  }

  glm::vec3 Camera::Backward() const
  {
    return InWorld({0.0f, 0.0f, 1.0f});
  }

  glm::vec3 Camera::Right() const
  {
    return InWorld({1.0f, 0.0f, 0.0f});
  }

  glm::vec3 Camera::Left() const
  {
    return InWorld({-1.0f, 0.0f, 0.0f});
  }

  glm::vec3 Camera::Up() const
  {
    return InWorld({0.0f, 1.0f, 0.0f});
  }

  glm::vec3 Camera::Down() const
  {
    return InWorld({0.0f, -1.0f, 0.0f});
  }
}
