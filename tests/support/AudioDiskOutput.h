// Sends the audio device through SDL's disk driver into a temporary file and
// reads back what the mixer played, so tests can listen to the output.
#pragma once

#include "support/TempDirectory.h"

#include <SDL3/SDL_stdinc.h>

#include <cstddef>
#include <string>
#include <vector>

namespace Vellmarch::Test
{
  // Stereo 16-bit frames at 44100 Hz, as the device is opened.
  inline constexpr std::size_t OutputRate = 44100;

  constexpr std::size_t Frames(double seconds)
  {
    return static_cast<std::size_t>(seconds * OutputRate);
  }

  class AudioDiskOutput
  {
  public:
    // Chooses the disk driver before the device opens, running about ten times
    // faster than real time (the driver waits timescale x real time per buffer).
    AudioDiskOutput();
    ~AudioDiskOutput();

    AudioDiskOutput(const AudioDiskOutput&) = delete;
    AudioDiskOutput& operator=(const AudioDiskOutput&) = delete;

    // Frames written so far; what is mixed after a call starts at most a few
    // device buffers later (see Latency).
    std::size_t FrameCount() const;
    // Waits for the audio thread to write that many frames; false after a
    // generous deadline, so a stalled device fails the test instead of hanging.
    bool WaitForFrames(std::size_t frameCount) const;
    // Interleaved left/right samples of the frames [first, first + count).
    std::vector<Sint16> Read(std::size_t first, std::size_t count) const;

    // The most audio that can lie between a mixer call and its first effect in
    // the file: device buffers plus the file's write buffer.
    static constexpr std::size_t Latency = 4096;

  private:
    TempDirectory mDirectory;
    std::string mPath;
  };

  // Root mean square of interleaved samples.
  double Rms(const std::vector<Sint16>& samples);
}
