// The game's services brought up the way the game starts them, in a fresh working folder
// that sees the real data/, so screens can be driven with real events, files and drawing.
#pragma once

#include "core/StateContext.h"
#include "core/StateManager.h"
#include "support/TempDirectory.h"

#include <SDL3/SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Vellmarch
{
  class Framework;
  class FontManager;
  class LocalizationManager;
  class ResourceManager;
  class ScreenHelper;
}

namespace Vellmarch::Test
{
  class GameServices
  {
  public:
    // A window of that size. The factory builds the states; by default the game's own.
    explicit GameServices(int width = 1280, int height = 720, StateManager::StateFactory factory = nullptr);
    ~GameServices();

    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    const std::filesystem::path& Folder() const { return mFolder.Path(); }
    StateContext& Context() { return *mContext; }
    StateManager& Manager() { return *mStateManager; }
    Framework& GetFramework() const { return *mFramework; }

    // Creates the state on an empty stack (as the game does at start-up).
    void Start(StateTypes type);
    void Send(const SDL_Event& event) { mStateManager->HandleEvents(event); }
    // A press: the key goes down and comes up again. A repeat is only the key-down event a
    // held key sends again.
    void KeyDown(SDL_Scancode scancode, bool repeat = false);
    // A press with modifier keys held (Ctrl+V, Shift+W); the key code is what the game
    // reads for letters.
    void KeyDownWith(SDL_Scancode scancode, SDL_Keymod mod, SDL_Keycode key = SDLK_UNKNOWN);
    // The key goes down and stays down until KeyUp.
    void KeyHold(SDL_Scancode scancode);
    void KeyUp(SDL_Scancode scancode);
    // A press of the button: down and up again.
    void ButtonDown(SDL_GamepadButton button);
    void ButtonHold(SDL_GamepadButton button);
    void ButtonUp(SDL_GamepadButton button);
    // The mouse in window pixels; buttons and wheel where the pointer is.
    void MouseMove(float x, float y, bool leftHeld = false);
    void Click(float x, float y);
    void MouseButton(float x, float y, bool down);
    void Wheel(float x, float y, float steps);
    // The text must outlive the call only.
    void TextInput(const char* utf8);
    // Hands every event in SDL's queue to the state manager; answers how many there were.
    int PumpEvents();
    // Fixed updates of the game's step.
    void Update(int count = 1);
    // Draws one frame as the game does, without presenting it.
    void Render();
    std::vector<std::uint8_t> ReadFrame() const;
    // Saves the last frame when VELLMARCH_RENDER_SHOTS names a folder.
    void SaveShotIfAsked(const std::string& name) const;

    static constexpr unsigned long long Step = 33333;

  private:
    TempDirectory mFolder;
    ScopedWorkingDirectory mInFolder;
    std::shared_ptr<Framework> mFramework;
    std::shared_ptr<ResourceManager> mResourceManager;
    std::shared_ptr<FontManager> mFontManager;
    std::shared_ptr<LocalizationManager> mLocalizationManager;
    std::shared_ptr<ScreenHelper> mScreenHelper;
    std::shared_ptr<StateContext> mContext;
    std::shared_ptr<StateManager> mStateManager;
  };

  // A folder holding the real data/ (linked) and a windowed settings file.
  void PrepareGameFolder(const std::filesystem::path& folder, int width, int height);
}
