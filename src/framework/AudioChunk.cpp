// Loading a WAV sound effect and converting it to the device format.
#include "framework/AudioChunk.h"

#include "framework/AudioFormat.h"

#include <SDL3/SDL_audio.h>

namespace Vellmarch
{
  // SDL_LoadWAV decodes into an SDL-allocated buffer in the file's own format.
  // SDL_ConvertAudioSamples then allocates a second buffer in DeviceAudioSpec, so PlayChannel can
  // queue the bytes as they are.
  std::shared_ptr<AudioChunk> AudioChunk::Load(const std::string& path)
  {
    SDL_AudioSpec fileSpec{};
    Uint8* fileSamples = nullptr;
    Uint32 fileByteCount = 0;
    if (!SDL_LoadWAV(path.c_str(), &fileSpec, &fileSamples, &fileByteCount))
      return nullptr;

    Uint8* converted = nullptr;
    int convertedByteCount = 0;
    const bool ok = SDL_ConvertAudioSamples(&fileSpec, fileSamples, static_cast<int>(fileByteCount),
                                            &DeviceAudioSpec, &converted, &convertedByteCount);
    // The file buffer is freed whether or not conversion worked; the converted bytes are copied
    // into the vector and that buffer is freed too.
    SDL_free(fileSamples);
    if (!ok)
      return nullptr;

    std::vector<Uint8> samples(converted, converted + convertedByteCount);
    SDL_free(converted);
    return std::shared_ptr<AudioChunk>(new AudioChunk(std::move(samples)));
  }
}
