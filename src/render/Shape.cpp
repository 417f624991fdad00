// A map shape's meshes, its decal and its one-cell slide.
#include "render/Shape.h"

#include "render/Program.h"

#include <SDL3/SDL_timer.h>

#include <algorithm>
#include <stdexcept>

namespace Vellmarch
{
  namespace
  {
    // Tiles per second of a sliding block.
    constexpr float SlideSpeed = 1.5f;
    // Number of array entries, indices 0 to 2, that ResetDecalUniforms zeroes in both
    // replaceableColors and replacementColors.
    constexpr std::size_t ResetColorEntries = 3;

    // Builds the uniform name of one GLSL array element, e.g. ("replaceableColors", 2) gives
    // "replaceableColors[2]".
    std::string IndexedName(const char* array, std::size_t index)
    {
      return std::string(array) + "[" + std::to_string(index) + "]";
    }
  }

  // One progress record shared by every shape, so a second shape starting a slide continues from
  // whatever this holds until ResetMoveProgress clears it.
  Shape::MoveProgress Shape::mMoveProgress;

  Shape::Shape(const glm::vec2& gridPosition) : mGridPosition(gridPosition)
  {
  }

  // Each uniquely owned mesh is moved into shared ownership one by one; Render needs the same
  // number of transforms as meshes, index for index.
  Shape::Shape(const glm::vec2& gridPosition, std::vector<std::unique_ptr<Mesh>> meshes,
               std::vector<std::unique_ptr<Transform>> transforms)
    : mGridPosition(gridPosition), mTransforms(std::move(transforms))
  {
    for (std::unique_ptr<Mesh>& mesh : meshes)
      mMeshes.push_back(std::move(mesh));
  }

  // Starts with meshes but no transforms, so Render throws until CreateTransform has added one per
  // mesh.
  Shape::Shape(const glm::vec2& gridPosition, std::vector<std::unique_ptr<Mesh>> meshes)
    : mGridPosition(gridPosition)
  {
    for (std::unique_ptr<Mesh>& mesh : meshes)
      mMeshes.push_back(std::move(mesh));
  }

  // One mesh and no transform: Render throws until a transform is added.
  Shape::Shape(const glm::vec2& gridPosition, std::vector<Vertex>& vertices, const std::vector<GLushort>& indices)
    : mGridPosition(gridPosition)
  {
    CreateShape(vertices, indices);
  }

  // One mesh with one transform, the only single-mesh constructor ready for Render.
  Shape::Shape(const glm::vec2& gridPosition, std::vector<Vertex>& vertices, const std::vector<GLushort>& indices,
               const Transform& transform)
    : mGridPosition(gridPosition)
  {
    CreateShape(vertices, indices);
    CreateTransform(transform);
  }

  void Shape::CreateShape(std::vector<Vertex>& vertices, const std::vector<GLushort>& indices)
  {
    mMeshes.push_back(std::make_shared<const Mesh>(vertices, indices, true));
  }

  // Adds no transform, so the caller must add the matching one before rendering.
  void Shape::AddMesh(std::shared_ptr<const Mesh> mesh)
  {
    mMeshes.push_back(std::move(mesh));
  }

  // The shape keeps its own copy, so later changes to the passed transform do not move the shape.
  void Shape::CreateTransform(const Transform& transform)
  {
    mTransforms.push_back(std::make_unique<Transform>(transform));
  }

