// An Ogg Vorbis piece in memory and its decoder.
#include "framework/AudioMusic.h"

#include <SDL3/SDL_error.h>
#include <SDL3/SDL_iostream.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <array>

namespace Vellmarch
{
  namespace
  {
    bool ReadFile(const std::string& path, std::vector<unsigned char>& content)
    {
      size_t size = 0;
      // SDL_LoadFile returns an SDL-allocated buffer, which is copied into the vector and then
      // freed.
      auto* bytes = static_cast<unsigned char*>(SDL_LoadFile(path.c_str(), &size));
      if (!bytes)
        return false;
      content.assign(bytes, bytes + size);
      SDL_free(bytes);
      return true;
    }

    // The decoder cannot say how much memory it needs until it has been opened once.
    bool MeasureDecoder(const std::vector<unsigned char>& fileBytes, stb_vorbis_info& info)
    {
      int error = 0;
      stb_vorbis* probe =
        stb_vorbis_open_memory(fileBytes.data(), static_cast<int>(fileBytes.size()), &error, nullptr);
      if (!probe)
        return SDL_SetError("Not an Ogg Vorbis stream (decoder error %d)", error);
      info = stb_vorbis_get_info(probe);
      stb_vorbis_close(probe);
      return true;
    }
  }

  std::shared_ptr<AudioMusic> AudioMusic::Load(const std::string& path)
  {
    // The object is made first so the file bytes land in its own buffer. The decoder reads that
    // buffer in place for the music's whole life.
    std::shared_ptr<AudioMusic> music(new AudioMusic());
    if (!ReadFile(path, music->mFileBytes))
      return nullptr;

    stb_vorbis_info info{};
    if (!MeasureDecoder(music->mFileBytes, info))
      return nullptr;
    if (info.channels < 1 || info.channels > MaxChannels)
    {
      SDL_SetError("Unsupported channel count %d", info.channels);
      return nullptr;
    }

    // One block holds the setup memory, its temporary part and the decoding scratch, so the
    // decoder opened on it needs no other allocation.
    music->mDecoderMemory.resize(info.setup_memory_required + info.setup_temp_memory_required +
                                 info.temp_memory_required);
    const stb_vorbis_alloc memory{music->mDecoderMemory.data(), static_cast<int>(music->mDecoderMemory.size())};
    int error = 0;
    music->mDecoder = stb_vorbis_open_memory(music->mFileBytes.data(), static_cast<int>(music->mFileBytes.size()),
                                             &error, &memory);
    if (!music->mDecoder)
    {
      SDL_SetError("Could not open the Ogg Vorbis decoder (decoder error %d)", error);
      return nullptr;
    }
    // stb_vorbis yields native-endian signed 16-bit samples at the file's rate; the music stream
    // converts them to the device format.
    music->mSpec = {SDL_AUDIO_S16, info.channels, static_cast<int>(info.sample_rate)};

    // A stream whose first samples do not decode could never be played or looped.
    std::array<Sint16, 256 * MaxChannels> probeSamples{};
    // The probe buffer holds 256 frames of the widest accepted layout, 8 channels.
    if (music->Decode(probeSamples.data(), 256) <= 0)
    {
      SDL_SetError("The Ogg Vorbis stream holds no decodable samples");
      return nullptr;
    }
    // Rewinding makes playback start from the samples the probe consumed.
    music->Rewind();
    return music;
  }

  AudioMusic::~AudioMusic()
  {
    // mDecoder stays null when Load fails before the decoder opens.
    if (mDecoder)
      stb_vorbis_close(mDecoder);
  }

  int AudioMusic::Decode(Sint16* samples, int frameCount)
  {
    // The length passed counts shorts across all channels, so 1024 stereo frames allow 2048. The
    // return value counts frames per channel.
    return stb_vorbis_get_samples_short_interleaved(mDecoder, mSpec.channels, samples,
                                                    frameCount * mSpec.channels);
  }

  void AudioMusic::Rewind()
  {
    stb_vorbis_seek_start(mDecoder);
  }
}
