// The kinds of resource the resource list can name, with the texts the list uses for them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Vellmarch
{
  enum class ResourceType : std::uint8_t
  {
    ConfigFile = 0,
    Texture = 1,
    TextureArray = 2,
    Map = 3,
    Sound = 4,
    Music = 5,
    Shader = 6
  };

  // "Unknown" for a value outside the enumeration.
  std::string ResourceTypeToString(ResourceType type);
  // The kind whose text is exactly the given one (case matters), or none.
  std::optional<ResourceType> ResourceTypeFromString(const std::string& text);
}
