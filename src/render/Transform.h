// Position, rotation, scale and origin of a mesh, with the model matrix built from them on
// demand and cached until one of them changes.
#pragma once

#include <glm/glm.hpp>

namespace Vellmarch
{
  class Transform
  {
  public:
    struct Rotation
    {
      // Degrees, 0 up to 360.
      float angle = 0.0f;
      // Unit length.
      glm::vec3 axis{0.0f, 1.0f, 0.0f};
    };

    Transform() = default;
    Transform(const Transform&) = default;
    Transform& operator=(const Transform&) = default;
    virtual ~Transform() = default;

    void SetPosition(const glm::vec3& position);
    void SetPosition(float x, float y, float z);
    void SetScale(const glm::vec3& scale);
    void SetScale(float x, float y, float z);
    void SetOrigin(const glm::vec3& origin);
    void SetOrigin(float x, float y, float z);
    // The angle is brought into 0 up to 360 and the axis to unit length.
    void SetRotation(const Rotation& rotation);
    void SetRotation(float angle, const glm::vec3& axis);
    void SetRotation(float angle, float axisX, float axisY, float axisZ);
    void Move(const glm::vec3& offset);
    void Move(float x, float y, float z);

    const glm::vec3& GetPosition() const { return mPosition; }
    const Rotation& GetRotation() const { return mRotation; }
    const glm::vec3& GetScale() const { return mScale; }
    const glm::vec3& GetOrigin() const { return mOrigin; }

    // translate(position) x rotate(rotation) x scale(scale) x translate(-origin).
    const glm::mat4& GetTransform() const;

    static glm::mat4 Translate(float x, float y, float z);
    static glm::mat4 Translate(const glm::vec3& offset);
    static glm::mat4 Scale(float x, float y, float z);
    static glm::mat4 Scale(const glm::vec3& factors);
    static glm::mat4 Rotate(float radians, const glm::vec3& axis);

  private:
    mutable glm::mat4 mTransform{1.0f};
    glm::vec3 mOrigin{0.0f};
    glm::vec3 mPosition{0.0f};
    Rotation mRotation;
    glm::vec3 mScale{1.0f};
    mutable bool mDirty = true;
  };

  // Brings an angle in degrees into 0 up to 360.
  float WrapDegrees(float angle);
}
