// Sectors, portals and point lights: what is visible from where the player stands, and
// which lights the map hands to the shader.
#include "world/GameWorld.h"

#include <gtest/gtest.h>

using namespace Vellmarch;
using namespace Vellmarch::Test;
using Utils::PlayerActionType;

namespace
{
  using Ids = std::vector<std::uint32_t>;

  // Joins each next ID as {"ID": n}, separated by ", ". For example, SectorEntry(1, 1, 1, 3, 2,
  // {2, 3}) ends with "NextIDs": [{"ID": 2}, {"ID": 3}].
  std::string SectorEntry(int id, int startX, int startY, int endX, int endY, const Ids& next)
  {
    std::string list;
    for (std::uint32_t n : next)
      list += (list.empty() ? "" : ", ") + std::string("{\"ID\": ") + std::to_string(n) + "}";
    return "{\"ID\": " + std::to_string(id) + ", \"StartX\": " + std::to_string(startX) + ", \"StartY\": " +
           std::to_string(startY) + ", \"EndX\": " + std::to_string(endX) + ", \"EndY\": " + std::to_string(endY) +
           ", \"NextIDs\": [" + list + "]}";
  }

  // Builds a floor tile of TypeID 1 with brightness 1.5, the given "r,g,b" colour text and an ID
  // parameter, so the tile can be switched by that ID later.
  std::string Light(int x, int y, const std::string& color, int id)
  {
    return "{\"X\": " + std::to_string(x) + ", \"Y\": " + std::to_string(y) +
           ", \"TypeID\": 1, \"Parameters\": [{\"Type\": \"double\", \"Name\": \"Light Source Brightness\", \"Value\": "
           "1.5}, {\"Type\": \"Color\", \"Name\": \"Light Source Color\", \"Value\": \"" +
           color + "\"}, {\"Type\": \"ID\", \"Name\": \"ID\", \"Value\": " + std::to_string(id) + "}]}";
  }

  // A corridor in three sectors; a portal below the start looks into the room below.
  //   row 0  #########   sector 4
  //   row 1  #@      #   sectors 1 (x 1-2), 2 (x 3-4), 3 (x 5-7)
  //   row 2  #P#######   sector 5 (the portal), which sees 3 and 6
  //   row 3  #       #   sector 6
  //   row 4  #########
  // Sector 7 holds everything and comes last.
  class MapVisibilityTest : public ::testing::Test
  {
  protected:
    // Each sector is a rectangle with the start inclusive and the end exclusive. Sector 7 covers
    // the whole map but comes last, so it is only found for cells that no earlier sector holds.
    void SetUp() override
    {
      TextMap text;
      text.rows = {"#########", "#@      #", "#P#######", "#       #", "#########"};
      text.sectors = "[" + SectorEntry(1, 1, 1, 3, 2, {2, 3}) + ", " + SectorEntry(2, 3, 1, 5, 2, {1}) + ", " +
                     SectorEntry(3, 5, 1, 8, 2, {}) + ", " + SectorEntry(4, 0, 0, 9, 1, {}) + ", " +
                     SectorEntry(5, 1, 2, 2, 3, {3, 6}) + ", " + SectorEntry(6, 0, 3, 9, 4, {}) + ", " +
                     SectorEntry(7, 0, 0, 9, 5, {}) + "]";
      // The light at (3, 3) lies in sector 6, which is seen through the portal. The light at (4,
      // 0) lies in sector 4, which is never visible from the corridor.
      text.extraFloor = {Light(3, 3, "255,128,0", 7), Light(4, 0, "255,255,255", 8)};
      map = world.LoadText(text.Document());
      ASSERT_NE(map, nullptr);
    }

    // One press, one update to start the step, then updates until everything rests.
    void Walk(PlayerActionType action)
    {
      world.Press(action);
      world.Update(*map);
      world.UpdateUntilIdle(*map);
    }

    GameWorld world;
    std::unique_ptr<Map> map;
  };

  TEST_F(MapVisibilityTest, SectorsAreFoundInListOrder)
  {
    // The cell (0, 1) is a wall outside sectors 1 to 6, so only sector 7 holds it.
    EXPECT_EQ(map->FindSector(1, 1), 1u);
    EXPECT_EQ(map->FindSector(0, 1), 7u); // only the sector over everything holds it
    EXPECT_EQ(map->FindSector(4, 0), 4u);
    // The cell (9, 0) sits on sector 7's exclusive EndX of 9, so no sector holds it and the result
    // is 0. The cell (-1, 2) lies outside every sector as well.
    EXPECT_EQ(map->FindSector(9, 0), 0u);
    EXPECT_EQ(map->FindSector(-1, 2), 0u);
    const Sector& first = map->GetSectors().front();
    EXPECT_TRUE(Map::IsObjectInSector(first, 2, 1));
    EXPECT_FALSE(Map::IsObjectInSector(first, 3, 1)); // the end is exclusive
  }

