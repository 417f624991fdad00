// Loading a sound effect.
#include "resources/SoundHandle.h"

#include "framework/AudioMixer.h"

#include <stdexcept>

namespace Vellmarch
{
  void SoundHandle::Load(const std::string& path)
  {
    // The chunk held before is dropped even when this load fails and throws below.
    mChunk = AudioChunk::Load(path);
    if (!mChunk)
      throw std::runtime_error("Could not load sound called \"" + path + "\"!");
  }
}
