// Where the loop reads the time from: SDL's high-resolution counter in the game,
// a scripted counter in tests.
#pragma once

#include <cstdint>
#include <functional>

namespace Vellmarch
{
  struct PerformanceClock
  {
    std::function<std::uint64_t()> counter;
    std::function<std::uint64_t()> frequency;

    static PerformanceClock FromSDL();
  };
}