  void Shape::CreateDecal(unsigned decalID, std::optional<unsigned> baseID, GLuint textureArray,
                          std::vector<unsigned> frames, DecalType type, std::vector<DecalDirection> directions,
                          bool isAnimated, bool isGlowingReplacementColor, bool renderInGameHelp, float frameChangeTime,
                          std::optional<std::vector<glm::vec3>> replaceableColors,
                          std::optional<std::vector<glm::vec3>> replacementColors,
                          std::optional<unsigned> replacementDecalID, std::optional<std::string> displayNameID)
  {
    // Throws before any state changes, so an earlier decal and mHasDecal stay as they were.
    if (frames.empty())
      throw std::invalid_argument("A decal needs at least one frame");
    mHasDecal = true;

    auto decal = std::make_unique<Decal>();
    // Read before frames is moved from on the next line; the animation starts on the first frame's
    // layer.
    decal->currentLayer = frames.front();
    decal->frames = std::move(frames);
    decal->directions = std::move(directions);
    decal->replaceableColors = std::move(replaceableColors);
    decal->replacementColors = std::move(replacementColors);
    decal->replacementDecalID = replacementDecalID;
    decal->baseID = baseID;
    decal->additionalInformation =
      std::make_shared<IDecalAdditionalInformation>(IDecalAdditionalInformation{type, std::move(displayNameID)});
    decal->frameChangeTime = frameChangeTime;
    decal->textureArray = textureArray;
    decal->decalID = decalID;
    decal->isAnimated = isAnimated;
    decal->isGlowingReplacementColor = isGlowingReplacementColor;
    decal->renderInGameHelp = renderInGameHelp;
    // Any earlier decal is destroyed here.
    mDecal = std::move(decal);
  }

  void Shape::SetDecalReplacementColors(const std::vector<glm::vec3>& colors)
  {
    // Silently ignored when there is no decal or it has no replaceable colours; the colours are
    // copied.
    if (mDecal && mDecal->replaceableColors)
      mDecal->replacementColors = colors;
  }

  void Shape::Update(const unsigned long long& delta)
  {
    Update(delta, SDL_GetPerformanceFrequency());
  }

  void Shape::Update(const unsigned long long& delta, std::uint64_t ticksPerSecond, unsigned slidePace)
  {
    // Done in double before narrowing so large tick counts keep precision, e.g. delta 16000 at
    // 1,000,000 ticks per second gives 0.016 seconds.
    const float elapsedSeconds = static_cast<float>(static_cast<double>(delta) / static_cast<double>(ticksPerSecond));
    if (mHasDecal)
    {
      // Happens when the map has set mHasDecal but CreateDecal has not run yet.
      if (!mDecal)
        throw std::runtime_error("Decal points to nullptr!");
      mDecal->Animate(elapsedSeconds);
    }
    // Only the slide is scaled: with slidePace 2 the slide covers twice the distance per update
    // while the decal animates at normal speed.
    AdvanceSlide(delta * slidePace, ticksPerSecond);
  }

  void Shape::AdvanceSlide(const unsigned long long& delta, std::uint64_t ticksPerSecond)
  {
    UpdateMove(static_cast<float>(static_cast<double>(delta) / static_cast<double>(ticksPerSecond)));
  }

  void Shape::UpdateMove(float elapsedSeconds)
  {
    // Idle and Finished shapes are left untouched.
    if (mMoveState != MoveState::Start && mMoveState != MoveState::Moving)
      return;

    // Grid rows map to the z axis, so North and South slides write z and West and East write x.
    const bool alongZ = mMoveDirection == ShapeDirection::North || mMoveDirection == ShapeDirection::South;
    if (mMoveState == MoveState::Start)
    {
      switch (mMoveDirection)
      {
      case ShapeDirection::North:
      case ShapeDirection::South:
        // The start comes from the grid position, not the transform, so the transform's coordinate
        // is overwritten with grid-based values during the slide.
        mMoveStart = mGridPosition.y;
        mMoveDelta = mMoveDirection == ShapeDirection::South ? 1.0f : -1.0f;
        break;
      case ShapeDirection::West:
      case ShapeDirection::East:
        mMoveStart = mGridPosition.x;
        mMoveDelta = mMoveDirection == ShapeDirection::East ? 1.0f : -1.0f;
        break;
      case ShapeDirection::None:
        // A move without a direction has nowhere to go.
        mMoveState = MoveState::Idle;
        return;
      }
      // Start turns into Moving in the same call, so the first update already advances the slide.
      mMoveState = MoveState::Moving;
    }

    // Checked before advancing: the update that reaches 1 places the block on the target cell, and
    // only the next update resets progress and reports Finished.
    if (mMoveProgress.clamped >= 1.0f)
    {
      ResetMoveProgress();
      mMoveState = MoveState::Finished;
      mMoveDirection = ShapeDirection::None;
      return;
    }

    // At 1.5 tiles per second, 0.2 seconds adds 0.3, and the slide reaches one tile after about
    // 0.667 seconds.
    mMoveProgress.accumulated += elapsedSeconds * SlideSpeed;
    // accumulated may pass 1 on the last step; clamping keeps the block from overshooting the
    // target cell.
    mMoveProgress.clamped = std::clamp(mMoveProgress.accumulated, 0.0f, 1.0f);
    // e.g. start 4, delta -1 (North), clamped 0.3 gives 3.7.
    const float coordinate = mMoveStart + mMoveProgress.clamped * mMoveDelta;
    for (const auto& transform : mTransforms)
    {
      glm::vec3 position = transform->GetPosition();
      (alongZ ? position.z : position.x) = coordinate;
      transform->SetPosition(position);
    }
  }

