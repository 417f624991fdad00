// The fast map renderer draws the picture of the plain way: every face its own draw call
// with the map's own shader summing the lights on every pixel. Views of a shipped map, a
// sliding block, a block turning to the goal colour and lights switched off are drawn both
// ways and compared.
#include "world/GameWorld.h"
#include "world/import/LevelConverter.h"
#include "world/import/LevelStyle.h"
#include "world/level/LevelText.h"
#include "world/view/MapRenderer.h"
#include "world/view/PlainMapRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace Vellmarch;
using namespace Vellmarch::Test;
using Utils::PlayerActionType;

namespace
{
  constexpr int ViewWidth = 320;
  constexpr int ViewHeight = 200;
  // The light is read from the atlas between its texels instead of being summed per pixel:
  // a colour channel may differ by this many levels of 255.
  // Measured: at most 1 level, a mean of at most 0.015.
  constexpr int ChannelTolerance = 2;
  constexpr double MeanTolerance = 0.05;

  struct Difference
  {
    int largest = 0;
    double mean = 0.0;
    int litPixels = 0; // not black in the plain picture: the view shows something
  };

  class MapRendererTest : public ::testing::Test
  {
  protected:
    MapRendererTest() : world(ViewWidth, ViewHeight) {}

    std::unique_ptr<Map> Prepare(std::unique_ptr<Map> map)
    {
      EXPECT_NE(map, nullptr);
      if (!map)
        return map;
      map->GetPlayerCamera()->SetFieldOfView(60.0f);
      // The state the play state gives a program before the map draws.
      const Program& program = map->GetProgram();
      program.Use();
      program.SetUniform("vlmTextureArray[0].textureArrayLayer", -1);
      program.SetUniform("vlmTextureArray[0].color", glm::vec4(255.0f));
      return map;
    }

    std::vector<std::uint8_t> Draw(const Map& map, bool plainly)
    {
      glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      if (plainly)
        plain.Render(map.GetProgram(), map.GatherFrame());
      else if (fast)
        fast->Render(map.GetProgram(), map.GatherFrame());
      else
        map.Render(map.GetProgram());
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
      return world.GL().ReadFrame();
    }

    Difference Compare(const Map& map)
    {
      const std::vector<std::uint8_t> expected = Draw(map, true);
      const std::vector<std::uint8_t> drawn = Draw(map, false);
      Difference difference;
      long long sum = 0;
      for (std::size_t i = 0; i < expected.size(); ++i)
      {
        const int channel = std::abs(expected[i] - drawn[i]);
        difference.largest = std::max(difference.largest, channel);
        sum += channel;
        if (i % 4 == 0)
          difference.litPixels += expected[i] + expected[i + 1] + expected[i + 2] > 0 ? 1 : 0;
      }
      difference.mean = static_cast<double>(sum) / static_cast<double>(expected.size());
      return difference;
    }

    void ExpectSamePicture(const Map& map, const std::string& view)
    {
      const Difference difference = Compare(map);
      EXPECT_LE(difference.largest, ChannelTolerance) << view;
      EXPECT_LE(difference.mean, MeanTolerance) << view;
      EXPECT_GT(difference.litPixels, ViewWidth * ViewHeight / 10) << view << " shows too little to compare";
    }

    void Act(Map& map, PlayerActionType action)
    {
      world.Press(action);
      world.Update(map);
      world.UpdateUntilIdle(map);
    }

    GameWorld world;
    PlainMapRenderer plain;
    // Draws instead of the map's own renderer when set.
    std::unique_ptr<MapRenderer> fast;
  };

  // The great hall: lamps under the ceiling, torches, decals and many sectors.
  TEST_F(MapRendererTest, ShippedMapLooksTheSameFromEveryViewpoint)
  {
    auto map = Prepare(world.Load("data/maps/21_the_great_hall.json"));
    ASSERT_NE(map, nullptr);
    struct View
    {
      glm::vec3 eye;
      float turn;
      float tilt;
    };
    const View views[] = {
      {{6.5f, 0.5f, 1.5f}, 180.0f, 0.0f},  // the start, down the hall
      {{6.5f, 0.5f, 1.5f}, 270.0f, 25.0f}, // towards the lamp in the corner, looking up
      {{2.5f, 0.5f, 2.5f}, 0.0f, 60.0f},   // right under a lamp
      {{7.5f, 0.5f, 6.5f}, 0.0f, -30.0f},  // the goals on the floor
      {{12.5f, 0.5f, 7.5f}, 90.0f, 0.0f},  // a wall close up
    };
    Camera& camera = *map->GetPlayerCamera();
    for (const View& view : views)
    {
      camera.SetPosition(view.eye);
      camera.SetHorizontalAngle(view.turn);
      camera.SetVerticalAngle(view.tilt);
      ExpectSamePicture(*map, "view from " + std::to_string(view.eye.x) + ", " + std::to_string(view.eye.z));
    }

    // Walking from sector to sector changes the lights a few at a time: lit faces take
    // only the lights that came and went.
    const PlayerActionType walk[] = {PlayerActionType::MoveForward, PlayerActionType::TurnLeft,
                                     PlayerActionType::MoveForward, PlayerActionType::MoveForward,
                                     PlayerActionType::TurnRight, PlayerActionType::MoveForward};
    int step = 0;
    for (const PlayerActionType action : walk)
    {
      Act(*map, action);
      ExpectSamePicture(*map, "walk, step " + std::to_string(++step));
    }
  }