  TEST_F(MapVisibilityTest, TheStartSeesItsSectorItsListAndThroughThePortal)
  {
    // The set is built from sector 1, then its list (2 and 3), then the portal's list (3 and 6).
    // Only 6 is new there, and the portal's own sector 5 is left out.
    EXPECT_EQ(map->GetPlayer()->GetCurrentSectorID(), 1u);
    // 3 is listed already; the portal's own sector 5 is not added.
    EXPECT_EQ(map->GetVisibleSectors(), (Ids{1, 2, 3, 6}));
    for (int update = 0; update < 20; ++update)
      world.Update(*map);
    EXPECT_EQ(map->GetVisibleSectors(), (Ids{1, 2, 3, 6}));
  }

  TEST_F(MapVisibilityTest, EnteringAnotherSectorResetsTheSetOnceTheStepEnds)
  {
    Walk(PlayerActionType::MoveForward); // (2, 1), still sector 1: the set only grows
    EXPECT_EQ(map->GetVisibleSectors(), (Ids{1, 2, 3, 6}));

    // After 21 updates the position already reads x 3.5, but the step has not ended, so the set is
    // not touched. The 22nd update ends the step.
    world.Press(PlayerActionType::MoveForward);
    for (int update = 0; update < 21; ++update)
      world.Update(*map);
    // Standing in sector 2's cell, but still walking: nothing is recomputed.
    EXPECT_EQ(map->GetPlayer()->GetPosition().x, 3.5f);
    EXPECT_EQ(map->GetVisibleSectors(), (Ids{1, 2, 3, 6}));
    world.Update(*map);
    EXPECT_EQ(map->GetPlayer()->GetCurrentSectorID(), 2u);
    // Once recomputed from sector 2, the set holds that sector and then its list, {1}. Nothing
    // seen through the portal from sector 1 is kept.
    EXPECT_EQ(map->GetVisibleSectors(), (Ids{2, 1}));

    // During a turn the set is kept current.
    map->GetPlayer()->SetCurrentSectorID(3);
    // The sector ID is forced to 3 by hand. A single update of the turn sets it back to 2, so the
    // ID is taken from the position while turning.
    world.Press(PlayerActionType::TurnLeft);
    world.Update(*map);
    EXPECT_EQ(map->GetPlayer()->GetMovementState(), PlayerMovementState::Turning);
    EXPECT_EQ(map->GetPlayer()->GetCurrentSectorID(), 2u);
  }

