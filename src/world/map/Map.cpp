// The map's life and lookups: loading, the blocking grids, tiles and walls by cell or ID.
#include "world/map/Map.h"

#include "world/play/Player.h"

#include "render/MeshPool.h"
#include "resources/ConfigHandle.h"
#include "resources/ResourceManager.h"
#include "resources/TextureHandle.h"

#include <algorithm>

namespace Vellmarch
{
  namespace
  {
    // Row-major order: cell (3, 2) on a map 10 wide is index 3 + 2 * 10 = 23. Callers check
    // IsInside first, because a negative coordinate would wrap in the unsigned cast.
    std::size_t CellIndex(const MapHandler& handler, std::int32_t x, std::int32_t y)
    {
      return static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(handler.mWidth);
    }

    // The bounds are the handler's loaded width and height, so before any map is loaded (0 by 0)
    // every cell counts as outside.
    bool IsInside(const MapHandler& handler, std::int32_t x, std::int32_t y)
    {
      return x >= 0 && y >= 0 && x < handler.mWidth && y < handler.mHeight;
    }
  }

  Map::Map(StateContext* context, std::uint64_t ticksPerSecond)
    : mContext(context), mPlayer(std::make_unique<Player>(context, ticksPerSecond)), mTicksPerSecond(ticksPerSecond)
  {
    // ReadLayerFileNames throws on a malformed list, so the constructor throws as well.
    const std::vector<std::string> layerFiles = MapHandler::ReadLayerFileNames();
    mProgram = Program::LoadFromFile("data/shaders/main.vert", "data/shaders/color.frag");
    mMapHandler = std::make_unique<MapHandler>();
    // Init fills the static definition tables that every MapHandler shares, so constructing a Map
    // reloads the definitions for all maps.
    mMapHandler->Init(layerFiles, "data/base/");
    // A slide cut short on an earlier map must not carry over.
    Shape::ResetMoveProgress();
  }

  Map::~Map() = default;

  bool Map::LoadFromFile(std::uint32_t mapID, const std::string& path, const std::string& basePath,
                         ResourceManager* resources, Utils::PlayerActionMap& actions,
                         const unsigned long long& elapsed)
  {
    // The ID and title are set even when the load below fails.
    mMapID = mapID;
    // A file load takes its title from the map number as text, so map 12 shows "12".
    mTitle = std::to_string(mapID);
    if (!mMapHandler->Load(path, basePath))
      return false;
    SetUpLoaded(resources, actions, elapsed);
    return true;
  }

  bool Map::LoadFromDocument(std::uint32_t mapID, const std::string& title, const kelJSON::kelJSONData& document,
                             const std::string& basePath, ResourceManager* resources,
                             Utils::PlayerActionMap& actions, const unsigned long long& elapsed)
  {
    mMapID = mapID;
    mTitle = title;
    if (!mMapHandler->LoadDocument(document, basePath))
      return false;
    SetUpLoaded(resources, actions, elapsed);
    return true;
  }

  bool Map::LoadFromDocument(std::uint32_t mapID, const std::string& title, kelJSON::kelJSONData&& document,
                             const std::string& basePath, ResourceManager* resources,
                             Utils::PlayerActionMap& actions, const unsigned long long& elapsed)
  {
    mMapID = mapID;
    mTitle = title;
    const bool read = mMapHandler->LoadDocument(document, basePath);
    // The tree is emptied before SetUpLoaded builds the shapes, and also on failure, so the
    // caller's document is always left empty.
    document = kelJSON::kelJSONData();
    if (!read)
      return false;
    SetUpLoaded(resources, actions, elapsed);
    return true;
  }

