/*
 * Checks Shape's per-update logic and its rendering. Update takes elapsed performance-counter
 * ticks: it steps an animated decal through its frame layers and carries out a one-cell slide
 * requested through mMoveState and mMoveDirection. Slide progress lives in static state that
 * ResetMoveProgress clears, so the update fixture resets it around each test. The render fixture
 * loads the main program in a GL context and checks that Render rejects mismatched meshes and
 * transforms or missing replacement colours, swaps decal colours while drawing and sets the
 * replacement uniforms back afterwards.
 */
#include "render/Shape.h"

#include "RenderTestSupport.h"
#include "render/Program.h"
#include "support/GLTestContext.h"
#include "support/RepeatUntil.h"
#include "support/TempDirectory.h"

#include <SDL3/SDL_timer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  // Counter ticks of an update step of the given length.
  unsigned long long Ticks(double seconds)
  {
    // Rounds seconds times the counter frequency; at a frequency of 1000 ticks a second, 0.1 gives
    // 100.
    return static_cast<unsigned long long>(std::llround(seconds * static_cast<double>(SDL_GetPerformanceFrequency())));
  }

  // Gives the shape a decal with ids 7, base 3 and replacement 9 and a fixed display name, so
  // tests vary only frames, animation, timing, colours, texture array and glow.
  void GiveDecal(Shape& shape, std::vector<unsigned> frames, bool animated, float frameChangeTime,
                 std::optional<std::vector<glm::vec3>> replaceable = std::nullopt,
                 std::optional<std::vector<glm::vec3>> replacement = std::nullopt, GLuint textureArray = 0,
                 bool glowing = false)
  {
    shape.CreateDecal(7, 3u, textureArray, std::move(frames), DecalType::Special, {DecalDirection::All}, animated,
                      glowing, true, frameChangeTime, std::move(replaceable), std::move(replacement), 9u,
                      std::string("Decals.Lever"));
  }

  class ShapeUpdateTest : public ::testing::Test
  {
  protected:
    // Move progress is static and shared by every Shape, so each test starts and ends with it
    // cleared.
    void SetUp() override { Shape::ResetMoveProgress(); }
    void TearDown() override { Shape::ResetMoveProgress(); }
  };

  TEST_F(ShapeUpdateTest, CreateDecalStartsAtTheFirstFrame)
  {
    // A new shape has no decal: the flag is clear and GetDecal returns null.
    Shape shape({1.0f, 2.0f});
    EXPECT_FALSE(shape.mHasDecal);
    EXPECT_EQ(shape.GetDecal(), nullptr);
    GiveDecal(shape, {4, 5, 6}, true, 5.0f);

    ASSERT_NE(shape.GetDecal(), nullptr);
    const Decal& decal = *shape.GetDecal();
    EXPECT_TRUE(shape.mHasDecal);
    // A new decal shows its first frame, with index and timer at zero.
    EXPECT_EQ(decal.currentLayer, 4u);
    EXPECT_EQ(decal.frameIndex, 0u);
    EXPECT_EQ(decal.frameTimer, 0.0f);
    EXPECT_EQ(decal.decalID, 7u);
    EXPECT_EQ(decal.baseID, 3u);
    EXPECT_EQ(decal.replacementDecalID, 9u);
    EXPECT_EQ(decal.additionalInformation->type, DecalType::Special);
    EXPECT_EQ(decal.additionalInformation->displayNameID, "Decals.Lever");
    EXPECT_TRUE(decal.renderInGameHelp);
  }

  TEST_F(ShapeUpdateTest, AnimatedDecalChangesFrameEveryFrameChangeTime)
  {
    Shape shape({0.0f, 0.0f});
    // frameChangeTime 5.0 with 0.1 s steps changes the frame every fifth update, so the value
    // counts tenths of a second.
    GiveDecal(shape, {4, 5, 6}, true, 5.0f);
    const unsigned long long tenth = Ticks(0.1);
    std::vector<unsigned> shown;
    for (int update = 0; update < 20; ++update)
    {
      shape.Update(tenth);
      shown.push_back(shape.GetDecal()->currentLayer);
    }
    // Half a second per frame: layer 5 after the fifth tenth, 6 after the tenth, 4 again after fifteen.
    const std::vector<unsigned> expected = {4, 4, 4, 4, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 4, 4, 4, 4, 4, 5};
    EXPECT_EQ(shown, expected);
  }

  TEST_F(ShapeUpdateTest, AnimationKeepsTimeWithTheGamesFixedStep)
  {
    Shape shape({0.0f, 0.0f});
    GiveDecal(shape, {4, 5}, true, 5.0f);
    // The frame is due after half a second of ticks, 0.5 times the frequency divided by the step;
    // the tolerance allows one update plus a thousandth of the count.
    const unsigned long long step = 33333;
    const double expectedUpdates = 0.5 * static_cast<double>(SDL_GetPerformanceFrequency()) / step;
    int updates = 0;
    // The cap of a million updates keeps a stuck animation from hanging the test.
    while (shape.GetDecal()->currentLayer == 4 && updates < 1000000)
    {
      shape.Update(step);
      ++updates;
    }
    EXPECT_NEAR(updates, expectedUpdates, 1.0 + expectedUpdates * 1e-3);
  }

  TEST_F(ShapeUpdateTest, StillDecalKeepsItsFirstLayer)
  {
    Shape shape({0.0f, 0.0f});
    // Not animated: fifty tenths, past several frame changes, still leave the first layer shown.
    GiveDecal(shape, {4, 5, 6}, false, 5.0f);
    for (int update = 0; update < 50; ++update)
      shape.Update(Ticks(0.1));
    EXPECT_EQ(shape.GetDecal()->currentLayer, 4u);
  }

  TEST_F(ShapeUpdateTest, DecalFlaggedButMissingIsAnError)
  {
    Shape shape({0.0f, 0.0f});
    // The flag is set but no decal exists, and Update throws rather than use the null decal.
    shape.mHasDecal = true;
    try
    {
      shape.Update(Ticks(0.1));
      FAIL() << "no error";
    }
    catch (const std::runtime_error& error)
    {
      EXPECT_STREQ(error.what(), "Decal points to nullptr!");
    }
  }

  TEST_F(ShapeUpdateTest, ReplacementColorsChangeOnlyWhereThereIsSomethingToReplace)
  {
    const std::vector<glm::vec3> gold = {{255, 200, 0}};
    Shape withoutDecal({0.0f, 0.0f});
    // With no decal there is nothing to change and no decal is created.
    withoutDecal.SetDecalReplacementColors(gold);
    EXPECT_EQ(withoutDecal.GetDecal(), nullptr);

    Shape plainDecal({0.0f, 0.0f});
    GiveDecal(plainDecal, {1}, false, 0.0f);
    // A decal without replaceable colours ignores the replacement.
    plainDecal.SetDecalReplacementColors(gold);
    EXPECT_EQ(plainDecal.GetDecal()->replacementColors, std::nullopt);

    Shape replacing({0.0f, 0.0f});
    GiveDecal(replacing, {1}, false, 0.0f, std::vector<glm::vec3>{{255, 0, 0}}, std::vector<glm::vec3>{{0, 0, 255}});
    // Only a decal with replaceable colours takes the new replacement colours.
    replacing.SetDecalReplacementColors(gold);
    EXPECT_EQ(replacing.GetDecal()->replacementColors, gold);
  }

  // One slide case: the direction, the shape's grid cell, and the start and expected end world
  // positions.
  struct Slide
  {
    ShapeDirection direction;
    glm::vec2 grid;
    glm::vec3 start;
    glm::vec3 end;
  };

  class ShapeSlideTest : public ShapeUpdateTest, public ::testing::WithParamInterface<Slide>
  {
  };

  TEST_P(ShapeSlideTest, EndsOnTheNeighbouringCell)
  {
    const Slide& slide = GetParam();
    // The grid cell is given apart from the transform's world position.
    Shape shape(slide.grid);
    Transform transform;
    transform.SetPosition(slide.start);
    // Two transforms at one place, so the test sees whether a slide moves every transform, not
    // only the first.
    shape.CreateTransform(transform);
    shape.CreateTransform(transform);

    shape.mMoveState = Shape::MoveState::Start;
    shape.mMoveDirection = slide.direction;
    // 30 updates a second.
    const unsigned long long step = Ticks(1.0 / 30.0);
    int updates = 0;
    glm::vec3 previous = slide.start;
    while (shape.mMoveState != Shape::MoveState::Finished && updates < 100)
    {
      shape.Update(step);
      ++updates;
      // After the first update the state must have left Start.
      EXPECT_EQ(shape.mMoveState == Shape::MoveState::Finished || shape.mMoveState == Shape::MoveState::Moving, true);
      const glm::vec3 now = shape.GetTransforms()[0]->GetPosition();
      // Each update must bring the first transform no farther from the end; the 1e-6 slack absorbs
      // float rounding.
      EXPECT_LE(glm::distance(now, slide.end), glm::distance(previous, slide.end) + 1e-6f);
      previous = now;
    }

    EXPECT_EQ(shape.mMoveState, Shape::MoveState::Finished);
    EXPECT_EQ(shape.mMoveDirection, ShapeDirection::None);
    // Both transforms must end exactly on the end position.
    for (const auto& moved : shape.GetTransforms())
      EXPECT_EQ(moved->GetPosition(), slide.end);
    // Two thirds of a second at 30 updates a second, plus the update that reports the end.
    EXPECT_NEAR(updates, 21, 1);
    // The grid position is the map's to change.
    EXPECT_EQ(shape.mGridPosition, slide.grid);
  }

  // Grid (3, 2) matches world x 3 and z 2: east and west change x by one, north lowers z and south
  // raises it, y staying 0.
  INSTANTIATE_TEST_SUITE_P(Directions, ShapeSlideTest,
                           ::testing::Values(Slide{ShapeDirection::East, {3, 2}, {3, 0, 2}, {4, 0, 2}},
                                             Slide{ShapeDirection::West, {3, 2}, {3, 0, 2}, {2, 0, 2}},
                                             Slide{ShapeDirection::North, {3, 2}, {3, 0, 2}, {3, 0, 1}},
                                             Slide{ShapeDirection::South, {3, 2}, {3, 0, 2}, {3, 0, 3}}));

  TEST_F(ShapeUpdateTest, ProgressOfASlideIsSharedAndStartsFreshAfterAFinishedOne)
  {
    Shape first({0.0f, 0.0f});
    first.CreateTransform(Transform());
    first.mMoveState = Shape::MoveState::Start;
    first.mMoveDirection = ShapeDirection::East;
    // Runs the first slide to its end, with at most 100 updates of 0.1 s.
    ASSERT_TRUE(RepeatUntil([&] { return first.mMoveState == Shape::MoveState::Finished; },
                            [&] { first.Update(Ticks(0.1)); }, 100));

    Shape second({5.0f, 5.0f});
    Transform at;
    at.SetPosition(5.0f, 0.0f, 5.0f);
    second.CreateTransform(at);
    second.mMoveState = Shape::MoveState::Start;
    second.mMoveDirection = ShapeDirection::South;
    // A fresh slide moves 0.15 in its first 0.1 s, the rate of one cell in two thirds of a second,
    // so the finished slide's progress did not carry over.
    second.Update(Ticks(0.1));
    EXPECT_NEAR(second.GetTransforms()[0]->GetPosition().z, 5.15f, 1e-5f);
  }

  class ShapeRenderTest : public GLTest
  {
  protected:
    void SetUp() override
    {
      GLTest::SetUp();
      // Every render test draws with the main program set up for a plain pass.
      program = LoadMainProgram();
      SetPlainPass(*program);
    }

    void TearDown() override
    {
      // The program is released before the GL context is torn down, while the context still
      // exists.
      program.reset();
      GLTest::TearDown();
    }

    int UniformInt(const char* name) const
    {
      GLint value = 0;
      // Reads an int uniform of the program by name; an unknown name throws from the lookup.
      glGetUniformiv(program->GetObject(), program->Uniform(name), &value);
      return value;
    }

    glm::vec3 UniformVec3(const std::string& name) const
    {
      // Starts at -1 so a read that does not happen cannot pass for the expected zeros.
      glm::vec3 value(-1.0f);
      glGetUniformfv(program->GetObject(), program->Uniform(name.c_str()), &value.x);
      return value;
    }

    std::unique_ptr<Program> program;
    // Holds the PNG files the render tests write.
    TempDirectory folder;
  };

  TEST_F(ShapeRenderTest, MeshAndTransformCountsMustMatch)
  {
    std::vector<std::unique_ptr<Mesh>> meshes;
    meshes.push_back(std::make_unique<Mesh>());
    meshes.push_back(std::make_unique<Mesh>());
    std::vector<std::unique_ptr<Transform>> transforms;
    transforms.push_back(std::make_unique<Transform>());
    // Two meshes against one transform.
    const Shape shape({0.0f, 0.0f}, std::move(meshes), std::move(transforms));
    try
    {
      shape.Render(*program);
      FAIL() << "no error";
    }
    catch (const std::runtime_error& error)
    {
      EXPECT_STREQ(error.what(), "Mesh object count and transform object count don't match!");
    }
  }

  TEST_F(ShapeRenderTest, ReplaceableColorsWithoutReplacementsAreAnError)
  {
    std::vector<Vertex> vertices = ScreenQuad(0.0f, 1.0f);
    Shape shape({0.0f, 0.0f}, vertices, QuadIndices, Transform());
    // Replaceable colours given without replacement colours.
    GiveDecal(shape, {0}, false, 0.0f, std::vector<glm::vec3>{{255, 0, 0}});
    try
    {
      shape.Render(*program);
      FAIL() << "no error";
    }
    catch (const std::runtime_error& error)
    {
      EXPECT_STREQ(error.what(), "No replacement color(s) defined!");
    }
  }

  // A decal of three stripes, red, green and blue, each to be drawn in another colour.
  TEST_F(ShapeRenderTest, DecalColorsAreReplacedWhileDrawnAndResetAfterwards)
  {
    // Three columns, each 3 pixels high, one per colour, on a transparent background.
    Picture stripes(3, 3, {0, 0, 0, 0});
    for (int y = 0; y < 3; ++y)
    {
      stripes.At(0, y) = {255, 0, 0, 255};
      stripes.At(1, y) = {0, 255, 0, 255};
      stripes.At(2, y) = {0, 0, 255, 255};
    }
    // Layer 0 is blank and layer 1 holds the stripes; the decal below shows frame 1.
    const TextureHandle decals = MakeTextureArray(folder.Path(), "decals.png", {Picture(3, 3), stripes});
    Picture grey(1, 1, {100, 100, 100, 255});
    grey.WritePng(folder.Path() / "grey.png");
    TextureHandle base;
    base.Create((folder.Path() / "grey.png").string(), 16);
    // The grey base texture is bound on the current unit.
    glBindTexture(GL_TEXTURE_2D, base.mTextureID);

    std::vector<Vertex> vertices = ScreenQuad(0.0f, 1.0f);
    Shape shape({0.0f, 0.0f}, vertices, QuadIndices, Transform());
    // Red, green and blue are drawn as yellow, cyan and magenta, each replaceable colour paired
    // with the replacement at the same index.
    GiveDecal(shape, {1}, false, 0.0f, std::vector<glm::vec3>{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
              std::vector<glm::vec3>{{255, 255, 0}, {0, 255, 255}, {255, 0, 255}}, decals.mTextureID);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    shape.Render(*program);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // A sixth, a half and five sixths of the width fall in the middle of the left, middle and
    // right stripe of the full-screen quad.
    const int y = Context().Height() / 2;
    EXPECT_EQ(Context().ReadPixel(Context().Width() / 6, y), (Rgba{255, 255, 0, 255}));
    EXPECT_EQ(Context().ReadPixel(Context().Width() / 2, y), (Rgba{0, 255, 255, 255}));
    EXPECT_EQ(Context().ReadPixel(Context().Width() * 5 / 6, y), (Rgba{255, 0, 255, 255}));
    SaveShotIfAsked(Context(), "decal_replacement");

    // After Render the replacement, second-texture and layer uniforms are back at their idle
    // values, so the next shape drawn with this program does not inherit them.
    EXPECT_EQ(UniformInt("useReplacementColor"), 0);
    EXPECT_EQ(UniformInt("numberOfReplaceableColors"), 0);
    EXPECT_EQ(UniformInt("isGlowingReplacementColor"), 0);
    EXPECT_EQ(UniformInt("useSecondTexture"), 0);
    EXPECT_EQ(UniformInt("vlmTextureArray[1].textureArrayLayer"), -1);
    for (int k = 0; k < 3; ++k)
    {
      EXPECT_EQ(UniformVec3("replaceableColors[" + std::to_string(k) + "]"), glm::vec3(0.0f)) << k;
      EXPECT_EQ(UniformVec3("replacementColors[" + std::to_string(k) + "]"), glm::vec3(0.0f)) << k;
    }
  }
}
