// The kinds of tile parameters; the names in the definition and map files map to these.
#pragma once

#include <cstdint>

namespace Vellmarch
{
  enum class TParamType : std::uint8_t
  {
    Bool = 0,
    Int = 1,
    Double = 2,
    Choices = 3,
    Color = 4,
    Flags = 5,
    String = 6,
    Texture = 7,
    FloorDecal = 8,
    CeilingDecal = 9,
    Decal = 10,
    Stack = 11,
    ID = 12
  };
}
