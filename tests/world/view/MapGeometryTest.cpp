// Map geometry: the faces of every wall kind at every height, floors and ceilings, decal
// faces, wall colours, blocking grids and the player's spawn.
#include "world/GameWorld.h"
#include "kelJSON/ExpectThrowMessage.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  // Tolerance for comparing float positions and normal components.
  constexpr float Epsilon = 1e-5f;
  // Layers given to every wall; they come back in texCoords.z of side and top faces.
  constexpr int WallTexture = 5;
  constexpr int TopTexture = 7;
  constexpr int WallDecal = 18;

  // A face as drawn: its four vertices in world space.
  struct DrawnFace
  {
    // The face's first four vertices, read back from its buffer.
    std::array<Vertex, 4> vertices;
    // The position of the face's transform, added to each vertex to reach world space.
    glm::vec3 offset;

    glm::vec3 World(std::size_t i) const { return vertices[i].position + offset; }
    // The side from which the counter-clockwise face is seen.
    glm::vec3 FrontNormal() const
    {
      // Not normalised; only its sign along an axis or its dot product with a direction is used,
      // and length does not change those.
      return glm::cross(vertices[1].position - vertices[0].position, vertices[2].position - vertices[0].position);
    }
    // A side face's normal has no up or down part; a top, floor or ceiling face's normal has one.
    bool IsVertical() const { return std::abs(FrontNormal().y) < Epsilon; }
    // The tests take 1 as the decal shown on this face and 0 as not shown.
    float DecalWeight() const { return vertices[0].decalTexCoords.z; }
  };

  // Each mesh is one quad of six indices, paired with the transform of the same index. Its
  // vertices are read back with glGetBufferSubData, and the binding is reset to 0 afterwards.
  std::vector<DrawnFace> FacesOf(const Shape& shape)
  {
    std::vector<DrawnFace> faces;
    EXPECT_EQ(shape.GetMeshes().size(), shape.GetTransforms().size());
    for (std::size_t i = 0; i < shape.GetMeshes().size(); ++i)
    {
      const Mesh& mesh = *shape.GetMeshes()[i];
      EXPECT_EQ(mesh.IndexCount(), 6);
      DrawnFace face{};
      glBindBuffer(GL_ARRAY_BUFFER, mesh.VertexBuffer());
      glGetBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(face.vertices), face.vertices.data());
      glBindBuffer(GL_ARRAY_BUFFER, 0);
      face.offset = shape.GetTransforms()[i]->GetPosition();
      faces.push_back(face);
    }
    return faces;
  }

  // The value goes in unquoted, so a string value must bring its own quotes, as the colours do.
  std::string Param(const std::string& kind, const std::string& name, const std::string& value)
  {
    return "{\"Type\": \"" + kind + "\", \"Name\": \"" + name + "\", \"Value\": " + value + "}";
  }

  // The tests use key "1" for every side and "2" to "5" for North, East, South and West.
  std::string Placement(const std::string& key)
  {
    return "{\"Type\": \"Stack\", \"Name\": \"Decal Placement\", \"SourceFileName\": \"decal_placement.json\", "
           "\"Values\": [{\"ID\": \"" +
           key + "\"}]}";
  }

  std::string Tile(int x, int y, int type, const std::vector<std::string>& params)
  {
    std::string list;
    for (const std::string& param : params)
      list += (list.empty() ? "" : ", ") + param;
    return "{\"X\": " + std::to_string(x) + ", \"Y\": " + std::to_string(y) + ", \"TypeID\": " + std::to_string(type) +
           ", \"Parameters\": [" + list + "]}";
  }

  // A type 1 tile with kind, height choice and both textures set, then any extra parameters.
  std::string Wall(int x, int y, int kind, int height, const std::vector<std::string>& extra = {})
  {
    std::vector<std::string> params{Param("Choices", "Type", std::to_string(kind)),
                                    Param("Choices", "Height", std::to_string(height)),
                                    Param("Texture", "Texture", std::to_string(WallTexture)),
                                    Param("Texture", "Top Texture", std::to_string(TopTexture))};
    params.insert(params.end(), extra.begin(), extra.end());
    return Tile(x, y, 1, params);
  }

  std::string Document(int width, int height, const std::vector<std::string>& floor,
                       const std::vector<std::string>& walls, const std::vector<std::string>& objects,
                       const std::vector<std::string>& ceiling, const std::string& sectors)
  {
    auto join = [](const std::vector<std::string>& parts) {
      std::string text;
      for (const std::string& part : parts)
        text += (text.empty() ? "" : ", ") + part;
      return "[" + text + "]";
    };
    return "{\"ID\": \"VLMMAP\", \"VLMEdVersion\": \"1.0\", \"MapVersion\": \"1.0\", \"MapDefinition\": \"base\", "
           "\"Name\": \"Geometry\", \"Author\": \"tests\", \"Width\": " +
           std::to_string(width) + ", \"Height\": " + std::to_string(height) + ", \"Floor\": " + join(floor) +
           ", \"Walls\": " + join(walls) + ", \"Objects\": " + join(objects) + ", \"Ceiling\": " + join(ceiling) +
           ", \"Sectors\": " + sectors + "}";
  }

  // One sector, ID 1, covering the whole map from (0, 0).
  std::string SectorOver(int width, int height)
  {
    return "[{\"ID\": 1, \"StartX\": 0, \"StartY\": 0, \"EndX\": " + std::to_string(width) +
           ", \"EndY\": " + std::to_string(height) + "}]";
  }

  const std::string Spawn = Tile(0, 0, 1, {Param("Choices", "Direction", "1")});

  // Choice 0 is a full wall; choices 1 to 3 lower it by quarters, so choice 2 is half high.
  float HeightOf(int choice)
  {
    const float heights[] = {1.0f, 0.75f, 0.5f, 0.25f};
    return heights[choice];
  }

  // Faces of each wall kind; kind 0 gains its top at height choice 3, kind 27 shows nothing.
  std::size_t ExpectedFaces(int kind, int height)
  {
    // Kind 27 is not listed and at() would throw for it, so every caller skips that kind first.
    const std::map<int, std::size_t> faces{{0, 4},  {1, 1},  {2, 1},  {3, 1},  {4, 1},  {5, 3},  {6, 3},
                                           {7, 3},  {8, 3},  {9, 2},  {10, 2}, {11, 2}, {12, 2}, {13, 2},
                                           {14, 2}, {15, 2}, {16, 2}, {17, 5}, {18, 5}, {19, 5}, {20, 5},
                                           {21, 3}, {22, 3}, {23, 3}, {24, 3}, {25, 2}, {26, 2}};
    return faces.at(kind) + (kind == 0 && height == 3 ? 1 : 0);
  }

  const std::array<DecalDirection, 4> Compass{DecalDirection::North, DecalDirection::East, DecalDirection::South,
                                              DecalDirection::West};
  // In world space north is -z and east +x, in the same order as Compass.
  const std::array<glm::vec3, 4> CompassVector{glm::vec3(0, 0, -1), glm::vec3(1, 0, 0), glm::vec3(0, 0, 1),
                                               glm::vec3(-1, 0, 0)};

  // Every kind in a column: rows 0 to 3 carry a decal placed North, East, South and West at
  // full height, rows 4 to 7 the heights 0 to 3 with a decal placed on every side.
  class WallKindsTest : public ::testing::Test
  {
  protected:
    static constexpr int Kinds = 28;
    static constexpr int Rows = 8;

    // Column x holds kind x in all eight rows. Rows 0 to 3 are full height with keys 2 to 5, and
    // rows 4 to 7 use choices 0 to 3 with key 1. The spawn goes in a ninth row below the walls.
    void SetUp() override
    {
      std::vector<std::string> walls;
      for (int kind = 0; kind < Kinds; ++kind)
      {
        for (int row = 0; row < 4; ++row)
          walls.push_back(Wall(kind, row, kind, 0,
                               {Param("Decal", "Decal", std::to_string(WallDecal)), Placement(std::to_string(row + 2))}));
        for (int height = 0; height < 4; ++height)
          walls.push_back(
            Wall(kind, 4 + height, kind, height, {Param("Decal", "Decal", std::to_string(WallDecal)), Placement("1")}));
      }
      map = world.LoadText(Document(Kinds, Rows + 1, {}, walls, {Tile(0, Rows, 1, {Param("Choices", "Direction", "1")})},
                                    {}, SectorOver(Kinds, Rows + 1)));
      ASSERT_NE(map, nullptr);
    }

    GameWorld world;
    std::unique_ptr<Map> map;
  };

  TEST_F(WallKindsTest, EveryKindAndHeightHasItsFacesInsideItsCell)
  {
    for (int kind = 0; kind < Kinds; ++kind)
      for (int row = 0; row < Rows; ++row)
      {
        SCOPED_TRACE("kind " + std::to_string(kind) + ", row " + std::to_string(row));
        // Every wall tile blocks, kind 27 included.
        EXPECT_TRUE(map->GetTileIsBlocking(Map::WallGrid, kind, row));
        const Shape* wall = map->GetWall(kind, row);
        if (kind == 27)
        {
          EXPECT_EQ(wall, nullptr); // blocks, shows nothing
          continue;
        }
        ASSERT_NE(wall, nullptr);
        const int height = row < 4 ? 0 : row - 4;
        const float h = HeightOf(height);
        const std::vector<DrawnFace> faces = FacesOf(*wall);
        ASSERT_EQ(faces.size(), ExpectedFaces(kind, height));

        int bevelMarks = 0;
        for (std::size_t f = 0; f < faces.size(); ++f)
        {
          const DrawnFace& face = faces[f];
          // Only face 0 of kind 0 at choice 3 is a top; every other face must be vertical.
          const bool top = kind == 0 && height == 3 && f == 0;
          EXPECT_EQ(face.IsVertical(), !top) << "face " << f;
          // Starting values outside the 0 to 1 range of heights, so the first corner sets both.
          float lowest = 2.0f, highest = -1.0f;
          for (std::size_t i = 0; i < 4; ++i)
          {
            const glm::vec3 corner = face.World(i);
            EXPECT_GE(corner.x, float(kind) - Epsilon);
            EXPECT_LE(corner.x, float(kind + 1) + Epsilon);
            EXPECT_GE(corner.z, float(row) - Epsilon);
            EXPECT_LE(corner.z, float(row + 1) + Epsilon);
            lowest = std::min(lowest, corner.y);
            highest = std::max(highest, corner.y);
            const Vertex& vertex = face.vertices[i];
            // Counted over all faces and corners of the wall; the bevelled kinds 17 to 24 must
            // have exactly two marked corners, and every other kind none.
            bevelMarks += vertex.spare1.x == 0.5f ? 1 : 0;
            if (top)
              continue;
            // Texture v follows the height, the decal runs from 0 at the bottom to 1 at the top.
            EXPECT_FLOAT_EQ(vertex.texCoords.y, vertex.position.y);
            EXPECT_EQ(vertex.texCoords.z, float(WallTexture));
            EXPECT_EQ(vertex.decalTexCoords.y, vertex.position.y > 0.0f ? 1.0f : 0.0f);
          }
          if (top)
          {
            // The top lies flat at 0.25, the height of choice 3, and faces up.
            EXPECT_FLOAT_EQ(lowest, 0.25f);
            EXPECT_FLOAT_EQ(highest, 0.25f);
            EXPECT_GT(face.FrontNormal().y, 0.0f);
            EXPECT_EQ(face.vertices[0].texCoords.z, float(TopTexture));
            EXPECT_EQ(face.DecalWeight(), 1.0f); // placed on every side: the top shows it, unturned
            EXPECT_EQ(face.vertices[2].decalTexCoords, glm::vec3(0, 0, 1));
            continue;
          }
          EXPECT_FLOAT_EQ(lowest, 0.0f);
          EXPECT_FLOAT_EQ(highest, h);
          // Placed on every side, only full-height side faces show the decal.
          if (row >= 4)
          {
            EXPECT_EQ(face.DecalWeight(), height == 0 ? 1.0f : 0.0f);
          }
        }
        const bool bevelled = kind >= 17 && kind <= 24;
        EXPECT_EQ(bevelMarks, bevelled ? 2 : 0);
      }
  }

  // Each face shows a decal placed on exactly one compass side; it is seen from that side, or
  // from the other for the bevel pieces 21 to 24, which are seen from inside their cell, and
  // for the diagonal 16, whose face towards the north-east carries the south decal.
  TEST_F(WallKindsTest, EachSideFaceShowsTheDecalOfTheSideItFaces)
  {
    for (int kind = 0; kind < 27; ++kind)
    {
      SCOPED_TRACE("kind " + std::to_string(kind));
      // Per face index, how many of the four single-side rows lit that face; each count must end
      // at exactly 1.
      std::vector<int> sidesShown(ExpectedFaces(kind, 0), 0);
      for (int side = 0; side < 4; ++side)
      {
        const std::vector<DrawnFace> faces = FacesOf(*map->GetWall(kind, side));
        for (std::size_t f = 0; f < faces.size(); ++f)
        {
          if (faces[f].DecalWeight() == 0.0f)
            continue;
          ++sidesShown[f];
          // A positive dot product means the face is seen from the side its decal was placed on.
          const float facing = glm::dot(faces[f].FrontNormal(), CompassVector[static_cast<std::size_t>(side)]);
          const bool reversed = kind == 16 || (kind >= 21 && kind <= 24);
          EXPECT_GT(reversed ? -facing : facing, 0.0f) << "face " << f << " with the decal " << int(Compass[side]);
        }
      }
      for (std::size_t f = 0; f < sidesShown.size(); ++f)
        EXPECT_EQ(sidesShown[f], 1) << "face " << f;
    }
  }

  TEST_F(WallKindsTest, FacesLieWhereTheTablesPutThem)
  {
    // Kind 3 is the south face alone: corner order and u as drawn.
    const DrawnFace south = FacesOf(*map->GetWall(3, 4)).at(0);
    // The face of kind 3 at (3, 4) lies on z = 5, the south edge of row 4. It runs from west to
    // east and rises at corners 2 and 3, with u 0, 1, 1, 0 for both texture and decal.
    const std::array<glm::vec3, 4> corners{glm::vec3(3, 0, 5), glm::vec3(4, 0, 5), glm::vec3(4, 1, 5), glm::vec3(3, 1, 5)};
    const std::array<float, 4> u{0, 1, 1, 0};
    for (std::size_t i = 0; i < 4; ++i)
    {
      EXPECT_EQ(south.World(i), corners[i]) << i;
      EXPECT_EQ(south.vertices[i].texCoords.x, u[i]) << i;
      EXPECT_EQ(south.vertices[i].decalTexCoords.x, u[i]) << i;
    }

    // Thin walls across the middle of the cell, seen from both sides.
    for (const DrawnFace& face : FacesOf(*map->GetWall(25, 0)))
      for (std::size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(face.World(i).z, 0.5f);
    // Kind 26 is the north-south thin wall, halfway across its column at x 26.5, as kind 25 lies
    // halfway down row 0 at z 0.5.
    for (const DrawnFace& face : FacesOf(*map->GetWall(26, 0)))
      for (std::size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(face.World(i).x, 26.5f);

    // Kind 17: the west face spans z 0.5 to 1, the last north face x 0.5 to 1.
    const std::vector<DrawnFace> bevelled = FacesOf(*map->GetWall(17, 0));
    // The west face of kind 17 is moved by its transform to z 0.5, so its world corners run from
    // (17, 0, 0.5) to (17, 1, 1).
    EXPECT_EQ(bevelled[1].offset, glm::vec3(17, 0, 0.5f));
    EXPECT_EQ(bevelled[1].World(0), glm::vec3(17, 0, 0.5f));
    EXPECT_EQ(bevelled[1].World(2), glm::vec3(17, 1, 1));
    EXPECT_EQ(bevelled[4].World(0), glm::vec3(17.5f, 0, 0));
    EXPECT_EQ(bevelled[4].World(2), glm::vec3(18, 1, 0));
    // These are the two corners marked 0.5 that the kinds test counts for kind 17.
    EXPECT_EQ(bevelled[3].vertices[0].spare1.x, 0.5f);
    EXPECT_EQ(bevelled[3].vertices[1].spare1.x, 0.5f);
  }

  // Only (1, 0) has a floor tile and only (2, 1) a ceiling tile, yet every cell gets one of each.
  // They are stored row by row, so (1, 0) is floor 1 and (2, 1) is ceiling 5.
  TEST(MapGeometryTest, FloorsAndCeilingsCoverEveryCell)
  {
    GameWorld world;
    const std::vector<std::string> floor{Tile(1, 0, 3, {Param("FloorDecal", "Decal", "2"), Placement("2")})};
    const std::vector<std::string> ceiling{Tile(2, 1, 4, {Param("CeilingDecal", "Decal", "2"), Placement("3")})};
    auto map = world.LoadText(Document(3, 2, floor, {}, {Spawn}, ceiling, SectorOver(3, 2)));
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetFloors().size(), 6u);
    ASSERT_EQ(map->GetCeilings().size(), 6u);
    EXPECT_TRUE(map->GetWalls().empty());

    // Row by row; type 0 draws layer 0.
    const DrawnFace plain = FacesOf(*map->GetFloors()[0]).at(0);
    EXPECT_EQ(plain.offset, glm::vec3(0, 0, 0));
    EXPECT_EQ(plain.vertices[0].texCoords.z, 0.0f);
    EXPECT_EQ(plain.DecalWeight(), 0.0f);
    EXPECT_GT(plain.FrontNormal().y, 0.0f); // seen from above
    EXPECT_EQ(map->GetFloors()[0]->GetDecal(), nullptr);

    // A floor decal placed North is turned by the table; the layer is the tile's type.
    const DrawnFace marked = FacesOf(*map->GetFloors()[1]).at(0);
    EXPECT_EQ(marked.offset, glm::vec3(1, 0, 0));
    EXPECT_EQ(marked.vertices[0].texCoords.z, 3.0f);
    const std::array<glm::vec2, 4> north{glm::vec2(0, 1), glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1)};
    for (std::size_t i = 0; i < 4; ++i)
      EXPECT_EQ(marked.vertices[i].decalTexCoords, glm::vec3(north[i], 1.0f)) << i;

    const DrawnFace ceilingFace = FacesOf(*map->GetCeilings()[5]).at(0);
    // This ceiling sits at y 1, above the floors at y 0.
    EXPECT_EQ(ceilingFace.offset, glm::vec3(2, 1, 1));
    EXPECT_LT(ceilingFace.FrontNormal().y, 0.0f); // seen from below
    EXPECT_EQ(ceilingFace.vertices[0].texCoords.z, 4.0f);
    const std::array<glm::vec2, 4> east{glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1), glm::vec2(0, 0)};
    for (std::size_t i = 0; i < 4; ++i)
      EXPECT_EQ(ceilingFace.vertices[i].decalTexCoords, glm::vec3(east[i], 1.0f)) << i;
    for (const auto& shape : map->GetFloors())
      EXPECT_EQ(shape->mSectorID, 1u);

    // Faces that look alike share one mesh, each placed by its own transform; a face with
    // a decal or another layer has its own.
    const auto meshOf = [&map](std::size_t index) { return map->GetFloors()[index]->GetMeshes().at(0).get(); };
    EXPECT_EQ(meshOf(0), meshOf(2));
    EXPECT_EQ(meshOf(0), meshOf(5));
    EXPECT_NE(meshOf(0), meshOf(1));
    EXPECT_NE(meshOf(0), map->GetCeilings()[0]->GetMeshes().at(0).get());
    // The shared mesh still lands in its own cell through its transform.
    EXPECT_EQ(FacesOf(*map->GetFloors()[2]).at(0).offset, glm::vec3(2, 0, 0));
  }

  // Row 1 holds a coloured wall, a plain wall, a type 2 portal and a type 1 tile with no
  // parameters. Sector 4 covers rows 0 and 1 only, so the spawn at (2, 5) lies outside it.
  TEST(MapGeometryTest, WallColoursBlockingAndSpawn)
  {
    GameWorld world;
    const std::vector<std::string> walls{Wall(0, 1, 0, 0, {Param("Color", "Texture Color", "\"10,20,30\"")}),
                                         Wall(1, 1, 0, 0), Tile(2, 1, 2, {}), Tile(3, 1, 1, {})};
    const std::vector<std::string> objects{Tile(2, 5, 1, {Param("Choices", "Direction", "3")})};
    const std::string sectors = "[{\"ID\": 4, \"StartX\": 0, \"StartY\": 0, \"EndX\": 4, \"EndY\": 2}]";
    auto map = world.LoadText(Document(4, 6, {}, walls, objects, {}, sectors));
    ASSERT_NE(map, nullptr);

    EXPECT_EQ(map->GetWall(0, 1)->mColor, glm::vec3(10, 20, 30));
    EXPECT_EQ(map->GetWall(1, 1)->mColor, glm::vec3(255, 255, 255)); // the definition's default colour
    // A portal neither blocks nor shows; a wall with every parameter at its default is a
    // full block.
    EXPECT_EQ(map->GetWall(2, 1), nullptr);
    EXPECT_EQ(FacesOf(*map->GetWall(3, 1)).size(), 4u);
    EXPECT_EQ(map->GetWall(0, 1)->mSectorID, 4u);
    // Only row 1 blocks in the wall grid, minus the portal at x 2; nothing marks the player grid,
    // since the spawn is outside every sector.
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 4; ++x)
      {
        EXPECT_EQ(map->GetTileIsBlocking(Map::WallGrid, x, y), y == 1 && x != 2) << x << ", " << y;
        EXPECT_FALSE(map->GetTileIsBlocking(Map::PlayerGrid, x, y)) << x << ", " << y;
      }
    // Outside the map everything blocks.
    EXPECT_TRUE(map->GetTileIsBlocking(Map::WallGrid, -1, 0));
    EXPECT_TRUE(map->GetTileIsBlocking(Map::PlayerGrid, 4, 0));

    // The spawn lies outside every sector: the player's sector and grid 1 stay untouched.
    const Player& player = *map->GetPlayer();
    // The spawn stands at the centre of its cell, x and z plus 0.5, at height 0.5.
    EXPECT_EQ(player.GetPosition(), glm::vec3(2.5f, 0.5f, 5.5f));
    // The camera direction is the spawn's direction minus one, so direction 3 gives 2.
    EXPECT_EQ(player.GetCameraDir(), 2);
    EXPECT_EQ(player.GetCamera()->GetHorizontalAngle(), 0.0f);
    EXPECT_EQ(player.GetCamera()->GetPosition(), glm::vec3(2.5f, 0.5f, 5.5f));
    EXPECT_EQ(player.GetCurrentSectorID(), 0u);
  }

  TEST(MapGeometryTest, SpawnInASectorMarksThePlayersCell)
  {
    GameWorld world;
    // Directions 1 to 4 give camera directions 0 to 3 and these angles. Inside sector 1, the spawn
    // cell is marked in the player grid. One GameWorld loads each map in turn.
    const std::pair<int, float> facings[] = {{1, 180.0f}, {2, 90.0f}, {3, 0.0f}, {4, 270.0f}};
    for (const auto& [direction, angle] : facings)
    {
      auto map = world.LoadText(
        Document(3, 3, {}, {}, {Tile(1, 2, 1, {Param("Choices", "Direction", std::to_string(direction))})}, {},
                 SectorOver(3, 3)));
      ASSERT_NE(map, nullptr);
      EXPECT_EQ(map->GetPlayer()->GetCameraDir(), direction - 1);
      EXPECT_EQ(map->GetPlayerCamera()->GetHorizontalAngle(), angle);
      EXPECT_EQ(map->GetPlayer()->GetCurrentSectorID(), 1u);
      EXPECT_TRUE(map->GetTileIsBlocking(Map::PlayerGrid, 1, 2));
    }
  }

  TEST(MapGeometryTest, BrokenTilesEndTheLoadWithTheirMessage)
  {
    GameWorld world;
    // Direction 0 is reported as missing, while 5 and -1 are reported as unknown; each message
    // stops the load.
    const std::pair<std::string, std::string> cases[] = {
      {Document(2, 1, {}, {Wall(1, 0, 0, 0, {Param("Color", "Texture Color", "\"10,20\"")})}, {Spawn}, {}, "[]"),
       "Texture color must have 3 color values!"},
      {Document(2, 1, {}, {}, {Tile(0, 0, 1, {})}, {}, "[]"), "Player spawn point has no direction defined!"},
      {Document(2, 1, {}, {}, {Tile(0, 0, 1, {Param("Choices", "Direction", "0")})}, {}, "[]"),
       "Player spawn point has no direction defined!"},
      {Document(2, 1, {}, {}, {Tile(0, 0, 1, {Param("Choices", "Direction", "5")})}, {}, "[]"),
       "Player spawn point has an unknown direction: 5!"},
      {Document(2, 1, {}, {}, {Tile(0, 0, 1, {Param("Choices", "Direction", "-1")})}, {}, "[]"),
       "Player spawn point has an unknown direction: -1!"},
    };
    for (const auto& [document, message] : cases)
    {
      // Each document gets its own temporary folder and is loaded from file with Load rather than
      // LoadText.
      TempDirectory folder;
      const auto path = folder.Write("map.json", document);
      EXPECT_THROW_MESSAGE(world.Load(path.string()), std::runtime_error, message);
    }
    TempDirectory folder;
    // A colour part that is not a number fails in std::stoi with invalid_argument, not with the
    // runtime_error above.
    const auto path = folder.Write(
      "map.json", Document(2, 1, {}, {Wall(1, 0, 0, 0, {Param("Color", "Texture Color", "\"10,x,30\"")})}, {Spawn}, {}, "[]"));
    EXPECT_THROW(world.Load(path.string()), std::invalid_argument); // "stoi"
  }
}
