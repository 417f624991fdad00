// Loading a music piece.
#include "resources/MusicHandle.h"

#include "framework/AudioMixer.h"

#include <SDL3/SDL_error.h>

#include <stdexcept>

namespace Vellmarch
{
  void MusicHandle::Load(const std::string& path)
  {
    mMusic = AudioMusic::Load(path);
    // A null handle turns into an exception naming the path, followed by SDL's last error text.
    if (!mMusic)
      throw std::runtime_error("Could not load music called \"" + path + "\"! " + SDL_GetError());
  }
}
