// The custom level played last, so that the picker opens on it: its identity key and the
// name of the file it was chosen from, kept as "high/last_level.bson" (the lists "Keys" and
// "Files", one entry each) beside the bests.
#pragma once

#include <optional>
#include <string>

namespace Vellmarch
{
  struct LastPlayedLevel
  {
    std::string key;
    std::string fileName;

    static std::string DefaultPath();

    // None when the file is missing; a damaged file is set aside as the records files are.
    static std::optional<LastPlayedLevel> Load(const std::string& path = DefaultPath());
    // Written atomically; false on failure, which the picker can do without.
    bool Save(const std::string& path = DefaultPath()) const;
  };
}
