// The player's settings as kept in memory; stored in "config.ini".
#pragma once

#include <SDL3/SDL_video.h>

#include <string>

namespace Vellmarch
{
  struct GameSettings
  {
    std::string languageID;
    float musicVolume = 0.0f;
    float sfxVolume = 0.0f;
    bool sfxEnabled = false;
    bool musicEnabled = false;
    // Chosen in the video settings menu; never stored in the file.
    SDL_DisplayMode fullscreenMode{};
    int width = 0;
    int height = 0;
    int refreshRate = 0;
    int fov = 0;
    bool windowedMode = false;
    bool vSync = false;
    bool showFPS = false;
    // Gameplay: the HUD warns when a push leaves a block that can never reach a goal.
    bool deadBlockWarning = true;
  };
}