  // What changes during play: a block sliding and arriving on a goal in the goal colour,
  // lights switched off and on again.
  TEST_F(MapRendererTest, MovesColoursAndSwitchedLightsLookTheSame)
  {
    TextMap text;
    text.rows = {"#######", "#@ $ .#", "#     #", "#######"};
    auto map = Prepare(world.LoadText(text.Document()));
    ASSERT_NE(map, nullptr);
    ExpectSamePicture(*map, "start");

    Act(*map, PlayerActionType::MoveForward);
    world.Press(PlayerActionType::MoveForward);
    for (int update = 0; update < 8; ++update)
      world.Update(*map);
    ASSERT_EQ(map->GetWall(3, 1)->mMoveState, Shape::MoveState::Moving);
    ExpectSamePicture(*map, "block sliding");

    world.UpdateUntilIdle(*map);
    Act(*map, PlayerActionType::MoveForward);
    ASSERT_NE(map->GetWall(5, 1), nullptr);
    ASSERT_TRUE(map->GetWall(5, 1)->mColor.has_value());
    ExpectSamePicture(*map, "block on the goal");

    map->SetBrightnessOfPointLights(false, std::nullopt);
    EXPECT_EQ(Compare(*map).largest, 0) << "no light: only glowing decals and black";
    map->SetBrightnessOfPointLights(true, std::nullopt);
    ExpectSamePicture(*map, "lights on again");
  }

  // Drawn with another program than the map's own, the map is drawn the plain way.
  TEST_F(MapRendererTest, AnotherProgramIsDrawnThePlainWay)
  {
    TextMap text;
    text.rows = {"#####", "#@ $#", "#####"};
    auto map = Prepare(world.LoadText(text.Document()));
    ASSERT_NE(map, nullptr);
    const auto other = Program::LoadFromFile("data/shaders/main.vert", "data/shaders/main.frag");
    other->Use();
    other->SetUniform("vlmTextureArray[0].textureArrayLayer", -1);
    other->SetUniform("vlmTextureArray[0].color", glm::vec4(255.0f));

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    PlainMapRenderer reference;
    reference.Render(*other, map->GatherFrame());
    const std::vector<std::uint8_t> expected = world.GL().ReadFrame();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    map->Render(*other);
    EXPECT_EQ(world.GL().ReadFrame(), expected);
    EXPECT_EQ(map->RenderCounters().drawCalls, reference.Counters().drawCalls);
  }

  // Two rooms joined by a bent corridor, so that neither sees the other's lights.
  std::string TwoRooms()
  {
    std::vector<std::string> rows{std::string(22, '#'), "#@ $ .               #"};
    rows.insert(rows.end(), 7, "#" + std::string(20, ' ') + "#");
    rows.insert(rows.end(), {"#################  ###", std::string(16, ' ') + "#  #",
                             std::string(16, ' ') + "#  #######", std::string(16, ' ') + "#        #",
                             std::string(16, ' ') + "######   #", std::string(21, ' ') + "#   #",
                             "  " + std::string(20, '#') + "   #"});
    rows.insert(rows.end(), 7, "  #" + std::string(22, ' ') + "#");
    rows.push_back("  " + std::string(24, '#'));
    std::string text;
    for (const std::string& row : rows)
      text += row + "\n";
    return text;
  }

