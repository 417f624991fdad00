// The first-person camera: a position, three angles in degrees and a perspective
// projection, combined into the "camera" matrix of the main shader.
#pragma once

#include <glm/glm.hpp>

namespace Vellmarch
{
  class Camera
  {
  public:
    explicit Camera(float viewportAspectRatio);

    const glm::vec3& GetPosition() const { return mPosition; }
    void SetPosition(const glm::vec3& position) { mPosition = position; }
    void Move(const glm::vec3& offset) { mPosition += offset; }

    // Vertical, in degrees.
    float FieldOfView() const { return mFieldOfView; }
    void SetFieldOfView(float fieldOfView) { mFieldOfView = fieldOfView; }
    float NearPlane() const { return mNearPlane; }
    float FarPlane() const { return mFarPlane; }
    void SetNearAndFarPlanes(float nearPlane, float farPlane);

    // 0 looks towards -z, 90 towards +x, 180 towards +z, 270 towards -x.
    float GetHorizontalAngle() const { return mHorizontalAngle; }
    void SetHorizontalAngle(float angle) { mHorizontalAngle = angle; }
    float GetVerticalAngle() const { return mVerticalAngle; }
    void SetVerticalAngle(float angle) { mVerticalAngle = angle; }
    float GetRollAngle() const { return mRollAngle; }
    void SetRollAngle(float angle) { mRollAngle = angle; }
    float ViewportAspectRatio() const { return mViewportAspectRatio; }
    void SetViewportAspectRatio(float ratio) { mViewportAspectRatio = ratio; }

    // Wraps the horizontal and roll angles into 0 up to 360 and clamps the vertical one to +-89.
    void NormalizeAngles();
    void OffsetOrientation(float upAngle, float rightAngle);

    glm::mat4 Orientation() const;
    glm::mat4 View() const;
    glm::mat4 Projection() const;
    // Projection x View.
    glm::mat4 Matrix() const;

    glm::vec3 Forward() const;
    glm::vec3 Backward() const;
    glm::vec3 Right() const;
    glm::vec3 Left() const;
    glm::vec3 Up() const;
    glm::vec3 Down() const;

  private:
    glm::vec3 InWorld(const glm::vec3& viewDirection) const;

    glm::vec3 mPosition{0.0f, 0.0f, 1.0f};
    float mHorizontalAngle = 0.0f;
    float mVerticalAngle = 0.0f;
    float mRollAngle = 0.0f;
    float mFieldOfView = 0.0f;
    float mNearPlane = 0.1f;
    float mFarPlane = 100.0f;
    float mViewportAspectRatio;
  };
}
