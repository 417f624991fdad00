/*
 * Sends SDL's audio into a raw file and reads it back for tests. The constructor sets four hints
 * at override priority: the disk driver, a file path inside the temporary folder, a timescale of
 * 0.1 and 512 sample frames. The destructor resets those same hints. FrameCount turns the file's
 * current size into a frame count. WaitForFrames polls that count, and Read seeks straight to byte
 * offsets that are computed from the frame numbers.
 */
#include "support/AudioDiskOutput.h"

#include <SDL3/SDL_hints.h>
#include <SDL3/SDL_timer.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace Vellmarch::Test
{
  namespace
  {
    // Two channels of 16-bit samples, so an 8192-byte file holds 2048 frames.
    constexpr std::size_t BytesPerFrame = 4;
    constexpr Uint64 DeadlineMilliseconds = 20000;
    // Must list exactly the hints the constructor sets, so that the destructor resets each of
    // them.
    const char* const OverriddenHints[] = {SDL_HINT_AUDIO_DRIVER, SDL_HINT_AUDIO_DISK_OUTPUT_FILE,
                                           SDL_HINT_AUDIO_DISK_TIMESCALE, SDL_HINT_AUDIO_DEVICE_SAMPLE_FRAMES};
  }

  // mPath uses mDirectory, which works because mDirectory is declared first and so is built first.
  AudioDiskOutput::AudioDiskOutput() : mPath((mDirectory.Path() / "output.raw").string())
  {
    SDL_SetHintWithPriority(SDL_HINT_AUDIO_DRIVER, "disk", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIO_DISK_OUTPUT_FILE, mPath.c_str(), SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIO_DISK_TIMESCALE, "0.1", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIO_DEVICE_SAMPLE_FRAMES, "512", SDL_HINT_OVERRIDE);
  }

  AudioDiskOutput::~AudioDiskOutput()
  {
    for (const char* hint : OverriddenHints)
      SDL_ResetHint(hint);
  }

  std::size_t AudioDiskOutput::FrameCount() const
  {
    std::error_code error;
    // The error_code overload turns a file that does not exist yet into 0 instead of an exception.
    const auto size = std::filesystem::file_size(mPath, error);
    return error ? 0 : static_cast<std::size_t>(size) / BytesPerFrame;
  }

  bool AudioDiskOutput::WaitForFrames(std::size_t frameCount) const
  {
    const Uint64 deadline = SDL_GetTicks() + DeadlineMilliseconds;
    while (FrameCount() < frameCount)
    {
      if (SDL_GetTicks() > deadline)
        return false;
      // Sleeps one millisecond between polls instead of spinning while the audio thread writes.
      SDL_Delay(1);
    }
    return true;
  }

  std::vector<Sint16> AudioDiskOutput::Read(std::size_t first, std::size_t count) const
  {
    // Two samples per frame.
    std::vector<Sint16> samples(count * 2);
    std::ifstream in(mPath, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(first * BytesPerFrame));
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(count * BytesPerFrame));
    // A short read keeps only what arrived: asking for 100 frames when 60 remain gives 120
    // samples, and a missing file gives none.
    samples.resize(static_cast<std::size_t>(in.gcount()) / sizeof(Sint16));
    return samples;
  }

  double Rms(const std::vector<Sint16>& samples)
  {
    if (samples.empty())
      return 0.0;
    double sum = 0.0;
    for (const Sint16 sample : samples)
      sum += static_cast<double>(sample) * sample;
    // For the samples {3, -4} the sum is 25, the mean is 12.5 and the result is about 3.54.
    return std::sqrt(sum / static_cast<double>(samples.size()));
  }
}
