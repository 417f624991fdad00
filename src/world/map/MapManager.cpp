// Reading the map list.
#include "world/map/MapManager.h"

#include "resources/ConfigHandle.h"

#include <algorithm>
#include <stdexcept>

namespace Vellmarch
{
  unsigned MapManager::Init(ConfigHandle* mapList)
  {
    // A list file that could not be read holds no document, which is no array either.
    if (!mapList || !mapList->mData)
      throw std::runtime_error("Value is not an array!");
    const kelJSON::kelJSONData& root = *mapList->mData;
    const std::size_t count = root.arraySize();
    for (std::size_t i = 0; i < count; ++i)
    {
      const kelJSON::kelJSONData& element = root[i];
      auto entry = std::make_shared<MapEntry>();
      // std::stoi throws on non-numeric text. A negative number wraps around when it is cast to an
      // unsigned type.
      entry->id = static_cast<std::uint32_t>(std::stoi(element["ID"].toString()));
      entry->filePath = element["FilePath"].toString();
      entry->fileName = element["FileName"].toString();
      entry->sourceFilePath = element["SourceFilePath"].toString();
      if (element.contains("Chapter"))
        entry->chapter = static_cast<std::uint32_t>(std::stoi(element["Chapter"].toString()));
      mMapEntries.push_back(std::move(entry));
    }
    return static_cast<unsigned>(count);
  }

  MapEntry* MapManager::GetMapEntry(std::uint32_t id) const
  {
    // A linear search, so duplicate numbers resolve to the first entry.
    const auto found = std::find_if(mMapEntries.begin(), mMapEntries.end(),
                                    [id](const auto& entry) { return entry->id == id; });
    return found == mMapEntries.end() ? nullptr : found->get();
  }

  bool MapManager::EntersNewChapter(std::uint32_t id) const
  {
    const MapEntry* entry = GetMapEntry(id);
    // The previous map is found by number minus one, so a gap in the numbering makes this false.
    const MapEntry* before = id > 0 ? GetMapEntry(id - 1) : nullptr;
    return entry && before && before->chapter != entry->chapter;
  }

  std::uint32_t MapManager::GetHigestMapID() const
  {
    std::uint32_t highest = 0;
    for (const auto& entry : mMapEntries)
      highest = std::max(highest, entry->id);
    return highest;
  }
}
