// Reads the resource list: the JSON array that names every resource the game loads at start.
#pragma once

#include "resources/ResourceInformation.h"
#include "resources/ResourceType.h"

#include <string>
#include <unordered_map>
#include <utility>

namespace Vellmarch
{
  // Internal name -> (kind, where to load it from). The first entry of a name wins.
  using ResourceList = std::unordered_map<std::string, std::pair<ResourceType, ResourceInformation>>;

  inline constexpr const char* ResourceListFilePath = "data/base/resources.json";

  // An unreadable file gives an empty list (the JSON reader reports it). Any other failure
  // throws "Could not load resource list \"<path>\": " followed by the reason.
  ResourceList ReadResourceList(const std::string& path);
}