  // A map whose faces do not all fit the atlas's budget gets coarser tiles, far from the
  // lights first, and still draws the plain picture: lights switched off and on, and lights
  // leaving and entering the visible set as the player walks from room to room.
  TEST_F(MapRendererTest, AtlasTilesCoarsenedToTheBudgetDrawThePlainPicture)
  {
    const LevelTextFile file = LevelText::Parse(TwoRooms(), "rooms.txt");
    ASSERT_EQ(file.levels.size(), 1u) << file.messages.at(0);
    const std::string document = LevelConverter::Convert(file.levels[0], LevelStyle::Load(LevelStyle::DefaultPath));
    using enum PlayerActionType;
    const std::pair<PlayerActionType, int> legs[] = {{TurnRight, 7}, {TurnLeft, 16}, {TurnRight, 4},
                                                     {TurnLeft, 5},  {TurnRight, 4}};
    // Every tile at its finest, drawn along the walk, takes this many rows of the atlas.
    int finestRows = 0;
    {
      auto walked = Prepare(world.LoadText(document));
      ASSERT_NE(walked, nullptr);
      fast = std::make_unique<MapRenderer>(walked->GetPointLights());
      for (const auto& [turn, steps] : legs)
      {
        Act(*walked, turn);
        for (int forward = 0; forward < steps; ++forward)
        {
          Act(*walked, MoveForward);
          fast->Render(walked->GetProgram(), walked->GatherFrame());
        }
      }
      ASSERT_EQ(fast->Coarseness(), 0);
      finestRows = fast->AtlasRows();
      fast.reset();
    }
    auto map = Prepare(world.LoadText(document));
    ASSERT_NE(map, nullptr);
    // Loading a second map into the context leaves an invalid-value error behind (the
    // loader's, not the drawing's); the drawing is checked from here on.
    glGetError();
    fast = std::make_unique<MapRenderer>(map->GetPointLights(), finestRows - 16);
    ExpectSamePicture(*map, "start");

    map->SetBrightnessOfPointLights(false, std::nullopt);
    EXPECT_EQ(Compare(*map).largest, 0) << "no light: only glowing decals and black";
    map->SetBrightnessOfPointLights(true, std::nullopt);
    ExpectSamePicture(*map, "lights on again");

    // Through the corridor into the other room: lights leave and enter the visible set.
    const std::vector<const PointLight*> startLights = map->GatherFrame().lights;
    bool setChanged = false;
    int step = 0;
    for (const auto& [turn, steps] : legs)
    {
      Act(*map, turn);
      for (int forward = 0; forward < steps; ++forward)
      {
        Act(*map, MoveForward);
        const bool changed = map->GatherFrame().lights != startLights;
        if (changed != setChanged || ++step % 4 == 0)
          ExpectSamePicture(*map, "walk, step " + std::to_string(step));
        setChanged = setChanged || changed;
      }
    }
    ExpectSamePicture(*map, "the other room");
    EXPECT_EQ(static_cast<int>(map->GetPlayer()->GetPosition().z), 16) << "in the other room";
    EXPECT_TRUE(setChanged) << "the walk changed the lights in view";
    EXPECT_GE(fast->Coarseness(), 1) << "the tiles were made coarser";
  }

  // A hall longer than the gloom is deep: its far end is black until the player comes near,
  // so its faces get their light only then, and every view on the way is the plain one.
  TEST_F(MapRendererTest, FacesPastTheGloomAreLitWhenThePlayerComesNear)
  {
    constexpr int Length = 48;
    std::string text = "Facing: East\n" + std::string(Length + 2, '#') + "\n";
    text += "#" + std::string(Length, ' ') + "#\n";
    text += "#@" + std::string(Length - 1, ' ') + "#\n";
    text += "#$." + std::string(Length - 2, ' ') + "#\n";
    text += std::string(Length + 2, '#') + "\n";
    const LevelTextFile file = LevelText::Parse(text, "hall.txt");
    ASSERT_EQ(file.levels.size(), 1u) << file.messages.at(0);
    auto map = Prepare(world.LoadText(LevelConverter::Convert(file.levels[0], LevelStyle::Load(LevelStyle::DefaultPath))));
    ASSERT_NE(map, nullptr);
    glGetError();
    fast = std::make_unique<MapRenderer>(map->GetPointLights());

    ExpectSamePicture(*map, "the near end");
    const MapRenderCounters start = fast->Counters();
    const int startRows = fast->AtlasRows();
    for (int step = 1; step < Length - 1; ++step)
    {
      Act(*map, PlayerActionType::MoveForward);
      if (step % 6 == 0)
        ExpectSamePicture(*map, "walk, step " + std::to_string(step));
    }
    EXPECT_GT(map->GetPlayer()->GetPosition().x, static_cast<float>(Length - 2)) << "at the far end";
    ExpectSamePicture(*map, "the far end");
    EXPECT_GT(fast->Counters().litTexels, start.litTexels) << "the far faces were lit on the way";
    EXPECT_GT(fast->AtlasRows(), startRows) << "the far faces had no tiles at the start";
  }
}
