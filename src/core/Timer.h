// The loop's clock bookkeeping and the frame-rate figure the HUD shows.
#pragma once

#include <cstdint>

namespace Vellmarch
{
  struct Timer
  {
    // Counter value read on the previous loop pass (0 before the first).
    std::uint64_t lastCounter = 0;
    // Ticks accumulated by the loop.
    std::uint64_t elapsed = 0;
  };

  struct FPSCounter
  {
    // Whole second at which the last figure was taken.
    std::uint64_t lastSecond = 0;
    // Whole second of the latest rendered frame.
    std::uint64_t currentSecond = 0;
    std::uint32_t frames = 0;
    // Frames counted in the last completed second.
    std::uint32_t fps = 0;
  };
}