  TEST_F(MapVisibilityTest, PointLightsAndTheLightsOfTheVisibleSectors)
  {
    const std::vector<PointLight>& lights = map->GetPointLights();
    // lights[0] is the start light: 0.9 high, with no ID and brightness 2.0. The two extras follow
    // in the order they appear in extraFloor, at floor height 0.0, and each colour channel is
    // divided by 255.
    ASSERT_EQ(lights.size(), 3u);
    // The light over the start, then the two extra ones in reading order.
    EXPECT_EQ(lights[0].sectorID, 1u);
    EXPECT_EQ(lights[0].position, glm::vec3(1.5f, 0.9f, 1.5f));
    EXPECT_FALSE(lights[0].id.has_value());
    EXPECT_EQ(lights[1].position, glm::vec3(3.5f, 0.0f, 3.5f));
    EXPECT_EQ(lights[1].sectorID, 6u);
    EXPECT_EQ(lights[1].id, 7u);
    EXPECT_FLOAT_EQ(lights[1].color.g, 128.0f / 255.0f);
    EXPECT_EQ(lights[1].brightness, 1.5f);
    EXPECT_EQ(lights[2].position, glm::vec3(4.5f, 0.0f, 0.5f));
    EXPECT_EQ(lights[2].sectorID, 4u);

    // Render passes only the lights of visible sectors to the shader. The visible set {1, 2, 3, 6}
    // includes sectors 1 and 6 but not 4, which gives 2 lights.
    const auto program = Program::LoadFromFile("data/shaders/main.vert", "data/shaders/main.frag");
    program->Use();
    map->Render(*program);
    // Both helpers read the uniform values back from the program object after Render has set them.
    auto integer = [&program](const char* name) {
      GLint value = 0;
      glGetUniformiv(program->GetObject(), program->Uniform(name), &value);
      return value;
    };
    auto vector = [&program](const char* name) {
      glm::vec3 value(0.0f);
      glGetUniformfv(program->GetObject(), program->Uniform(name), &value.x);
      return value;
    };
    // Sector 4's light is left out.
    EXPECT_EQ(integer("numberOfPointLights"), 2);
    EXPECT_EQ(vector("vlmPointLights[1].position"), glm::vec3(3.5f, 0.0f, 3.5f));
    // The sector 6 light was given "255,128,0". Its diffuse is that colour, (1, 0.502, 0), and its
    // ambient is 0.1 times the colour, (0.1, 0.0502, 0).
    const glm::vec3 diffuse = vector("vlmPointLights[1].diffuse");
    const glm::vec3 ambient = vector("vlmPointLights[1].ambient");
    EXPECT_NEAR(diffuse.g, 0.502f, 1e-3f);
    EXPECT_EQ(diffuse.r, 1.0f);
    EXPECT_NEAR(ambient.r, 0.1f, 1e-6f);
    EXPECT_NEAR(ambient.g, 0.0502f, 1e-4f);
    EXPECT_EQ(ambient.b, 0.0f);
    EXPECT_EQ(integer("useLighting"), 1);
    EXPECT_EQ(integer("useTextureArray"), 1);
    // Unbinds the program so that later GL calls do not use it.
    glUseProgram(0);
  }

  TEST_F(MapVisibilityTest, LightsAreSwitchedByID)
  {
    // Switching off ID 7 zeroes only that light, and the light without an ID is left alone. With
    // nullopt, every light is switched. Switching back on restores each light's own value, 2.0 and
    // 1.5, so switching off does not lose it.
    map->SetBrightnessOfPointLights(false, 7u);
    EXPECT_EQ(map->GetPointLights()[1].brightness, 0.0f);
    EXPECT_EQ(map->GetPointLights()[2].brightness, 1.5f);
    EXPECT_EQ(map->GetPointLights()[0].brightness, 2.0f);
    map->SetBrightnessOfPointLights(false, std::nullopt);
    for (const PointLight& light : map->GetPointLights())
      EXPECT_EQ(light.brightness, 0.0f);
    map->SetBrightnessOfPointLights(true, std::nullopt);
    EXPECT_EQ(map->GetPointLights()[0].brightness, 2.0f);
    EXPECT_EQ(map->GetPointLights()[1].brightness, 1.5f);
  }

  // Even with a portal P on the map, an empty sector list gives the player sector 0, an empty
  // visible set, and sector 0 on every floor tile.
  TEST(MapVisibilityWithoutSectorsTest, AMapWithoutSectorsShowsNothing)
  {
    GameWorld world;
    TextMap text;
    text.rows = {"#####", "#@P #", "#####"};
    text.sectors = "[]";
    auto map = world.LoadText(text.Document());
    ASSERT_NE(map, nullptr);
    world.Update(*map);
    EXPECT_EQ(map->GetPlayer()->GetCurrentSectorID(), 0u);
    EXPECT_TRUE(map->GetVisibleSectors().empty());
    for (const auto& floor : map->GetFloors())
      EXPECT_EQ(floor->mSectorID, 0u);
  }

  TEST(MapVisibilityWithoutSectorsTest, PortalsOnTheMapsEdgeAreLookedAtSafely)
  {
    GameWorld world;
    TextMap text;
    // Not closed by walls: the player and a portal stand on the edge.
    text.rows = {"P@", "  "};
    // Sector 2 lies entirely outside the 2 by 2 map, yet it is still added through sector 1's
    // list.
    text.sectors = "[" + SectorEntry(1, 0, 0, 2, 2, {2}) + ", " + SectorEntry(2, 5, 5, 9, 9, {}) + "]";
    auto map = world.LoadText(text.Document());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetVisibleSectors(), (Ids{1, 2}));
    world.Press(PlayerActionType::MoveForward);
    world.Update(*map);
    world.UpdateUntilIdle(*map);
    // The press ends with the player still at the centre of its start cell (1, 0), with nothing
    // failing at the map's edge.
    EXPECT_EQ(map->GetPlayer()->GetPosition(), glm::vec3(1.5f, 0.5f, 0.5f));
  }
}
