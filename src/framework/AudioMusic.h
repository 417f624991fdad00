// A piece of music: an Ogg Vorbis file kept in memory with its own decoder,
// which the music stream pulls samples from while it plays.
#pragma once

#include <SDL3/SDL_audio.h>

#include <memory>
#include <string>
#include <vector>

struct stb_vorbis;

namespace Vellmarch
{
  class AudioMusic : public std::enable_shared_from_this<AudioMusic>
  {
  public:
    static constexpr int MaxChannels = 8;

    // Null when the file cannot be read or does not decode as Ogg Vorbis;
    // SDL's error text says why. Needs no open audio device.
    static std::shared_ptr<AudioMusic> Load(const std::string& path);

    ~AudioMusic();
    AudioMusic(const AudioMusic&) = delete;
    AudioMusic& operator=(const AudioMusic&) = delete;

    // Signed 16-bit samples with the file's channel count and rate.
    const SDL_AudioSpec& Spec() const { return mSpec; }

    // Decodes up to frameCount interleaved frames; returns how many, 0 at the
    // end of the stream. Works in memory reserved at load, so it is safe on the
    // audio thread.
    int Decode(Sint16* samples, int frameCount);
    void Rewind();

  private:
    AudioMusic() = default;

    std::vector<unsigned char> mFileBytes;
    // Every byte the decoder ever uses, so decoding never reaches the heap.
    std::vector<char> mDecoderMemory;
    stb_vorbis* mDecoder = nullptr;
    SDL_AudioSpec mSpec{};
  };
}
