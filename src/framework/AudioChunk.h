// A sound effect: a WAV file decoded and converted to the device format once,
// ready to be queued on an effect channel as it is.
#pragma once

#include <SDL3/SDL_stdinc.h>

#include <memory>
#include <string>
#include <vector>

namespace Vellmarch
{
  class AudioChunk
  {
  public:
    // Null when the file cannot be read or decoded; SDL's error text says why.
    // Needs no open audio device.
    static std::shared_ptr<AudioChunk> Load(const std::string& path);

    const Uint8* Samples() const { return mSamples.data(); }
    int ByteCount() const { return static_cast<int>(mSamples.size()); }

  private:
    explicit AudioChunk(std::vector<Uint8> samples) : mSamples(std::move(samples)) {}

    std::vector<Uint8> mSamples;
  };
}
