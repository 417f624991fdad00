#include "framework/Framework.h"

#include <stdexcept>

namespace Vellmarch
{
  namespace
  {
    template <typename T>
    void DefaultUnless(const Framework::SettingValue& defaultValue, std::optional<Framework::SettingValue>& value,
                       bool (*accepted)(const T&))
    {
      if (!value || !std::holds_alternative<T>(*value) || !accepted(std::get<T>(*value)))
        value = defaultValue;
    }

    bool AnyBool(const bool&)
    {
      return true;
    }

    bool UnitInterval(const float& volume)
    {
      return volume >= 0.0f && volume <= 1.0f;
    }

    bool NonEmpty(const std::string& text)
    {
      return !text.empty();
    }

    bool Positive(const int& number)
    {
      return number > 0;
    }

    bool FieldOfViewRange(const int& fov)
    {
      return fov >= 60 && fov <= 120;
    }

    void UnknownSetting(const std::string& name)
    {
      throw std::runtime_error("Unrecognized game setting name: " + name);
    }
  }

  void Framework::DefaultAudioGameSettingValues(const std::string& name, const SettingValue& defaultValue,
                                                std::optional<SettingValue>& value)
  {
    if (name == "LanguageID")
      DefaultUnless<std::string>(defaultValue, value, NonEmpty);
    else if (name == "MusicEnabled" || name == "SFXEnabled")
      DefaultUnless<bool>(defaultValue, value, AnyBool);
    else if (name == "MusicVolume" || name == "SFXVolume")
      DefaultUnless<float>(defaultValue, value, UnitInterval);
    else
      UnknownSetting(name);
  }

  void Framework::DefaultVideoGameSettingValues(const std::string& name, const SettingValue& defaultValue,
                                                std::optional<SettingValue>& value)
  {
    if (name == "Width" || name == "Height" || name == "RefreshRate")
      DefaultUnless<int>(defaultValue, value, Positive);
    else if (name == "FOV")
      DefaultUnless<int>(defaultValue, value, FieldOfViewRange);
    else
      UnknownSetting(name);
  }

  void Framework::DefaultVariousGameSettingValues(const std::string& name, const SettingValue& defaultValue,
                                                  std::optional<SettingValue>& value)
  {
    if (name == "WindowedMode" || name == "ShowFPS" || name == "VSync")
      DefaultUnless<bool>(defaultValue, value, AnyBool);
    else
      UnknownSetting(name);
  }

  void Framework::LoadGameSettings(Utils::PlayerActionMap&)
  {
    mGameSettings = std::make_unique<GameSettings>();
    GameSettings& settings = *mGameSettings;
    settings.languageID = "english";
    settings.musicVolume = 0.75f;
    settings.sfxVolume = 1.0f;
    settings.sfxEnabled = true;
    settings.musicEnabled = true;
    settings.width = 1280;
    settings.height = 768;
    settings.refreshRate = 60;
    settings.fov = 60;
    settings.windowedMode = false;
    settings.vSync = false;
    settings.showFPS = false;
  }

  bool Framework::SaveGameSettings(const Utils::PlayerActionMap&)
  {
    return false;
  }
}
