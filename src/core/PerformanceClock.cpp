// The loop's time source: SDL's counter, or a scripted one in tests.
#include "core/PerformanceClock.h"

#include <SDL3/SDL_timer.h>

namespace Vellmarch
{
  PerformanceClock PerformanceClock::FromSDL()
  {
    return {[] { return static_cast<std::uint64_t>(SDL_GetPerformanceCounter()); },
            [] { return static_cast<std::uint64_t>(SDL_GetPerformanceFrequency()); }};
  }
}
