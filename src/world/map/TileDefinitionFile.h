// Readers of the tile definition files of a map layer and of the stack source files that
// list the keys of a Stack parameter.
#pragma once

#include "world/map/TParamTypeValue.h"

#include <map>
#include <optional>
#include <string>

namespace Vellmarch
{
  // The definition table of one layer; nullopt when the file cannot be read. Any other
  // failure throws "Couldn't open map layer file: " and the reason. Stack source files are
  // looked up under basePath + "defs/".
  std::optional<TileParamTable> ReadTileDefinitionFile(const std::string& path, const std::string& basePath);

  // The entries by "ID", the last of a repeated ID winning; nullopt when the file cannot be read.
  std::optional<std::map<std::string, TParamStack>> ReadStackSourceFile(const std::string& path);
}
