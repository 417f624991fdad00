// Reading the shipped maps' pars.
#include "world/records/ParTable.h"

#include "kelJSON/kelJSONStream.h"
#include "world/records/StoredCount.h"

#include <iostream>

namespace Vellmarch
{
  void ParTable::Load(const std::string& path)
  {
    // Clearing first leaves no par from an earlier Load when this file cannot be read.
    mPars.clear();
    kelJSON::kelJSONData document;
    bool read = false;
    try
    {
      // A parse that throws is treated the same as one that answers false.
      read = kelJSON::kelJSONStream().ParseFile(path, document, kelJSON::kelJSONType::JSON);
    }
    catch (const std::exception&)
    {
    }
    // Only a top-level object is used; an array or a bare number gives no pars at all.
    if (!read || document.mType != kelJSON::kelJSONDataType::Object)
    {
      std::cerr << "The pars in " << path << " could not be read; maps are shown without one.\n";
      return;
    }
    std::size_t skipped = 0;
    for (const auto& [name, value] : std::get<kelJSON::kelJSONValueIndex::Object>(document.mValue))
    {
      // Each value must pass StoredCount, and a name whose value fails it is left out and counted.
      const auto count = StoredCount(*value);
      if (!count)
      {
        ++skipped;
        continue;
      }
      mPars[name] = *count;
    }
    if (skipped != 0)
      std::cerr << "The pars in " << path << " hold " << skipped << " entries that are no push counts.\n";
  }

  std::optional<std::uint32_t> ParTable::Find(const std::string& mapFileName) const
  {
    const auto found = mPars.find(mapFileName);
    if (found == mPars.end())
      return std::nullopt;
    return found->second;
  }
}
