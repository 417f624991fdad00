// The chapters the maps are grouped in, read from the chapter list document: each chapter's
// number and the music that plays through its maps. The map list says which chapter a map
// belongs to; the map tool reads the same document for each chapter's look.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Vellmarch
{
  class ConfigHandle;

  class ChapterList
  {
  public:
    static constexpr const char* ResourceName = "ChapterListConfigFile";
    // Played where the list names no music for a chapter.
    static constexpr const char* DefaultMusic = "ingame.ogg";

    // One chapter per element of the array: "Chapter" (its number) and "Music" (a music
    // resource name). Throws "Value is not an array!", the lookup error of a missing key or
    // the number parse error.
    void Init(const ConfigHandle* document);

    // The music resource of the chapter; the default music for a chapter the list lacks.
    const std::string& MusicOf(std::uint32_t chapter) const;
    std::size_t Size() const { return mMusic.size(); }

  private:
    std::map<std::uint32_t, std::string> mMusic;
  };
}
