// A sound effect named in the resource list, decoded once and played through the framework.
#pragma once

#include <memory>
#include <string>

namespace Vellmarch
{
  class AudioChunk;

  class SoundHandle
  {
  public:
    // Throws "Could not load sound called ..." if the file cannot be decoded.
    void Load(const std::string& path);

    std::shared_ptr<AudioChunk> mChunk;
  };
}
