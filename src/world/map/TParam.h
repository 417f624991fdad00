// One parameter value held by a tile. The base carries the kind; a reader that knows the
// kind treats the value as the TParam of the matching value type.
#pragma once

#include "world/map/TParamType.h"

#include <map>
#include <optional>
#include <string>

namespace Vellmarch
{
  struct ITParam
  {
    TParamType type = TParamType::Bool;
    // The kind of each keyed value; only for Flags.
    std::optional<TParamType> valuesDataType;
    // String for Stack.
    std::optional<TParamType> keyDataType;
  };

  template <typename T> struct TParam : ITParam
  {
    // Flags and Stack.
    std::optional<std::map<std::string, T>> values;
    // Every other kind.
    std::optional<T> value;
  };
}
