// Reading, updating and writing each map's best moves and pushes.
#include "world/records/MapBests.h"

#include "kelJSON/kelJSONStream.h"
#include "text/Utils.h"
#include "world/records/SaveGameFiles.h"
#include "world/records/StoredCount.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <system_error>

namespace Vellmarch
{
  namespace
  {
    using kelJSON::kelJSONArray;
    using kelJSON::kelJSONData;
    using kelJSON::kelJSONDataType;
    namespace Index = kelJSON::kelJSONValueIndex;

    std::shared_ptr<kelJSONData> Text(const std::string& text)
    {
      return std::make_shared<kelJSONData>(kelJSONDataType::String, std::in_place_index<Index::Text>, text);
    }

    std::shared_ptr<kelJSONData> Count(std::uint32_t count)
    {
      return std::make_shared<kelJSONData>(kelJSONDataType::LongLong, std::in_place_index<Index::LongLong>,
                                           static_cast<std::int64_t>(count));
    }

    std::optional<std::uint32_t> CountOf(const kelJSONArray& list, std::size_t index)
    {
      if (index >= list.size())
        return std::nullopt;
      return StoredCount(*list[index]);
    }

    bool IsList(const kelJSONData& document, const char* name)
    {
      return document.contains(name) && document[name].mType == kelJSONDataType::Array;
    }

    bool ReadDocument(const std::string& path, kelJSONData& document)
    {
      try
      {
        return kelJSON::kelJSONStream().ParseFile(path, document, kelJSON::kelJSONType::BSON) &&
               document.mType == kelJSONDataType::Object && IsList(document, "Keys") && IsList(document, "Moves") &&
               IsList(document, "Pushes");
      }
      catch (const std::exception&)
      {
        return false;
      }
    }
  }

  std::string MapBests::DefaultPath()
  {
    return Utils::HighscoreFilePath + "/bests.bson";
  }

  MapBests::MapBests(std::string path) : mPath(std::move(path))
  {
  }

  void MapBests::Load()
  {
    mBests.clear();
    std::error_code error;
    if (!std::filesystem::exists(mPath, error))
      return;
    kelJSONData document;
    if (!ReadDocument(mPath, document))
    {
      const std::string kept = mPath + ".corrupt";
      std::filesystem::rename(mPath, kept, error);
      std::cerr << "The map bests in " << mPath << " could not be read; "
                << (error ? "they are ignored" : "the file was kept as " + kept) << ".\n";
      return;
    }
    const auto& keys = std::get<Index::Array>(document["Keys"].mValue);
    const auto& moves = std::get<Index::Array>(document["Moves"].mValue);
    const auto& pushes = std::get<Index::Array>(document["Pushes"].mValue);
    std::size_t skipped = 0;
    for (std::size_t index = 0; index < std::max({keys.size(), moves.size(), pushes.size()}); ++index)
    {
      const auto fewestMoves = CountOf(moves, index);
      const auto fewestPushes = CountOf(pushes, index);
      if (index >= keys.size() || keys[index]->mType != kelJSONDataType::String || !fewestMoves || !fewestPushes)
      {
        ++skipped;
        continue;
      }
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
    if (found != mBests.end() && found->second.moves <= moves && found->second.pushes <= pushes)
      return false;
    Best& best = mBests[key];
    if (found == mBests.end())
      best = {moves, pushes};
    best.moves = std::min(best.moves, moves);
    best.pushes = std::min(best.pushes, pushes);
    if (!Save())
      std::cerr << "The map bests could not be written to " << mPath << ".\n";
    return true;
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
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(mPath).parent_path();
    if (!folder.empty())
      std::filesystem::create_directories(folder, error);
    // Three lists side by side: the file format keeps no documents inside documents.
    auto keys = std::make_shared<kelJSONData>(kelJSONDataType::Array);
    auto moves = std::make_shared<kelJSONData>(kelJSONDataType::Array);
    auto pushes = std::make_shared<kelJSONData>(kelJSONDataType::Array);
    for (const auto& [key, best] : mBests)
    {
      std::get<Index::Array>(keys->mValue).push_back(Text(key));
      std::get<Index::Array>(moves->mValue).push_back(Count(best.moves));
      std::get<Index::Array>(pushes->mValue).push_back(Count(best.pushes));
    }
    kelJSONData document(kelJSONDataType::Object);
    document.insert("Keys", keys);
    document.insert("Moves", moves);
    document.insert("Pushes", pushes);
    try
    {
      return SaveGameFiles::WriteDocument(mPath, document);
    }
    catch (const std::exception&)
    {
      return false;
    }
  }
}
