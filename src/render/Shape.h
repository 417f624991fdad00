// One drawable object of the map: meshes with one transform each, optionally carrying a
// decal, and able to slide one cell when pushed.
#pragma once

#include "render/Decal.h"
#include "render/Mesh.h"
#include "render/Transform.h"

#include <glad/gl.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vellmarch
{
  class Program;

  // Direction of a sliding move.
  enum class ShapeDirection : std::uint8_t
  {
    North = 0, // towards -z
    South = 1, // towards +z
    West = 2,  // towards -x
    East = 3,  // towards +x
    None = 4
  };

  class Shape
  {
  public:
    enum class MoveState : std::uint8_t
    {
      Idle = 0,
      Start = 1, // requested by the map; the next update starts the slide
      Moving = 2,
      Finished = 3 // ended; the map update moves the tile and sets Idle
    };

    explicit Shape(const glm::vec2& gridPosition);
    Shape(const glm::vec2& gridPosition, std::vector<std::unique_ptr<Mesh>> meshes,
          std::vector<std::unique_ptr<Transform>> transforms);
    Shape(const glm::vec2& gridPosition, std::vector<std::unique_ptr<Mesh>> meshes);
    Shape(const glm::vec2& gridPosition, std::vector<Vertex>& vertices, const std::vector<GLushort>& indices);
    Shape(const glm::vec2& gridPosition, std::vector<Vertex>& vertices, const std::vector<GLushort>& indices,
          const Transform& transform);

    Shape(const Shape&) = delete;
    Shape& operator=(const Shape&) = delete;

    // Appends a mesh of the quad with computed normals.
    void CreateShape(std::vector<Vertex>& vertices, const std::vector<GLushort>& indices);
    // Appends a mesh that other shapes show too, each with its own transform.
    void AddMesh(std::shared_ptr<const Mesh> mesh);
    // Appends a copy of the transform.
    void CreateTransform(const Transform& transform);

    const std::vector<std::shared_ptr<const Mesh>>& GetMeshes() const { return mMeshes; }
    std::vector<std::unique_ptr<Transform>>& GetTransforms() { return mTransforms; }
    const std::vector<std::unique_ptr<Transform>>& GetTransforms() const { return mTransforms; }
    Decal* GetDecal() const { return mDecal.get(); }

    // Replaces any earlier decal; the animation starts at the first frame.
    void CreateDecal(unsigned decalID, std::optional<unsigned> baseID, GLuint textureArray, std::vector<unsigned> frames,
                     DecalType type, std::vector<DecalDirection> directions, bool isAnimated,
                     bool isGlowingReplacementColor, bool renderInGameHelp, float frameChangeTime,
                     std::optional<std::vector<glm::vec3>> replaceableColors,
                     std::optional<std::vector<glm::vec3>> replacementColors,
                     std::optional<unsigned> replacementDecalID, std::optional<std::string> displayNameID);
    // Only for a decal that has replaceable colours.
    void SetDecalReplacementColors(const std::vector<glm::vec3>& colors);

    // Advances the decal animation and the slide by one update step of delta counter ticks,
    // at ticksPerSecond ticks per second (SDL's counter frequency when not given). The slide
    // runs slidePace times faster, as the player's steps do at a faster walking speed.
    void Update(const unsigned long long& delta);
    void Update(const unsigned long long& delta, std::uint64_t ticksPerSecond, unsigned slidePace = 1);
    // Advances only the slide, for a push that starts after this update's motion was made.
    void AdvanceSlide(const unsigned long long& delta, std::uint64_t ticksPerSecond);
    // Draws every mesh with the main program, which must be in use.
    void Render(const Program& program) const;

    // Forgets a slide that was cut short, e.g. by leaving the map while a block moved.
    static void ResetMoveProgress();

    // Read and written by the map.
    std::optional<glm::vec3> mColor;
    MoveState mMoveState = MoveState::Idle;
    ShapeDirection mMoveDirection = ShapeDirection::None;
    // Tile column (x) and row (z).
    glm::vec2 mGridPosition;
    std::uint32_t mSectorID = 0;
    // Set by the map before the decal is created.
    bool mHasDecal = false;

  private:
    // Only one shape slides at a time, so its progress is kept once for all.
    struct MoveProgress
    {
      float accumulated = 0.0f;
      float clamped = 0.0f;
    };

    void UpdateMove(float elapsedSeconds);
    void SetDecalUniforms(const Program& program) const;
    static void ResetDecalUniforms(const Program& program);

    std::vector<std::shared_ptr<const Mesh>> mMeshes;
    std::vector<std::unique_ptr<Transform>> mTransforms;
    std::unique_ptr<Decal> mDecal;
    float mMoveStart = 0.0f;
    float mMoveDelta = 0.0f;

    static MoveProgress mMoveProgress;
  };
}
