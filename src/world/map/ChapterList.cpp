// Reading the chapter list.
#include "world/map/ChapterList.h"

#include "resources/ConfigHandle.h"

#include <stdexcept>

namespace Vellmarch
{
  void ChapterList::Init(const ConfigHandle* document)
  {
    if (!document || !document->mData || document->mData->mType != kelJSON::kelJSONDataType::Array)
      throw std::runtime_error("Value is not an array!");
    const kelJSON::kelJSONData& root = *document->mData;
    // Each element's "Chapter" text is parsed with std::stoi and stored as unsigned. A later
    // element with the same number replaces the earlier music, and entries from an earlier Init
    // stay, because the map is never cleared.
    for (std::size_t i = 0; i < root.arraySize(); ++i)
      mMusic[static_cast<std::uint32_t>(std::stoi(root[i]["Chapter"].toString()))] = root[i]["Music"].toString();
  }

  const std::string& ChapterList::MusicOf(std::uint32_t chapter) const
  {
    // The function-local static gives the returned reference a lifetime beyond the call, so
    // callers may keep it.
    static const std::string Default = DefaultMusic;
    const auto found = mMusic.find(chapter);
    return found == mMusic.end() ? Default : found->second;
  }
}
