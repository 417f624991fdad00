// One map of the map list: where its file lies and the map last loaded from it.
#pragma once

#include "world/map/Map.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vellmarch
{
  struct MapEntry
  {
    // Ends with its own separator: the full path is filePath + fileName.
    std::string filePath;
    std::string fileName;
    // The base folder of the definition data the map refers to.
    std::string sourceFilePath;
    std::uint32_t id = 0;
    // The chapter the map belongs to; a list that names none has every map in chapter 1.
    std::uint32_t chapter = 1;
    // Replaced on every load of this entry.
    std::unique_ptr<Map> map;
  };
}
