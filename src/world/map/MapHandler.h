// A loaded map document: four layers of tiles, the light sources and the sectors, plus the
// tile definition tables of the four layers, shared by every map of the run.
#pragma once

#include "world/map/Light.h"
#include "world/map/Sector.h"
#include "world/map/TParamTypeValue.h"
#include "world/map/Tile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelJSON
{
  struct kelJSONData;
}

namespace Vellmarch
{
  class MapHandler
  {
  public:
    static constexpr unsigned mNumOfMapLayers = 4;
    // Larger maps are refused, so that no document can ask for unbounded memory.
    static constexpr std::int32_t mMaxMapSide = 256;
    static const std::string mMapVersion;
    static const std::string mLayerListFileName;

    // The definition files named by the layer list, in layer order. An unreadable list gives
    // none; a malformed one throws "Could not load map layer file names JSON file: " and the
    // reason.
    static std::vector<std::string> ReadLayerFileNames();

    // Reads definition file i into the table of layer i. The table of a file that cannot be
    // read stays as it was; the table of a layer without a file name becomes empty.
    void Init(const std::vector<std::string>& layerFileNames, const std::string& basePath);

    // Reads a map document; false when it cannot be read or does not fit the format and the
    // definitions. basePath is the folder whose "defs/" holds the stack source files.
    bool Load(const std::string& path, const std::string& basePath);
    // The same for a document already read, such as a level converted in memory.
    bool LoadDocument(const kelJSON::kelJSONData& root, const std::string& basePath);

    static const TileParamTable& GetTileParams(unsigned layer);
    static std::string GetLayerName(unsigned layer);

    // Null outside the map or before a map was loaded.
    Tile* GetTile(unsigned layer, std::int32_t x, std::int32_t y) const;

    // The largest ID parameter that is not at its default, over the walls and objects layers.
    std::uint32_t GetHighestIDInCurrentMap() const;

    // Whether the named parameter still holds the value that Tile::SetType gives it.
    static bool TileParamHasDefaultValues(unsigned layer, const Tile& tile, const std::string& name, TParamType kind,
                                          const std::string& key);

    // Per layer, cell (x, y) at index x + y * mWidth.
    std::vector<std::vector<std::shared_ptr<Tile>>> mTiles;
    std::vector<Sector> mSectors;
    std::vector<Light> mLights;
    std::vector<std::string> mLayerFileNames;
    std::string mMapName;
    std::string mAuthor;
    std::int32_t mWidth = 0;
    std::int32_t mHeight = 0;

  private:
    static TileParamTable& LayerTable(unsigned layer);

    static TileParamTable mFloorParams;
    static TileParamTable mWallParams;
    static TileParamTable mObjectParams;
    static TileParamTable mCeilingParams;
    // The table of every index beyond the four layers; always empty.
    static TileParamTable mEmptyParams;
  };
}
