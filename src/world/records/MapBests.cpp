// Reading, updating and writing each map's best moves and pushes.
#include "world/records/MapBests.h"

#include "core/FileLocations.h"
#include "text/Utils.h"
#include "world/records/RecordFile.h"
#include "world/records/StoredCount.h"

#include <algorithm>
#include <iostream>
#include <limits>
#include <memory>

namespace Vellmarch
{
  namespace
  {
    using kelJSON::kelJSONArray;
    using kelJSON::kelJSONData;
    using kelJSON::kelJSONDataType;
    namespace Index = kelJSON::kelJSONValueIndex;

    // Counts are stored as signed 64-bit numbers, so every 32-bit count, up to 4294967295, fits
    // without a change of sign.
    std::shared_ptr<kelJSONData> Count(std::uint32_t count)
    {
      return std::make_shared<kelJSONData>(kelJSONDataType::LongLong, std::in_place_index<Index::LongLong>,
                                           static_cast<std::int64_t>(count));
    }

    // An index past the list's end gives none, so the extra entries of lists of unequal length
    // become skipped entries instead of being read out of range.
    std::optional<std::uint32_t> CountOf(const kelJSONArray& list, std::size_t index)
    {
      if (index >= list.size())
        return std::nullopt;
      return StoredCount(*list[index]);
    }
  }

  std::string MapBests::DefaultPath()
  {
    return FileLocations::PlayerPath(Utils::HighscoreFilePath + "/bests.bson");
  }

  MapBests::MapBests(std::string path) : mPath(std::move(path))
  {
  }

  void MapBests::Load()
  {
    // Clearing first means a missing or damaged file leaves no bests from an earlier Load behind.
    mBests.clear();
    const std::optional<kelJSONData> document = RecordFile::Read(mPath, "map bests", {"Keys", "Moves", "Pushes"});
    if (!document)
      return;
    const kelJSONArray& keys = RecordFile::List(*document, "Keys");
    const kelJSONArray& moves = RecordFile::List(*document, "Moves");
    const kelJSONArray& pushes = RecordFile::List(*document, "Pushes");
    std::size_t skipped = 0;
    // The loop runs to the longest list: with three keys, three move counts and two push counts,
    // index 2 has no push count and is counted as one skipped entry.
    for (std::size_t index = 0; index < std::max({keys.size(), moves.size(), pushes.size()}); ++index)
    {
      const auto fewestMoves = CountOf(moves, index);
      const auto fewestPushes = CountOf(pushes, index);
      if (index >= keys.size() || keys[index]->mType != kelJSONDataType::String || !fewestMoves || !fewestPushes)
      {
        ++skipped;
        continue;
      }
      // A key found twice keeps the counts of its later entry.
      mBests[keys[index]->toString()] = {*fewestMoves, *fewestPushes};
    }
    if (skipped != 0)
      std::cerr << "The map bests in " << mPath << " hold " << skipped << " unusable entries; they are ignored.\n";
  }

  bool MapBests::Record(const std::string& key, std::uint32_t moves, std::uint32_t pushes)
  {
    if (key.find('\0') != std::string::npos)
    {
      std::cerr << "A map key with a NUL character cannot be kept in " << mPath << ".\n";
      return false;
    }
    const auto found = mBests.find(key);
    // Only a completion that is no better in either count returns early without writing: kept {40
    // moves, 12 pushes} and a new {41, 12} change nothing.
    if (found != mBests.end() && found->second.moves <= moves && found->second.pushes <= pushes)
      return false;
    Best& best = mBests[key];
    // A new key starts from the completion itself, while an existing one keeps the smaller of each
    // count, so kept {40, 12} and a new {38, 15} become {38, 12}.
    if (found == mBests.end())
      best = {moves, pushes};
    best.moves = std::min(best.moves, moves);
    best.pushes = std::min(best.pushes, pushes);
    // The improved bests stay in memory, and true is returned even when the write fails.
    if (!Save())
      std::cerr << "The map bests could not be written to " << mPath << ".\n";
    return true;
  }

  void MapBests::CarryOver(const std::string& formerKey, const std::string& key)
  {
    const auto former = mBests.find(formerKey);
    // With equal keys the bests would be erased and put back unchanged, so the call returns
    // without writing.
    if (former == mBests.end() || formerKey == key)
      return;
    const Best carried = former->second;
    mBests.erase(former);
    const auto found = mBests.find(key);
    // Kept {40, 12} under the key and carried {35, 14} give {35, 12}; with nothing under the key,
    // the carried bests are taken as they are.
    Best& best = mBests[key];
    if (found == mBests.end())
      best = carried;
    best.moves = std::min(best.moves, carried.moves);
    best.pushes = std::min(best.pushes, carried.pushes);
    if (!Save())
      std::cerr << "The map bests could not be written to " << mPath << ".\n";
  }

  std::optional<MapBests::Best> MapBests::Find(const std::string& key) const
  {
    const auto found = mBests.find(key);
    if (found == mBests.end())
      return std::nullopt;
    return found->second;
  }

  bool MapBests::Save() const
  {
    // Three lists side by side: the file format keeps no documents inside documents.
    auto keys = RecordFile::NewList();
    auto moves = RecordFile::NewList();
    auto pushes = RecordFile::NewList();
    // The map iterates in key order, so the three lists line up index by index and the file lists
    // the maps sorted by key.
    for (const auto& [key, best] : mBests)
    {
      RecordFile::Add(*keys, RecordFile::Text(key));
      RecordFile::Add(*moves, Count(best.moves));
      RecordFile::Add(*pushes, Count(best.pushes));
    }
    kelJSONData document(kelJSONDataType::Object);
    document.insert("Keys", keys);
    document.insert("Moves", moves);
    document.insert("Pushes", pushes);
    return RecordFile::Write(mPath, document);
  }
}
