// The live game world of one map, built around its loaded map document and the tile
// definitions of its layers.
#pragma once

#include "kelJSON/kelJSONData.h"
#include "render/Decal.h"
#include "render/Shape.h"
#include "world/MapHandler.h"

#include <glad/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Vellmarch
{
  class ConfigHandle;
  struct StateContext;

  class Map
  {
  public:
    // Reads the layer list and the tile definitions it names (base path "data/base/").
    explicit Map(StateContext* context);
    ~Map();

    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    // Gives the shape the decal numbered decal from the layer's decal definitions, with its
    // chain of animation frames, placed on the faces that the tile at (x, y) of the layer
    // names. Returns those directions; decal 0 adds nothing and returns none.
    std::vector<DecalDirection> AddDecal(const TileParamTable& params,
                                         const std::vector<std::vector<std::shared_ptr<Tile>>>& tiles,
                                         const kelJSON::kelJSONData& decals, Shape& shape, GLuint textureArray,
                                         unsigned decalID, std::uint8_t decal, std::int32_t x, std::int32_t y,
                                         unsigned layer, bool renderInGameHelp) const;

    MapHandler& GetMapHandler() { return *mMapHandler; }
    const MapHandler& GetMapHandler() const { return *mMapHandler; }

  private:
    StateContext* mContext;
    std::unique_ptr<MapHandler> mMapHandler;
    // The decal definitions of walls, floors and ceilings.
    ConfigHandle* mDecalsConfig = nullptr;
    ConfigHandle* mFloorDecalsConfig = nullptr;
    ConfigHandle* mCeilingDecalsConfig = nullptr;
  };
}