  // DetermineVisibleSectors starts from the player's sector, so it runs only after the player is
  // initialised and updated once. The portal check from the player's view then only adds to that
  // set.
  void Map::SetUpLoaded(ResourceManager* resources, Utils::PlayerActionMap& actions, const unsigned long long& elapsed)
  {
    mResourceManager = resources;
    // Every load fetches the resources by name again. The map holds these pointers without owning
    // them.
    mDecalsConfig = resources->GetResource<ConfigHandle>(ResourceType::ConfigFile, "DecalsConfigFile");
    mFloorDecalsConfig = resources->GetResource<ConfigHandle>(ResourceType::ConfigFile, "FloorDecalsConfigFile");
    mCeilingDecalsConfig = resources->GetResource<ConfigHandle>(ResourceType::ConfigFile, "CeilingDecalsConfigFile");
    mFloorTextures = resources->GetResource<TextureHandle>(ResourceType::TextureArray, "FloorTextures");
    mFloorDecalTextures = resources->GetResource<TextureHandle>(ResourceType::TextureArray, "FloorDecalTextures");
    mWallTextures = resources->GetResource<TextureHandle>(ResourceType::TextureArray, "WallTextures");
    mWallDecalTextures = resources->GetResource<TextureHandle>(ResourceType::TextureArray, "WallDecalTextures");
    mCeilingTextures = resources->GetResource<TextureHandle>(ResourceType::TextureArray, "CeilingTextures");
    mCeilingDecalTextures = resources->GetResource<TextureHandle>(ResourceType::TextureArray, "CeilingDecalTextures");

    // The sectors are copied from the handler before the lights and visibility are worked out from
    // them.
    mSectors = mMapHandler->mSectors;
    InitializePointLights();
    mPlayer->Init(this);
    GenerateMap();
    mPlayer->Update(actions, elapsed);
    DetermineVisibleSectors();
    CheckForAdditionalVisibleSectorsFromPlayersPOV();
  }

  Camera* Map::GetPlayerCamera()
  {
    return mPlayer->GetCamera();
  }

  bool Map::GetTileIsBlocking(unsigned grid, std::int32_t x, std::int32_t y) const
  {
    // An unknown grid index reads as blocked, just like a cell outside the map; grid 2 on a
    // two-grid map is always blocked.
    if (grid >= mBlockingGrids.size() || !IsInside(*mMapHandler, x, y))
      return true;
    return mBlockingGrids[grid][CellIndex(*mMapHandler, x, y)];
  }

  void Map::SetTileIsBlocking(unsigned grid, std::int32_t x, std::int32_t y, bool blocking)
  {
    // An unknown grid or an outside cell leaves every grid unchanged.
    if (grid < mBlockingGrids.size() && IsInside(*mMapHandler, x, y))
      mBlockingGrids[grid][CellIndex(*mMapHandler, x, y)] = blocking;
  }

  Tile* Map::GetTile(unsigned layer, std::int32_t x, std::int32_t y) const
  {
    return mMapHandler->GetTile(layer, x, y);
  }

  Shape* Map::GetWall(std::int32_t x, std::int32_t y) const
  {
    if (!IsInside(*mMapHandler, x, y))
      return nullptr;
    // Linear search over all walls: the first shape whose grid position exactly equals the cell
    // wins.
    const glm::vec2 cell(static_cast<float>(x), static_cast<float>(y));
    for (const auto& wall : mWalls)
      if (wall->mGridPosition == cell)
        return wall.get();
    return nullptr;
  }

  Shape* Map::GetWallByID(unsigned, std::uint32_t id) const
  {
    // Walls without a decal are skipped; the ID is matched against the decal's ID, not against any
    // tile parameter.
    for (const auto& wall : mWalls)
      if (wall->GetDecal() && wall->GetDecal()->decalID == id)
        return wall.get();
    return nullptr;
  }

  bool Map::HoldsParam(const TileParamTable& table, const Tile& tile, const std::string& name)
  {
    // A tile with no parameter values, or with a type beyond the table, holds nothing.
    if (tile.mParams.empty() || tile.mTypeID >= table.size())
      return false;
    const auto& definitions = table[tile.mTypeID];
    const auto found = std::find_if(definitions.begin(), definitions.end(),
                                    [&name](const auto& definition) { return definition->name == name; });
    // The name's position among the type's definitions indexes the tile's values: if "ID" is the
    // third definition, mParams[2] must exist and be set.
    const auto position = static_cast<std::size_t>(found - definitions.begin());
    return found != definitions.end() && position < tile.mParams.size() && tile.mParams[position];
  }

  Tile* Map::GetTileByID(unsigned layer, std::uint32_t id) const
  {
    // A layer beyond the loaded ones gives null.
    if (layer >= mMapHandler->mTiles.size())
      return nullptr;
    const TileParamTable& table = MapHandler::GetTileParams(layer);
    // The scan runs row by row, so the first match is the lowest y, then the lowest x.
    for (const auto& tile : mMapHandler->mTiles[layer])
      if (HoldsParam(table, *tile, "ID") && tile->GetParam<unsigned>(table, "ID", TParamType::ID, "") == id)
        return tile.get();
    return nullptr;
  }
}
