// The list of playable maps, read from the map list document, found by map number.
#pragma once

#include "world/map/MapEntry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vellmarch
{
  class ConfigHandle;

  class MapManager
  {
  public:
    // Appends one entry per element of the document, in document order, and returns their
    // number. Errors of the document are thrown.
    unsigned Init(ConfigHandle* mapList);

    // The first entry with the number, or null.
    MapEntry* GetMapEntry(std::uint32_t id) const;
    // 0 for an empty list.
    std::uint32_t GetHigestMapID() const;
    // Whether play enters a new chapter with this map: the map before it belongs to another
    // chapter. False for the first map and for a number the list does not hold.
    bool EntersNewChapter(std::uint32_t id) const;

    const std::vector<std::shared_ptr<MapEntry>>& GetMapEntries() const { return mMapEntries; }

  private:
    std::vector<std::shared_ptr<MapEntry>> mMapEntries;
  };
}
