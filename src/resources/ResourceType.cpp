// The resource kinds and their names in the resource list.
#include "resources/ResourceType.h"

#include <array>
#include <utility>

namespace Vellmarch
{
  namespace
  {
    // Both conversions search this one table in order; an enumerator left out of it prints as
    // "Unknown" and can never be parsed back.
    constexpr std::array<std::pair<ResourceType, const char*>, 7> ResourceTypeNames{{
      {ResourceType::ConfigFile, "ConfigFile"},
      {ResourceType::Texture, "Texture"},
      {ResourceType::TextureArray, "TextureArray"},
      {ResourceType::Map, "Map"},
      {ResourceType::Sound, "Sound"},
      {ResourceType::Music, "Music"},
      {ResourceType::Shader, "Shader"},
    }};
  }

  std::string ResourceTypeToString(ResourceType type)
  {
    // A linear scan over the seven entries, which is cheap at this size and keeps a single source
    // for the names.
    for (const auto& [value, name] : ResourceTypeNames)
      if (value == type)
        return name;
    return "Unknown";
  }

  std::optional<ResourceType> ResourceTypeFromString(const std::string& text)
  {
    for (const auto& [value, name] : ResourceTypeNames)
      if (text == name)
        return value;
    // The comparison is exact, so a text that differs only in case or has spaces around it ends
    // here too.
    return std::nullopt;
  }
}
