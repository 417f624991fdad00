// Non-owning pointers to the game's services, shared by every state.
#pragma once

namespace Vellmarch
{
  class Framework;
  class ResourceManager;
  class MapManager;
  class FontManager;
  class LocalizationManager;
  class ScreenHelper;
  class HUD;
  struct FPSCounter;

  struct StateContext
  {
    Framework* framework = nullptr;
    ResourceManager* resourceManager = nullptr;
    // Owned by the play state; stale once it is gone.
    MapManager* mapManager = nullptr;
    FontManager* fontManager = nullptr;
    LocalizationManager* localizationManager = nullptr;
    ScreenHelper* screenHelper = nullptr;
    // Owned by the play state; stale once it is gone.
    HUD* hud = nullptr;
    FPSCounter* fpsCounter = nullptr;
  };
}
