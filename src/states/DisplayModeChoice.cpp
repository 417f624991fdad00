// The full-screen modes and rates the video menu offers.
#include "states/DisplayModeChoice.h"

#include <SDL3/SDL_stdinc.h>

#include <algorithm>
#include <cmath>

namespace Vellmarch
{
  namespace
  {
    constexpr int DefaultRefreshRate = 60;
    constexpr int MinimumWidth = 1280;
    constexpr int MinimumHeight = 768;
  }

  DisplayModes QueryDisplayModes(SDL_Window* window)
  {
    DisplayModes modes;
    const SDL_DisplayID display = SDL_GetDisplayForWindow(window);
    if (const SDL_DisplayMode* current = SDL_GetCurrentDisplayMode(display))
      modes.current = *current;
    int count = 0;
    SDL_DisplayMode** fullscreen = SDL_GetFullscreenDisplayModes(display, &count);
    if (!fullscreen)
      return modes;
    for (int index = 0; index < count; ++index)
      modes.fullscreen.push_back(*fullscreen[index]);
    SDL_free(fullscreen);
    return modes;
  }

  bool IsOfferedRefreshRate(float refreshRate)
  {
    return refreshRate == 60.0f || refreshRate == 120.0f || refreshRate == 144.0f || refreshRate == 165.0f;
  }

  int FallbackRefreshRate(const std::optional<SDL_DisplayMode>& currentMode)
  {
    if (currentMode && IsOfferedRefreshRate(currentMode->refresh_rate))
      return static_cast<int>(std::lround(currentMode->refresh_rate));
    return DefaultRefreshRate;
  }

  DisplayModeChoice ChooseDisplayModes(const std::vector<SDL_DisplayMode>& modes, int refreshRate,
                                       int fallbackRefreshRate)
  {
    DisplayModeChoice choice;
    choice.refreshRate = fallbackRefreshRate;
    if (modes.empty())
      return choice;

    const auto runsAt = [](const SDL_DisplayMode& mode, int rate) {
      return mode.refresh_rate == static_cast<float>(rate);
    };
    if (std::any_of(modes.begin(), modes.end(), [&](const SDL_DisplayMode& mode) { return runsAt(mode, refreshRate); }))
      choice.refreshRate = refreshRate;

    for (const SDL_DisplayMode& mode : modes)
    {
      if (runsAt(mode, choice.refreshRate) && mode.w >= MinimumWidth && mode.h >= MinimumHeight)
        choice.displayModes.push_back(mode);
      if (IsOfferedRefreshRate(mode.refresh_rate))
        choice.refreshRates.push_back(static_cast<int>(std::lround(mode.refresh_rate)));
    }
    std::stable_sort(choice.displayModes.begin(), choice.displayModes.end(),
                     [](const SDL_DisplayMode& left, const SDL_DisplayMode& right) { return left.w < right.w; });
    std::sort(choice.refreshRates.begin(), choice.refreshRates.end());
    choice.refreshRates.erase(std::unique(choice.refreshRates.begin(), choice.refreshRates.end()),
                              choice.refreshRates.end());
    return choice;
  }
}
