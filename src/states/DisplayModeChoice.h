// Which full-screen modes and refresh rates the video menu offers, chosen from the modes a
// display reports: only the common rates, and only modes of at least 1280 x 768.
#pragma once

#include <SDL3/SDL_video.h>

#include <functional>
#include <optional>
#include <vector>

namespace Vellmarch
{
  // What the display of a window reports.
  struct DisplayModes
  {
    // Empty when the display reports none or cannot be asked.
    std::vector<SDL_DisplayMode> fullscreen;
    std::optional<SDL_DisplayMode> current;
  };

  using DisplayModeQuery = std::function<DisplayModes(SDL_Window* window)>;

  // The modes of the display the window is on, as SDL reports them.
  DisplayModes QueryDisplayModes(SDL_Window* window);

  struct DisplayModeChoice
  {
    // The modes at the chosen rate, by ascending width.
    std::vector<SDL_DisplayMode> displayModes;
    // The distinct common rates of all modes, ascending.
    std::vector<int> refreshRates;
    // The rate asked for, or the fallback when no mode runs at it.
    int refreshRate = 0;
  };

  // The rates the menu offers.
  bool IsOfferedRefreshRate(float refreshRate);

  // The current mode's rate when it is one the menu offers, else 60.
  int FallbackRefreshRate(const std::optional<SDL_DisplayMode>& currentMode);

  // No modes at all (the display reports none) gives empty lists and the fallback rate.
  DisplayModeChoice ChooseDisplayModes(const std::vector<SDL_DisplayMode>& modes, int refreshRate,
                                       int fallbackRefreshRate);
}
