// A mesh's model matrix, built from position, rotation and scale.
#include "render/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace Vellmarch
{
  namespace
  {
    // Pi over 180, so 90 degrees become about 1.5708 radians.
    constexpr float RadiansPerDegree = 0.017453292f;
  }

  // fmod keeps the sign of the angle, so negatives are shifted up: -90 gives 270 and 725 gives 5.
  float WrapDegrees(float angle)
  {
    float wrapped = std::fmod(angle, 360.0f);
    if (wrapped < 0.0f)
      wrapped += 360.0f;
    return wrapped;
  }

  void Transform::SetPosition(const glm::vec3& position)
  {
    mPosition = position;
    // Each setter marks the cached matrix stale so GetTransform rebuilds it on its next call.
    mDirty = true;
  }

  void Transform::SetPosition(float x, float y, float z)
  {
    SetPosition(glm::vec3(x, y, z));
  }

  void Transform::SetScale(const glm::vec3& scale)
  {
    mScale = scale;
    mDirty = true;
  }

  void Transform::SetScale(float x, float y, float z)
  {
    SetScale(glm::vec3(x, y, z));
  }

  void Transform::SetOrigin(const glm::vec3& origin)
  {
    mOrigin = origin;
    mDirty = true;
  }

  void Transform::SetOrigin(float x, float y, float z)
  {
    SetOrigin(glm::vec3(x, y, z));
  }

  void Transform::SetRotation(const Rotation& rotation)
  {
    SetRotation(rotation.angle, rotation.axis);
  }

  void Transform::SetRotation(float angle, const glm::vec3& axis)
  {
    mRotation.angle = WrapDegrees(angle);
    mRotation.axis = glm::normalize(axis);
    mDirty = true;
  }

  void Transform::SetRotation(float angle, float axisX, float axisY, float axisZ)
  {
    SetRotation(angle, glm::vec3(axisX, axisY, axisZ));
  }

  void Transform::Move(const glm::vec3& offset)
  {
    mPosition += offset;
    mDirty = true;
  }

  void Transform::Move(float x, float y, float z)
  {
    Move(glm::vec3(x, y, z));
  }

  const glm::mat4& Transform::GetTransform() const
  {
    if (mDirty)
    {
      // Applied right to left to a point: the origin is moved to zero, then scaled and rotated
      // about it, then placed at mPosition, so the origin point itself ends up exactly at
      // mPosition.
      mTransform = Translate(mPosition) * Rotate(mRotation.angle * RadiansPerDegree, mRotation.axis) * Scale(mScale) *
                   Translate(-mOrigin);
      // The matrix and flag are mutable so this const getter can rebuild lazily; the matrix is
      // reused until a setter runs.
      mDirty = false;
    }
    return mTransform;
  }

  glm::mat4 Transform::Translate(float x, float y, float z)
  {
    return Translate(glm::vec3(x, y, z));
  }

  glm::mat4 Transform::Translate(const glm::vec3& offset)
  {
    return glm::translate(glm::mat4(1.0f), offset);
  }

  glm::mat4 Transform::Scale(float x, float y, float z)
  {
    return Scale(glm::vec3(x, y, z));
  }

  glm::mat4 Transform::Scale(const glm::vec3& factors)
  {
    return glm::scale(glm::mat4(1.0f), factors);
  }

  glm::mat4 Transform::Rotate(float radians, const glm::vec3& axis)
  {
    return glm::rotate(glm::mat4(1.0f), radians, axis);
  }
}
