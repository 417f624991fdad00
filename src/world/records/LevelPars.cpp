// Reading and writing the pars of the player's levels.
#include "world/records/LevelPars.h"

#include "core/FileLocations.h"
#include "text/Utils.h"
#include "world/records/RecordFile.h"
#include "world/records/StoredCount.h"

#include <algorithm>
#include <iostream>
#include <memory>

namespace Vellmarch
{
  namespace
  {
    using kelJSON::kelJSONArray;
    using kelJSON::kelJSONData;
    using kelJSON::kelJSONDataType;
    namespace Index = kelJSON::kelJSONValueIndex;
  }

  std::string LevelPars::DefaultPath()
  {
    return FileLocations::PlayerPath(Utils::HighscoreFilePath + "/par.bson");
  }

  LevelPars::LevelPars(std::string path) : mPath(std::move(path))
  {
  }

  void LevelPars::Load()
  {
    // The pars are cleared first, so a missing or unreadable file leaves none rather than old
    // ones.
    mPars.clear();
    const std::optional<kelJSONData> document = RecordFile::Read(mPath, "level pars", {"Keys", "Pushes"});
    if (!document)
      return;
    const kelJSONArray& keys = RecordFile::List(*document, "Keys");
    const kelJSONArray& pushes = RecordFile::List(*document, "Pushes");
    std::size_t skipped = 0;
    // The loop runs to the longer list, so entries without a partner are counted as skipped: 3
    // keys with 2 pushes skip index 2.
    for (std::size_t index = 0; index < std::max(keys.size(), pushes.size()); ++index)
    {
      const auto count = index < pushes.size() ? StoredCount(*pushes[index]) : std::nullopt;
      if (index >= keys.size() || keys[index]->mType != kelJSONDataType::String || !count)
      {
        ++skipped;
        continue;
      }
      // A key that appears again overwrites the count read for it earlier.
      mPars[keys[index]->toString()] = *count;
    }
    if (skipped != 0)
      std::cerr << "The level pars in " << mPath << " hold " << skipped << " unusable entries; they are ignored.\n";
  }

  void LevelPars::Record(const std::string& key, std::uint32_t pushes)
  {
    // A key holding a NUL character is neither kept in memory nor written.
    if (key.find('\0') != std::string::npos)
    {
      std::cerr << "A level key with a NUL character cannot be kept in " << mPath << ".\n";
      return;
    }
    mPars[key] = pushes;
    // Every Record writes the whole file; when writing fails the par still stands in memory.
    if (!Save())
      std::cerr << "The level pars could not be written to " << mPath << ".\n";
  }

  std::optional<std::uint32_t> LevelPars::Find(const std::string& key) const
  {
    const auto found = mPars.find(key);
    if (found == mPars.end())
      return std::nullopt;
    return found->second;
  }

  bool LevelPars::Save() const
  {
    auto keys = RecordFile::NewList();
    auto pushes = RecordFile::NewList();
    // Keys and pushes are added in the same order, so the two lists stay parallel by index, as
    // Load reads them.
    for (const auto& [key, count] : mPars)
    {
      RecordFile::Add(*keys, RecordFile::Text(key));
      // Each count is stored as a 64-bit LongLong entry.
      RecordFile::Add(*pushes, std::make_shared<kelJSONData>(kelJSONDataType::LongLong,
                                                             std::in_place_index<Index::LongLong>,
                                                             static_cast<std::int64_t>(count)));
    }
    kelJSONData document(kelJSONDataType::Object);
    document.insert("Keys", keys);
    document.insert("Pushes", pushes);
    return RecordFile::Write(mPath, document);
  }
}
