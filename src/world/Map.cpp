/*
 * Creates the map's MapHandler and loads the tile definitions its layer list names.
 */
#include "world/Map.h"

namespace Vellmarch
{
  Map::Map(StateContext* context) : mContext(context), mMapHandler(std::make_unique<MapHandler>())
  {
    mMapHandler->Init(MapHandler::ReadLayerFileNames(), "data/base/");
  }

  Map::~Map() = default;
}
