// Shipped maps drawn from the player's eye with the game's shaders and art, as the play
// state draws them, and read back from the frame.
#include "world/GameWorld.h"
#include "resources/ConfigHandle.h"
#include "world/map/MapManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

using namespace Vellmarch;
using namespace Vellmarch::Test;
using Utils::PlayerActionType;

namespace
{
  constexpr int ViewWidth = 480;
  constexpr int ViewHeight = 300;
  constexpr float FieldOfView = 75.0f;

  class MapViewTest : public ::testing::Test
  {
  protected:
    MapViewTest() : world(ViewWidth, ViewHeight) {}

    void SetUp() override
    {
      program = Program::LoadFromFile("data/shaders/main.vert", "data/shaders/main.frag");
      list.Load("data/base/maplist.json");
      manager.Init(&list);
    }

    std::unique_ptr<Map> LoadShipped(std::uint32_t id)
    {
      const MapEntry* entry = manager.GetMapEntry(id);
      auto map = std::make_unique<Map>(&world.Context(), TicksPerSecond);
      map->GetPlayerCamera()->SetFieldOfView(FieldOfView);
      EXPECT_TRUE(map->LoadFromFile(id, entry->filePath + entry->fileName, entry->sourceFilePath, &world.Resources(),
                                    world.Actions(), 0));
      return map;
    }

    // What the play state does each frame before the map draws itself.
    void Draw(const Map& map)
    {
      glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      program->Use();
      program->SetUniform("camera", map.GetPlayer()->GetCamera()->Matrix());
      program->SetUniform("transform", glm::mat4(1.0f));
      program->SetUniform("useLighting", 0);
      program->SetUniform("useTextureArray", 0);
      program->SetUniform("useSecondTexture", 0);
      program->SetUniform("vlmTextureArray[0].textureArray", 0);
      program->SetUniform("vlmTextureArray[0].color", glm::vec4(255.0f));
      program->SetUniform("vlmTextureArray[0].textureArrayLayer", -1);
      program->SetUniform("vlmTexture[0].normalTexture", 0);
      program->SetUniform("vlmTexture[0].color", glm::vec4(255.0f));
      map.Render(*program);
      ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    void Act(Map& map, PlayerActionType action)
    {
      world.Press(action);
      world.Update(map);
      world.UpdateUntilIdle(map);
    }

    GameWorld world;
    std::unique_ptr<Program> program;
    ConfigHandle list;
    MapManager manager;
  };

  // View-space distance of the surface drawn at the pixel (y from the top).
  float DistanceAt(const Map& map, int x, int y)
  {
    float depth = 0.0f;
    glReadPixels(x, ViewHeight - 1 - y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    const float nearPlane = map.GetPlayer()->GetCamera()->NearPlane();
    const float farPlane = map.GetPlayer()->GetCamera()->FarPlane();
    const float ndc = 2.0f * depth - 1.0f;
    return 2.0f * farPlane * nearPlane / (farPlane + nearPlane - ndc * (farPlane - nearPlane));
  }

  int Brightest(const std::array<std::uint8_t, 4>& pixel)
  {
    return std::max({pixel[0], pixel[1], pixel[2]});
  }

  // Pixels of the frame that pass the test.
  template <typename Test> int CountPixels(const GLTestContext& gl, Test test)
  {
    const std::vector<std::uint8_t> frame = gl.ReadFrame();
    int count = 0;
    for (std::size_t i = 0; i + 3 < frame.size(); i += 4)
      count += test(frame[i], frame[i + 1], frame[i + 2]) ? 1 : 0;
    return count;
  }

  TEST_F(MapViewTest, AWallInFrontAndALitFloor)
  {
    auto map = LoadShipped(1);
    Act(*map, PlayerActionType::TurnLeft);
    Act(*map, PlayerActionType::TurnLeft); // west: the room's wall stands 1.5 cells away
    Draw(*map);
    EXPECT_NEAR(DistanceAt(*map, ViewWidth / 2, ViewHeight / 2), 1.5f, 0.01f);
    EXPECT_GT(Brightest(world.GL().ReadPixel(ViewWidth / 2, ViewHeight / 2)), 40);

    // The lowest row shows the floor half a cell below the eye.
    const float halfHeight = std::tan(glm::radians(FieldOfView) / 2.0f);
    const float lowestRow = 1.0f - 1.0f / ViewHeight;
    EXPECT_NEAR(DistanceAt(*map, ViewWidth / 2, ViewHeight - 1), 0.5f / (lowestRow * halfHeight), 0.01f);
    EXPECT_GT(Brightest(world.GL().ReadPixel(ViewWidth / 2, ViewHeight - 1)), 40);

    map->SetBrightnessOfPointLights(false, std::nullopt);
    Draw(*map);
    EXPECT_EQ(Brightest(world.GL().ReadPixel(ViewWidth / 2, ViewHeight - 1)), 0);
    EXPECT_EQ(Brightest(world.GL().ReadPixel(ViewWidth / 2, ViewHeight / 2)), 0);
  }

  TEST_F(MapViewTest, GoalsGlowAndABlockOnAGoalTakesTheGoalColour)
  {
    // The great hall's goals lie in view from the start; their runes glow in their own colour.
    auto hall = LoadShipped(21);
    Draw(*hall);
    const auto glowing = [](int r, int g, int b) {
      return std::abs(r - 90) <= 8 && std::abs(g - 230) <= 8 && std::abs(b - 150) <= 8;
    };
    EXPECT_GT(CountPixels(world.GL(), glowing), 200);

    // The first map solved: two steps back from the block, now on its goal.
    auto first = LoadShipped(1);
    for (int step = 0; step < 8; ++step)
      Act(*first, PlayerActionType::MoveForward);
    ASSERT_TRUE(first->MapCompleted());
    Act(*first, PlayerActionType::MoveBackward);
    Act(*first, PlayerActionType::MoveBackward);
    Draw(*first);
    // The goal colour has no red: the block's pixels keep none of it, however it is lit.
    const auto goalColoured = [](int r, int g, int b) { return r == 0 && g > 20 && g > b; };
    EXPECT_GT(CountPixels(world.GL(), goalColoured), 4000);
    const auto centre = world.GL().ReadPixel(ViewWidth / 2, ViewHeight / 2);
    EXPECT_EQ(centre[0], 0);
    EXPECT_GT(centre[1], centre[2]);
    EXPECT_NEAR(DistanceAt(*first, ViewWidth / 2, ViewHeight / 2), 2.5f, 0.01f);
  }

  // Pictures to look at: the start of three maps, written to the temporary folder.
  TEST_F(MapViewTest, ScreenshotsOfThreeMaps)
  {
    for (std::uint32_t id : {1u, 21u, 24u})
    {
      auto map = LoadShipped(id);
      Draw(*map);
      EXPECT_GT(CountPixels(world.GL(), [](int r, int g, int b) { return std::max({r, g, b}) > 30; }),
                ViewWidth * ViewHeight / 2)
        << "map " << id;
      const auto path = std::filesystem::temp_directory_path() / ("vellmarch_view_map" + std::to_string(id) + ".png");
      world.GL().SaveScreenshot(path.string().c_str());
    }
  }
}
