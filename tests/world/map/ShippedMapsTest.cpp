// Every map the game ships loads with the game's own tile definitions, and every decal its
// tiles name can be built from the decal definitions.
#include "world/GameWorld.h"
#include "world/map/Map.h"
#include "world/map/MapManager.h"

#include "resources/ConfigHandle.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  // Pairs a map layer with the parameter kind its decals use and the file that defines those
  // decals.
  struct DecalLayer
  {
    unsigned layer;
    TParamType kind;
    const char* definitions;
  };

  // What the geometry generator reads: floor and ceiling cells always, walls only of type 1.
  void BuildEveryDecal(const Map& map)
  {
    // Layers 0, 1 and 3 are checked. Layer 2 has no decal entry here.
    const DecalLayer layers[] = {{0, TParamType::FloorDecal, "data/base/defs/floor_decals.json"},
                                 {1, TParamType::Decal, "data/base/defs/wall_decals.json"},
                                 {3, TParamType::CeilingDecal, "data/base/defs/ceiling_decals.json"}};
    const MapHandler& handler = map.GetMapHandler();
    for (const DecalLayer& layer : layers)
    {
      ConfigHandle decals;
      decals.Load(layer.definitions);
      // When this ASSERT fails, it returns only from this helper, so the remaining files in the
      // caller still run.
      ASSERT_NE(decals.mData, nullptr) << layer.definitions;
      const TileParamTable& table = MapHandler::GetTileParams(layer.layer);
      for (int y = 0; y < handler.mHeight; ++y)
        for (int x = 0; x < handler.mWidth; ++x)
        {
          const Tile& tile = *handler.GetTile(layer.layer, x, y);
          // Tiles without parameters are skipped, and on the wall layer every type other than 1 is
          // skipped too.
          if (tile.mParams.empty() || (layer.layer == 1 && tile.mTypeID != 1))
            continue;
          const auto decal = tile.GetParam<unsigned char>(table, "Decal", layer.kind, "");
          Shape shape({static_cast<float>(x), static_cast<float>(y)});
          // EXPECT_NO_THROW lets one bad decal report its value, cell and layer while the rest are
          // still built.
          EXPECT_NO_THROW(map.AddDecal(table, handler.mTiles, *decals.mData, shape, 1, 0, decal, x, y, layer.layer, true))
            << "decal " << int(decal) << " at " << x << ", " << y << " of layer " << layer.layer;
        }
    }
  }

  TEST(ShippedMapsTest, EveryMapFileLoadsAndBuildsItsDecals)
  {
    GameWorld world;
    std::vector<std::filesystem::path> files;
    // The path is relative, so the test must run from the game's folder. A folder with no .json
    // map fails the test instead of passing it empty.
    for (const auto& file : std::filesystem::directory_iterator("data/maps"))
      if (file.path().extension() == ".json")
        files.push_back(file.path());
    ASSERT_FALSE(files.empty());
    for (const auto& file : files)
    {
      SCOPED_TRACE(file.string());
      Map map(&world.Context());
      // Each map must load against data/base/ and have a non-zero size, at least one sector and at
      // least one light.
      ASSERT_TRUE(map.GetMapHandler().Load(file.string(), "data/base/"));
      const MapHandler& handler = map.GetMapHandler();
      EXPECT_GT(handler.mWidth, 0);
      EXPECT_GT(handler.mHeight, 0);
      EXPECT_FALSE(handler.mSectors.empty());
      EXPECT_FALSE(handler.mLights.empty());
      BuildEveryDecal(map);
    }
  }

  TEST(ShippedMapsTest, EveryListedMapLoads)
  {
    GameWorld world;
    ConfigHandle list;
    list.Load("data/base/maplist.json");
    MapManager manager;
    // Each entry gets a fresh Map that the entry owns. It is loaded from filePath joined with
    // fileName and the entry's own source path.
    ASSERT_GT(manager.Init(&list), 0u);
    for (const auto& entry : manager.GetMapEntries())
    {
      entry->map = std::make_unique<Map>(&world.Context());
      EXPECT_TRUE(entry->map->GetMapHandler().Load(entry->filePath + entry->fileName, entry->sourceFilePath))
        << "map " << entry->id;
    }
  }
}
