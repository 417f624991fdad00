// The game's one platform object: SDL, the window and its OpenGL context, the
// player's settings, the gamepads and the audio device.
#pragma once

#include "framework/GameSettings.h"
#include "framework/PlayerAction.h"

#include <SDL3/SDL_gamepad.h>
#include <SDL3/SDL_surface.h>
#include <SDL3/SDL_video.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Vellmarch
{
  class AudioMixer;
  class AudioChunk;
  class AudioMusic;

  class Framework
  {
  public:
    struct SDLWindowDeleter
    {
      void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    };
    struct SDLSurfaceDeleter
    {
      void operator()(SDL_Surface* surface) const { SDL_DestroySurface(surface); }
    };
    struct SDLGameControllerDeleter
    {
      void operator()(SDL_Gamepad* gamepad) const { SDL_CloseGamepad(gamepad); }
    };

    // A setting value as the validation checks see it.
    using SettingValue = std::variant<bool, float, int, std::string>;

    // The settings file the game reads and writes; the name alone is the working directory's.
    static constexpr const char* SettingsFileName = "config.ini";

    explicit Framework(std::filesystem::path settingsFile = SettingsFileName);
    ~Framework();

    Framework(const Framework&) = delete;
    Framework& operator=(const Framework&) = delete;

    // Brings up SDL, the window and the OpenGL context. Throws on failure.
    bool Init(Utils::PlayerActionMap& playerActions);
    void ClearWindow(float red, float green, float blue, float alpha);
    // Presents the frame.
    void Render();
    // Returns whether vertical sync was switched on (false when it was not asked for).
    bool ApplyVideoChanges(bool vSync, bool windowed, int fieldOfView, int width, int height, int refreshRate,
                           SDL_DisplayMode fullscreenMode);
    void CleanUp();

    // Settings file.
    void LoadGameSettings(Utils::PlayerActionMap& playerActions);
    bool SaveGameSettings(const Utils::PlayerActionMap& playerActions);
    void DefaultAudioGameSettingValues(const std::string& name, const SettingValue& defaultValue,
                                       std::optional<SettingValue>& value);
    void DefaultVideoGameSettingValues(const std::string& name, const SettingValue& defaultValue,
                                       std::optional<SettingValue>& value);
    void DefaultVariousGameSettingValues(const std::string& name, const SettingValue& defaultValue,
                                         std::optional<SettingValue>& value);

    // Gamepads.
    void AddGameControllers();
    void AddGameController(unsigned joystickID);
    void RemoveGameController(unsigned joystickID);
    int FindGameController(unsigned joystickID);

    // Audio.
    bool InitAudioSubSystem();
    void PlaySound(AudioChunk* chunk);
    void PlayMusic(AudioMusic* music, bool fadeIn);
    void StopSounds();
    void StopMusic(bool fadeOut);
    bool PauseMusic();
    bool ResumeMusic();
    // The mixer behind the audio operations, or null while audio is closed.
    AudioMixer* GetMixer() const { return mMixer.get(); }

    SDL_GLContext mGLContext = nullptr;
    std::unique_ptr<SDL_Surface, SDLSurfaceDeleter> mWindowIcon;
    std::unique_ptr<SDL_Window, SDLWindowDeleter> mWindow;
    std::unique_ptr<GameSettings> mGameSettings;
    int mWindowWidth = -1;
    int mWindowHeight = -1;
    bool mAudioInitialized = false;
    int mFieldOfView = 0;
    bool mMusicOn = false;
    bool mSFXOn = false;
    std::vector<std::unique_ptr<SDL_Gamepad, SDLGameControllerDeleter>> mGameControllers;
    bool mHasGameControllers = false;

  private:
    void ReadDrawableSize();
    void ApplySwapInterval(bool vSync);

    // The pixels behind mWindowIcon, which the surface does not copy.
    unsigned char* mWindowIconPixels = nullptr;
    std::filesystem::path mSettingsFile;
    std::shared_ptr<AudioMixer> mMixer;
    bool mSDLInitialized = false;
    bool mGLLibraryLoaded = false;
  };
}
