// The map's geometry: floors, walls, blocks and ceilings as shapes, and the spawn.
#include "world/map/Map.h"
#include "world/play/Player.h"

#include "render/MeshPool.h"
#include "resources/ConfigHandle.h"
#include "resources/TextureHandle.h"
#include "text/Utils.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace Vellmarch
{
  using kelJSON::kelJSONData;

  namespace
  {
    using Face = Map::FaceDirection;

    // Every face is a quad of two triangles.
    const std::vector<GLushort> QuadIndices{0, 1, 2, 0, 2, 3};
    // All five decal directions; a horizontal face shows its decal when any of them is placed.
    const std::vector<DecalDirection> AnyDirection{DecalDirection::All, DecalDirection::East, DecalDirection::North,
                                                   DecalDirection::South, DecalDirection::West};
    // Kinds past 26 are skipped by GenerateWall. The check casts to unsigned, so a negative kind
    // becomes a large value and is skipped too.
    constexpr int HighestWallKind = 26;
    // The height choice (0.25 of a cell) at which a kind-0 wall also gets a top face.
    constexpr int LowWallWithTop = 3;

    // Height choices 1, 2 and 3 give 0.75, 0.5 and 0.25 of a cell; 0 and any other value give a
    // full cell.
    float WallHeight(int heightChoice)
    {
      switch (heightChoice)
      {
      case 1:
        return 0.75f;
      case 2:
        return 0.5f;
      case 3:
        return 0.25f;
      default:
        return 1.0f;
      }
    }

    // A corner of a vertical face as the wall tables give it: top marks the corner at the
    // wall's height, marked the corners of bevels that carry 0.5 in the first spare.
    struct WallCorner
    {
      float x;
      float top;
      float z;
      float u;
      bool marked = false;
    };

    // Vertical faces: texture (u, height) on the base layer, decal (u, 0) below and (u, 1) above.
    void AddVerticalFace(std::vector<Vertex>& vertices, const std::array<WallCorner, 4>& corners, float height,
                         float layer, float decalWeight)
    {
      // The texture's v is scaled with the height, so a 0.5 wall shows the texture from v 0 to 0.5
      // rather than squeezing it. The decal's v uses the unscaled top, so the decal always spans
      // the whole face.
      for (const WallCorner& corner : corners)
      {
        Vertex vertex;
        vertex.position = {corner.x, corner.top * height, corner.z};
        vertex.texCoords = {corner.u, corner.top * height, layer};
        vertex.decalTexCoords = {corner.u, corner.top, decalWeight};
        vertex.spare1 = {corner.marked ? 0.5f : 0.0f, 0.0f};
        vertices.push_back(vertex);
      }
    }

    using QuadCoordinates = std::array<glm::vec2, 4>;

    // Decal coordinates of a horizontal face, turned with the decal's direction.
    QuadCoordinates TurnedDecal(DecalDirection direction, bool ceiling)
    {
      // Each direction gives the four decal corners a quarter turn further. Ceilings use their own
      // order because their quad is wound differently. All, Undefined and any other value give
      // four zero corners.
      switch (direction)
      {
      case DecalDirection::North:
        return ceiling ? QuadCoordinates{{{1, 1}, {0, 1}, {0, 0}, {1, 0}}} : QuadCoordinates{{{0, 1}, {0, 0}, {1, 0}, {1, 1}}};
      case DecalDirection::East:
        return ceiling ? QuadCoordinates{{{1, 0}, {1, 1}, {0, 1}, {0, 0}}} : QuadCoordinates{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
      case DecalDirection::South:
        return ceiling ? QuadCoordinates{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}} : QuadCoordinates{{{1, 0}, {1, 1}, {0, 1}, {0, 0}}};
      case DecalDirection::West:
        return ceiling ? QuadCoordinates{{{0, 1}, {0, 0}, {1, 0}, {1, 1}}} : QuadCoordinates{{{1, 1}, {0, 1}, {0, 0}, {1, 0}}};
      default:
        return QuadCoordinates{};
      }
    }

    // Corner i takes texture[i] and decal[i]; spare1 keeps the vertex's default.
    void AddHorizontalFace(std::vector<Vertex>& vertices, const std::array<glm::vec3, 4>& positions,
                           const QuadCoordinates& texture, float layer, const QuadCoordinates& decal,
                           float decalWeight)
    {
      for (std::size_t i = 0; i < 4; ++i)
      {
        Vertex vertex;
        vertex.position = positions[i];
        vertex.texCoords = {texture[i], layer};
        vertex.decalTexCoords = {decal[i], decalWeight};
        vertices.push_back(vertex);
      }
    }

    // A face of the walls built from AddVertices, moved by its offset.
    struct PlainFace
    {
      Face face;
      glm::vec3 offset{0.0f};
    };

    // Faces per wall kind 0 to 14, 25 and 26 (kind 0's top is added separately).
    std::vector<PlainFace> PlainFaces(int kind)
    {
      // Kinds 25 and 26 are thin walls. Their two faces move half a cell to the middle: for 25,
      // South at z = 1 moves to z = 0.5 and North at z = 0 moves to z = 0.5, back to back. Kinds
      // 15 to 24 and any others give no faces here.
      switch (kind)
      {
      case 0:
        return {{Face::South}, {Face::North}, {Face::West}, {Face::East}};
      case 1:
        return {{Face::North}};
      case 2:
        return {{Face::East}};
      case 3:
        return {{Face::South}};
      case 4:
        return {{Face::West}};
      case 5:
        return {{Face::South}, {Face::West}, {Face::East}};
      case 6:
        return {{Face::South}, {Face::West}, {Face::North}};
      case 7:
        return {{Face::North}, {Face::East}, {Face::West}};
      case 8:
        return {{Face::North}, {Face::East}, {Face::South}};
      case 9:
        return {{Face::West}, {Face::South}};
      case 10:
        return {{Face::North}, {Face::East}};
      case 11:
        return {{Face::West}, {Face::North}};
      case 12:
        return {{Face::East}, {Face::South}};
      case 13:
        return {{Face::East}, {Face::West}};
      case 14:
        return {{Face::North}, {Face::South}};
      case 25:
        return {{Face::South, {0.0f, 0.0f, -0.5f}}, {Face::North, {0.0f, 0.0f, 0.5f}}};
      case 26:
        return {{Face::West, {0.5f, 0.0f, 0.0f}}, {Face::East, {-0.5f, 0.0f, 0.0f}}};
      default:
        return {};
      }
    }

    // Top, Floor and other faces map to Undefined.
    DecalDirection DecalDirectionOf(Face face)
    {
      switch (face)
      {
      case Face::South:
        return DecalDirection::South;
      case Face::North:
        return DecalDirection::North;
      case Face::West:
        return DecalDirection::West;
      case Face::East:
        return DecalDirection::East;
      default:
        return DecalDirection::Undefined;
      }
    }

    // A face of the diagonal and bevelled walls, given corner by corner.
    struct CornerFace
    {
      std::array<WallCorner, 4> corners;
      glm::vec3 offset;
      DecalDirection decalDirection;
    };

    constexpr glm::vec3 NoOffset{0.0f};
    constexpr glm::vec3 HalfX{0.5f, 0.0f, 0.0f};
    constexpr glm::vec3 HalfZ{0.0f, 0.0f, 0.5f};
    constexpr bool Bevel = true;

    // Wall kinds 15 and 16 (diagonals), 17 to 20 (blocks with one corner bevelled) and 21 to
    // 24 (the bevel pieces alone, seen from inside the cell).
    const std::vector<CornerFace>& CornerFaces(int kind)
    {
      using D = DecalDirection;
      // One entry per kind 15 to 24, in order. Each corner is {x, top, z, u, marked}, in the unit
      // cell before the face's offset.
      static const std::array<std::vector<CornerFace>, 10> kinds{{
        // 15
        {{{{{0, 0, 1, 0}, {1, 0, 0, 1}, {1, 1, 0, 1}, {0, 1, 1, 0}}}, NoOffset, D::South},
         {{{{0, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 0, 0}, {1, 0, 0, 0}}}, NoOffset, D::North}},
        // 16
        {{{{{0, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 1, 0}, {1, 0, 1, 0}}}, NoOffset, D::South},
         {{{{0, 0, 0, 0}, {1, 0, 1, 1}, {1, 1, 1, 1}, {0, 1, 0, 0}}}, NoOffset, D::North}},
        // 17
        {{{{{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 1, 1}, {0, 1, 1, 0}}}, NoOffset, D::South},
         {{{{0, 0, 0, 0}, {0, 0, 0.5f, 0.5f}, {0, 1, 0.5f, 0.5f}, {0, 1, 0, 0}}}, HalfZ, D::West},
         {{{{1, 0, 0, 1}, {1, 1, 0, 1}, {1, 1, 1, 0}, {1, 0, 1, 0}}}, NoOffset, D::East},
         {{{{0, 0, 0.5f, 0.5f, Bevel}, {0, 1, 0.5f, 0.5f, Bevel}, {0.5f, 1, 0, 0}, {0.5f, 0, 0, 0}}}, NoOffset, D::North},
         {{{{0, 0, 0, 0.5f}, {0, 1, 0, 0.5f}, {0.5f, 1, 0, 0}, {0.5f, 0, 0, 0}}}, HalfX, D::North}},
        // 18
        {{{{{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 1, 1}, {0, 1, 1, 0}}}, NoOffset, D::South},
         {{{{0, 0, 0, 0}, {0, 0, 1, 1}, {0, 1, 1, 1}, {0, 1, 0, 0}}}, NoOffset, D::West},
         {{{{1, 0, 0, 0.5f}, {1, 1, 0, 0.5f}, {1, 1, 0.5f, 0}, {1, 0, 0.5f, 0}}}, HalfZ, D::East},
         {{{{0.5f, 0, 0, 0.5f, Bevel}, {0.5f, 1, 0, 0.5f, Bevel}, {1, 1, 0.5f, 0}, {1, 0, 0.5f, 0}}}, NoOffset, D::North},
         {{{{0, 0, 0, 0.5f}, {0, 1, 0, 0.5f}, {0.5f, 1, 0, 0}, {0.5f, 0, 0, 0}}}, NoOffset, D::North}},
        // 19
        {{{{{0, 0, 1, 0}, {0.5f, 0, 1, 0.5f}, {0.5f, 1, 1, 0.5f}, {0, 1, 1, 0}}}, NoOffset, D::South},
         {{{{0, 0, 1, 0}, {0.5f, 0, 0.5f, 0.5f, Bevel}, {0.5f, 1, 0.5f, 0.5f, Bevel}, {0, 1, 1, 0}}}, HalfX, D::South},
         {{{{0, 0, 0, 0}, {0, 0, 1, 1}, {0, 1, 1, 1}, {0, 1, 0, 0}}}, NoOffset, D::West},
         {{{{1, 0, 0, 0.5f}, {1, 1, 0, 0.5f}, {1, 1, 0.5f, 0}, {1, 0, 0.5f, 0}}}, NoOffset, D::East},
         {{{{0, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 0}, {1, 0, 0, 0}}}, NoOffset, D::North}},
        // 20
        {{{{{0, 0, 1, 0}, {0.5f, 0, 1, 0.5f}, {0.5f, 1, 1, 0.5f}, {0, 1, 1, 0}}}, HalfX, D::South},
         {{{{0, 0, 0, 0}, {0.5f, 0, 0.5f, 0.5f, Bevel}, {0.5f, 1, 0.5f, 0.5f, Bevel}, {0, 1, 0, 0}}}, HalfZ, D::South},
         {{{{0, 0, 0, 0}, {0, 0, 0.5f, 0.5f}, {0, 1, 0.5f, 0.5f}, {0, 1, 0, 0}}}, NoOffset, D::West},
         {{{{1, 0, 0, 1}, {1, 1, 0, 1}, {1, 1, 1, 0}, {1, 0, 1, 0}}}, NoOffset, D::East},
         {{{{0, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 0}, {1, 0, 0, 0}}}, NoOffset, D::North}},
        // 21
        {{{{{0, 0, 0, 0.5f}, {0, 1, 0, 0.5f}, {0, 1, 0.5f, 0}, {0, 0, 0.5f, 0}}}, HalfZ, D::West},
         {{{{0.5f, 0, 0, 0.5f, Bevel}, {0.5f, 1, 0, 0.5f, Bevel}, {0, 1, 0.5f, 0}, {0, 0, 0.5f, 0}}}, NoOffset, D::West},
         {{{{0, 0, 0, 0}, {0.5f, 0, 0, 0.5f}, {0.5f, 1, 0, 0.5f}, {0, 1, 0, 0}}}, HalfX, D::North}},
        // 22
        {{{{{1, 0, 0, 0}, {1, 0, 0.5f, 0.5f}, {1, 1, 0.5f, 0.5f}, {1, 1, 0, 0}}}, HalfZ, D::East},
         {{{{0, 0, 0, 0}, {0.5f, 0, 0.5f, 0.5f, Bevel}, {0.5f, 1, 0.5f, 0.5f, Bevel}, {0, 1, 0, 0}}}, HalfX, D::East},
         {{{{0, 0, 0, 0}, {0.5f, 0, 0, 0.5f}, {0.5f, 1, 0, 0.5f}, {0, 1, 0, 0}}}, NoOffset, D::North}},
        // 23
        {{{{{0, 0, 1, 0.5f}, {0, 1, 1, 0.5f}, {0.5f, 1, 1, 0}, {0.5f, 0, 1, 0}}}, NoOffset, D::South},
         {{{{1, 0, 0, 0}, {0.5f, 0, 0.5f, 0.5f, Bevel}, {0.5f, 1, 0.5f, 0.5f, Bevel}, {1, 1, 0, 0}}}, HalfZ, D::East},
         {{{{1, 0, 0, 0}, {1, 0, 0.5f, 0.5f}, {1, 1, 0.5f, 0.5f}, {1, 1, 0, 0}}}, NoOffset, D::East}},
        // 24
        {{{{{0, 0, 1, 0.5f}, {0, 1, 1, 0.5f}, {0.5f, 1, 1, 0}, {0.5f, 0, 1, 0}}}, HalfX, D::South},
         {{{{0, 0, 0.5f, 0.5f, Bevel}, {0, 1, 0.5f, 0.5f, Bevel}, {0.5f, 1, 1, 0}, {0.5f, 0, 1, 0}}}, NoOffset, D::West},
         {{{{0, 0, 0, 0.5f}, {0, 1, 0, 0.5f}, {0, 1, 0.5f, 0}, {0, 0, 0.5f, 0}}}, NoOffset, D::West}},
      }};
      // Valid only for kinds 15 to 24, which GenerateWall checks with IsCornerKind first.
      return kinds[static_cast<std::size_t>(kind - 15)];
    }

    bool IsCornerKind(int kind)
    {
      return kind >= 15 && kind <= 24;
    }

    // A missing config or config without data yields one shared empty value, so callers always get
    // a reference.
    const kelJSONData& Definitions(const ConfigHandle* config)
    {
      static const kelJSONData none;
      return config && config->mData ? *config->mData : none;
    }

    glm::vec3 ParseTextureColor(const std::string& text)
    {
      const std::vector<std::string> parts = Utils::Split(text, ",");
      if (parts.size() != 3)
        throw std::runtime_error("Texture color must have 3 color values!");
      return {static_cast<float>(std::stoi(parts[0])), static_cast<float>(std::stoi(parts[1])),
              static_cast<float>(std::stoi(parts[2]))};
    }

    // One face becomes one mesh with its own transform.
    void AddFaceMesh(MeshPool& pool, Shape& shape, std::vector<Vertex>& vertices, const glm::vec3& position)
    {
      // The vertices are local to a unit cell; the transform below moves the mesh to its place in
      // the map.
      shape.AddMesh(pool.Get(vertices, QuadIndices));
      Transform transform;
      transform.SetPosition(position);
      shape.CreateTransform(transform);
    }
  }

  // Appends the four vertices of one face of a unit cell. heightChoice sets the wall height for
  // side faces and chooses between the two kinds of Top face. A decal gives the face decal weight
  // 1, otherwise 0.
  void Map::AddVertices(std::vector<Vertex>& vertices, FaceDirection face, int heightChoice, float layer,
                        float secondLayer, bool decal, DecalDirection decalDirection)
  {
    const float h = WallHeight(heightChoice);
    const float weight = decal ? 1.0f : 0.0f;
    switch (face)
    {
    case Face::South:
      AddVerticalFace(vertices, {{{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 1, 1}, {0, 1, 1, 0}}}, h, layer, weight);
      break;
    case Face::North:
      AddVerticalFace(vertices, {{{0, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 0}, {1, 0, 0, 0}}}, h, layer, weight);
      break;
    case Face::West:
      AddVerticalFace(vertices, {{{0, 0, 0, 0}, {0, 0, 1, 1}, {0, 1, 1, 1}, {0, 1, 0, 0}}}, h, layer, weight);
      break;
    case Face::East:
      AddVerticalFace(vertices, {{{1, 0, 0, 1}, {1, 1, 0, 1}, {1, 1, 1, 0}, {1, 0, 1, 0}}}, h, layer, weight);
      break;
    case Face::Top:
      // Height choice 0 is the ceiling's Top: a quad at y 0, raised to y 1 by its mesh's position,
      // textured with layer. Any other choice is a wall's top at its height, textured with
      // secondLayer.
      if (heightChoice == 0)
        AddHorizontalFace(vertices, {{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}}, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
                          layer, TurnedDecal(decalDirection, true), weight);
      else
        AddHorizontalFace(vertices, {{{0, h, 0}, {0, h, 1}, {1, h, 1}, {1, h, 0}}}, {{{0, 1}, {0, 0}, {1, 0}, {1, 1}}},
                          secondLayer, TurnedDecal(decalDirection, false), weight);
      break;
    case Face::Floor:
      AddHorizontalFace(vertices, {{{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}}, {{{0, 1}, {0, 0}, {1, 0}, {1, 1}}},
                        layer, TurnedDecal(decalDirection, false), weight);
      break;
    default:
      break;
    }
  }

  // True when any wanted direction is among those placed; an empty wanted list gives false.
  bool Map::ContainsDecalDirections(const std::vector<DecalDirection>& placed, const std::vector<DecalDirection>& wanted)
  {
    return std::any_of(wanted.begin(), wanted.end(), [&placed](DecalDirection direction) {
      return std::find(placed.begin(), placed.end(), direction) != placed.end();
    });
  }

  // Rebuilds the map's shapes from the tile layers. Both blocking grids are cleared and the goal
  // count reset before any cell is read. Layer 0 gives floors and goals, layer 1 walls, layer 2
  // the player's spawn, and layer 3 ceilings. Other layers are read but build nothing.
  void Map::GenerateMap()
  {
    // The cell count is multiplied in size_t so large maps cannot overflow int.
    const auto cells = static_cast<std::size_t>(mMapHandler->mWidth) * static_cast<std::size_t>(mMapHandler->mHeight);
    mBlockingGrids.resize(2);
    for (auto& grid : mBlockingGrids)
      grid.assign(cells, false);
    mGoalCount = 0;
    mMeshPool = std::make_unique<MeshPool>();

    for (unsigned layer = 0; layer < mMapHandler->mTiles.size(); ++layer)
      for (std::int32_t y = 0; y < mMapHandler->mHeight; ++y)
        for (std::int32_t x = 0; x < mMapHandler->mWidth; ++x)
        {
          // Walls and the spawn are built only for tiles of type 1 on their layers; floors and
          // ceilings for every cell.
          const Tile& tile = *mMapHandler->GetTile(layer, x, y);
          switch (layer)
          {
          case 0:
            GenerateFloorOrCeiling(layer, x, y, tile);
            mGoalCount += IsGoal(x, y) ? 1 : 0;
            break;
          case 1:
            if (tile.mTypeID == 1)
              GenerateWall(x, y, tile);
            break;
          case 2:
            if (tile.mTypeID == 1)
              PlaceSpawn(x, y, tile);
            break;
          case 3:
            GenerateFloorOrCeiling(layer, x, y, tile);
            break;
          default:
            break;
          }
        }
  }

  void Map::GenerateFloorOrCeiling(unsigned layer, std::int32_t x, std::int32_t y, const Tile& tile)
  {
    // Layer 0 builds floors; any other layer passed here (3 from GenerateMap) builds ceilings.
    const bool floor = layer == 0;
    const TileParamTable& table = MapHandler::GetTileParams(layer);
    // A tile without parameters has decal 0, so AddDecal adds nothing.
    const std::uint8_t decal =
      tile.mParams.empty()
        ? 0
        : tile.GetParam<unsigned char>(table, "Decal", floor ? TParamType::FloorDecal : TParamType::CeilingDecal, "");

    auto shape = std::make_unique<Shape>(glm::vec2(static_cast<float>(x), static_cast<float>(y)));
    // Sector 0 means the cell lies in no sector; the shape then keeps its default.
    if (const std::uint32_t sector = FindSector(x, y); sector != 0)
      shape->mSectorID = sector;
    const std::vector<DecalDirection> directions =
      AddDecal(table, mMapHandler->mTiles, Definitions(floor ? mFloorDecalsConfig : mCeilingDecalsConfig), *shape,
               (floor ? mFloorDecalTextures : mCeilingDecalTextures)->mTextureID, 0, decal, x, y, layer, true);

    std::vector<Vertex> vertices;
    // The tile's type number is the texture layer. secondLayer is -1 because height choice 0 never
    // uses it.
    AddVertices(vertices, floor ? Face::Floor : Face::Top, 0, tile.mTypeID, -1.0f,
                ContainsDecalDirections(directions, AnyDirection),
                directions.empty() ? DecalDirection::Undefined : directions.front());
    // Floors sit at y 0 and ceilings at y 1.
    AddFaceMesh(*mMeshPool, *shape, vertices, {static_cast<float>(x), floor ? 0.0f : 1.0f, static_cast<float>(y)});
    (floor ? mFloors : mCeilings).push_back(std::move(shape));
  }

  void Map::GenerateWall(std::int32_t x, std::int32_t y, const Tile& tile)
  {
    // The cell blocks even when its kind builds no faces and no shape is stored.
    SetTileIsBlocking(WallGrid, x, y, true);
    const TileParamTable& table = MapHandler::GetTileParams(1);
    const std::uint32_t id = HoldsParam(table, tile, "ID") ? tile.GetParam<unsigned>(table, "ID", TParamType::ID, "") : 0;

    int kind = 0;
    int heightChoice = 0;
    std::uint8_t texture = 0;
    std::uint8_t topTexture = 0;
    std::uint8_t decal = 0;
    std::string colorText;
    // A tile without parameters gets kind 0 at full height with texture layer 0: a block with four
    // sides.
    if (!tile.mParams.empty())
    {
      kind = tile.GetParam<int>(table, "Type", TParamType::Choices, "");
      heightChoice = tile.GetParam<int>(table, "Height", TParamType::Choices, "");
      texture = tile.GetParam<unsigned char>(table, "Texture", TParamType::Texture, "");
      decal = tile.GetParam<unsigned char>(table, "Decal", TParamType::Decal, "");
      colorText = tile.GetParam<std::string>(table, "Texture Color", TParamType::Color, "");
    }

    auto shape = std::make_unique<Shape>(glm::vec2(static_cast<float>(x), static_cast<float>(y)));
    // The colour stays on the 0 to 255 scale, as text such as "200,200,255" reads.
    if (!colorText.empty())
      shape->mColor = ParseTextureColor(colorText);
    if (const std::uint32_t sector = FindSector(x, y); sector != 0)
      shape->mSectorID = sector;
    // Kinds beyond the tables block the cell but show nothing.
    if (static_cast<unsigned>(kind) > HighestWallKind)
      return;

    const std::vector<DecalDirection> directions = AddDecal(table, mMapHandler->mTiles, Definitions(mDecalsConfig),
                                                            *shape, mWallDecalTextures->mTextureID, id, decal, x, y, 1,
                                                            true);
    const glm::vec3 cell(static_cast<float>(x), 0.0f, static_cast<float>(y));
    const float layer = texture;
    // Only full-height side faces show the decal.
    auto sideDecal = [&](DecalDirection direction) {
      // Example: a decal placed North shows on the North face (weight 1) but not the South one.
      // Lower walls show it on no side face.
      return heightChoice == 0 && ContainsDecalDirections(directions, {direction, DecalDirection::All});
    };
    std::vector<Vertex> vertices;

    // Only a kind-0 wall at height choice 3 gets a top. It sits at height 0.25 and is textured
    // with "Top Texture" through AddVertices' secondLayer.
    if (kind == 0 && heightChoice == LowWallWithTop)
    {
      if (!tile.mParams.empty())
        topTexture = tile.GetParam<unsigned char>(table, "Top Texture", TParamType::Texture, "");
      AddVertices(vertices, Face::Top, LowWallWithTop, layer, topTexture, ContainsDecalDirections(directions, AnyDirection),
                  directions.empty() ? DecalDirection::Undefined : directions.front());
      AddFaceMesh(*mMeshPool, *shape, vertices, cell);
    }
    // Diagonal and bevelled kinds take their faces from the corner table. Each face has a fixed
    // decal direction and the same height as plain walls.
    if (IsCornerKind(kind))
      for (const CornerFace& face : CornerFaces(kind))
      {
        vertices.clear();
        AddVerticalFace(vertices, face.corners, WallHeight(heightChoice), layer, sideDecal(face.decalDirection) ? 1.0f : 0.0f);
        AddFaceMesh(*mMeshPool, *shape, vertices, cell + face.offset);
      }
    else
      for (const PlainFace& face : PlainFaces(kind))
      {
        vertices.clear();
        const DecalDirection direction = DecalDirectionOf(face.face);
        // Passing heightChoice makes AddVertices scale the face to the wall's height.
        AddVertices(vertices, face.face, heightChoice, layer, -1.0f, sideDecal(direction), direction);
        AddFaceMesh(*mMeshPool, *shape, vertices, cell + face.offset);
      }
    mWalls.push_back(std::move(shape));
  }

  void Map::PlaceSpawn(std::int32_t x, std::int32_t y, const Tile& tile)
  {
    // A missing parameter gives 0, which throws below like an explicit 0.
    const int direction =
      tile.mParams.empty() ? 0 : tile.GetParam<int>(MapHandler::GetTileParams(2), "Direction", TParamType::Choices, "");
    if (direction == 0)
      throw std::runtime_error("Player spawn point has no direction defined!");
    // The player knows only the four compass directions.
    if (direction < 1 || direction > 4)
      throw std::runtime_error("Player spawn point has an unknown direction: " + std::to_string(direction) + "!");

    // The player stands at the cell's centre, half a cell up.
    mPlayer->SetPosition({static_cast<float>(x) + 0.5f, 0.5f, static_cast<float>(y) + 0.5f});
    mPlayer->SetCameraDir(static_cast<signed char>(direction - 1));
    // Direction 1 faces 180 degrees, 2 faces 90, 3 faces 0 and 4 faces 270; SetCameraDir above
    // gets the same 0-to-3 index.
    static constexpr std::array<float, 4> FacingAngles{180.0f, 90.0f, 0.0f, 270.0f};
    mPlayer->GetCamera()->SetHorizontalAngle(FacingAngles[static_cast<std::size_t>(direction - 1)]);
    // Outside any sector the player's sector is left as it was and the cell is not marked in the
    // player grid.
    if (const std::uint32_t sector = FindSector(x, y); sector != 0)
    {
      mPlayer->SetCurrentSectorID(sector);
      SetTileIsBlocking(PlayerGrid, x, y, true);
    }
  }
}
