// Shared by the world tests: the fixture tile definitions and a builder for map documents
// that differ from a valid one in a member or two.
#pragma once

#include "world/map/MapHandler.h"

#include <map>
#include <string>
#include <vector>

namespace Vellmarch::Test
{
  inline std::string WorldFixture(const std::string& relativePath)
  {
    return std::string(VELLMARCH_TEST_DATA_DIR) + "/world/" + relativePath;
  }

  // The folder whose "defs/" holds the fixture definitions and stack source files.
  inline std::string FixtureBasePath()
  {
    return WorldFixture("data/base/");
  }

  inline std::vector<std::string> FixtureLayerFiles()
  {
    std::vector<std::string> files;
    for (const char* name : {"floor.json", "walls.json", "objects.json", "ceiling.json"})
      files.push_back(WorldFixture(std::string("data/base/defs/") + name));
    return files;
  }

  inline void InitFixtureDefinitions(MapHandler& handler)
  {
    handler.Init(FixtureLayerFiles(), FixtureBasePath());
  }

  // A valid 4 x 3 map with empty layers; members are replaced or removed by key, each given
  // as JSON text.
  class MapText
  {
  public:
    MapText()
      : mMembers{{"ID", "\"VLMMAP\""},  {"VLMEdVersion", "\"1.0\""}, {"MapVersion", "\"1.0\""},
                 {"MapDefinition", "\"base\""}, {"Name", "\"Test map\""}, {"Author", "\"tests\""},
                 {"Width", "4"},         {"Height", "3"},          {"Floor", "[]"},
                 {"Walls", "[]"},        {"Objects", "[]"},        {"Ceiling", "[]"}}
    {
    }

    MapText& Set(const std::string& key, const std::string& json)
    {
      mMembers[key] = json;
      return *this;
    }

    MapText& Remove(const std::string& key)
    {
      mMembers.erase(key);
      return *this;
    }

    std::string Text() const
    {
      std::string text = "{";
      for (const auto& [key, json] : mMembers)
        text += (text.size() > 1 ? ", \"" : "\"") + key + "\": " + json;
      return text + "}";
    }

  private:
    std::map<std::string, std::string> mMembers;
  };
}