  void Shape::ResetMoveProgress()
  {
    mMoveProgress = MoveProgress{};
  }

  void Shape::Render(const Program& program) const
  {
    // Mesh i is drawn with transform i, so the counts are checked on every render.
    if (mMeshes.size() != mTransforms.size())
      throw std::runtime_error("Mesh object count and transform object count don't match!");

    for (std::size_t index = 0; index < mMeshes.size(); ++index)
    {
      program.SetUniform("transform", mTransforms[index]->GetTransform());
      // Decal uniforms are set before and cleared after each mesh, since uniform values stay in
      // the program and would otherwise carry over to shapes drawn later.
      if (mDecal)
        SetDecalUniforms(program);
      mMeshes[index]->Render();
      if (mDecal)
        ResetDecalUniforms(program);
    }
  }

  void Shape::SetDecalUniforms(const Program& program) const
  {
    program.SetUniform("useSecondTexture", 1);
    program.SetUniform("vlmTextureArray[1].textureArrayLayer", static_cast<GLint>(mDecal->currentLayer));
    // The decal is bound on texture unit 1, then unit 0 is made active again so later texture
    // binds go to unit 0.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D_ARRAY, mDecal->textureArray);
    glActiveTexture(GL_TEXTURE0);
    program.SetUniform("vlmTextureArray[1].textureArray", 1);
    program.SetUniform("vlmTextureArray[1].color", glm::vec4(255.0f));

    // Without replaceable colours the replacement uniforms keep the cleared values from
    // ResetDecalUniforms.
    if (!mDecal->replaceableColors)
      return;
    program.SetUniform("useReplacementColor", 1);
    if (!mDecal->replacementColors)
      throw std::runtime_error("No replacement color(s) defined!");
    const std::vector<glm::vec3>& replaceable = *mDecal->replaceableColors;
    const std::vector<glm::vec3>& replacement = *mDecal->replacementColors;
    for (std::size_t k = 0; k < replaceable.size(); ++k)
    {
      // Colours are kept in 0 to 255 and sent as 0 to 1, e.g. (255, 51, 0) becomes (1, 0.2, 0).
      program.SetUniform(IndexedName("replaceableColors", k).c_str(), replaceable[k] / 255.0f);
      // Pairs without a replacement keep their own colour.
      const glm::vec3& drawnAs = k < replacement.size() ? replacement[k] : replaceable[k];
      program.SetUniform(IndexedName("replacementColors", k).c_str(), drawnAs / 255.0f);
    }
    // Tells the shader how many array entries were set for this decal.
    program.SetUniform("numberOfReplaceableColors", static_cast<GLint>(replaceable.size()));
    program.SetUniform("isGlowingReplacementColor", mDecal->isGlowingReplacementColor ? 1 : 0);
  }

  void Shape::ResetDecalUniforms(const Program& program)
  {
    // Independent of any decal, so it is static; it puts back the state a shape without a decal is
    // drawn with: no second texture and layer -1.
    program.SetUniform("useReplacementColor", 0);
    for (std::size_t k = 0; k < ResetColorEntries; ++k)
    {
      program.SetUniform(IndexedName("replaceableColors", k).c_str(), glm::vec3(0.0f));
      program.SetUniform(IndexedName("replacementColors", k).c_str(), glm::vec3(0.0f));
    }
    program.SetUniform("numberOfReplaceableColors", 0);
    program.SetUniform("isGlowingReplacementColor", 0);
    program.SetUniform("useSecondTexture", 0);
    program.SetUniform("vlmTextureArray[1].textureArrayLayer", -1);
  }
}
