// A music piece named in the resource list, streamed by the framework's music player.
#pragma once

#include <memory>
#include <string>

namespace Vellmarch
{
  class AudioMusic;

  class MusicHandle
  {
  public:
    // Throws "Could not load music called ..." with SDL's reason if the file cannot be opened.
    void Load(const std::string& path);

    std::shared_ptr<AudioMusic> mMusic;
  };
}
