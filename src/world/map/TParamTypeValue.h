// One parameter definition of a tile type, as read from a layer's definition file, and
// the per-layer table of them: entry t lists the parameters of tile type t in file order.
#pragma once

#include "world/map/TParamType.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vellmarch
{
  struct TParamChoices
  {
    // What a tile stores when this choice is selected.
    std::int32_t value = 0;
  };

  struct TParamFlags
  {
    std::optional<std::string> description;
    // The key's default in text form; converted by the definition's data type.
    std::string value;
  };

  struct TParamStack
  {
    std::string name;
  };

  struct TParamTypeValue
  {
    std::optional<std::map<std::string, TParamStack>> stack;
    std::optional<std::map<std::string, TParamFlags>> flags;
    std::optional<std::map<std::string, TParamChoices>> choices;
    std::optional<std::string> sourceFileName;
    // "string", "int", "double" or "bool"; only for Flags.
    std::optional<std::string> dataType;
    // Kept for editing tools; no game rule reads these five.
    std::optional<std::string> description;
    std::optional<bool> drawDirectionArrow;
    std::optional<bool> choiceBasedTexture;
    std::optional<bool> disabled;
    std::optional<bool> readPropertiesFromObject;
    // New tiles get -1 instead of 0 when true; only for Int.
    std::optional<bool> negativeDefaultValue;
    std::string name;
    TParamType type = TParamType::Bool;
  };

  using TileParamDefinitions = std::vector<std::shared_ptr<const TParamTypeValue>>;
  // Indexed by tile type.
  using TileParamTable = std::vector<TileParamDefinitions>;
}
