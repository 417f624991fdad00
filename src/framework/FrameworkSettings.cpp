// The settings defaults, reading "config.ini" and writing it back.
#include "framework/Framework.h"

#include "framework/ActionBindings.h"
#include "framework/IniFileReplacement.h"
#include "kelINI/kelINIStream.h"
#include "text/Utils.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <stdexcept>

namespace Vellmarch
{
  namespace
  {
    // Highest scancode a control may hold; -1 is the lowest allowed value, both when loading and
    // when saving.
    constexpr int HighestKey = 512;
    constexpr int HighestButton = 26;

    bool KeyInRange(int key)
    {
      return key >= -1 && key <= HighestKey;
    }

    bool ButtonInRange(int button)
    {
      return button >= -1 && button <= HighestButton;
    }

    // Puts the default in place when the value is absent, holds another alternative, or is refused
    // by the check; for example, MusicVolume read as 1.5f fails UnitInterval and becomes 0.75f.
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

    // Both ends are included, so 0.0 (silent) and 1.0 (full) are accepted.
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

    // Inclusive bounds: 60 and 120 are accepted, and 59 or 121 fall back to the default.
    bool FieldOfViewRange(const int& fov)
    {
      return fov >= 60 && fov <= 120;
    }

    [[noreturn]] void UnknownSetting(const std::string& name)
    {
      throw std::runtime_error("Unrecognized game setting name: " + name);
    }

    const char* BoolText(bool value)
    {
      return value ? "true" : "false";
    }

    struct SwitchWord
    {
      const char* word;
      bool on;
    };
    // Compared after lowercasing, so "YES", "Off" and "True" are all recognised.
    constexpr std::array<SwitchWord, 8> SwitchWords{{{"true", true},
                                                     {"false", false},
                                                     {"yes", true},
                                                     {"no", false},
                                                     {"on", true},
                                                     {"off", false},
                                                     {"1", true},
                                                     {"0", false}}};

    std::string LowerCase(std::string text)
    {
      // Each char is passed through unsigned char, because std::tolower is undefined for negative
      // values other than EOF.
      std::transform(text.begin(), text.end(), text.begin(),
                     [](unsigned char letter) { return static_cast<char>(std::tolower(letter)); });
      return text;
    }

    std::string VolumeText(float volume)
    {
      char text[64];
      // "%f" writes six decimals, so 0.75 is stored as "0.750000", which std::stof reads back as
      // the same value.
      std::snprintf(text, sizeof(text), "%f", static_cast<double>(volume));
      return text;
    }

    // Reads the keys of one section that are present, then lets the check give
    // every missing or unacceptable value its default.
    class SectionReader
    {
    public:
      // Keeps a reference to the stream, so the reader must not outlive it; in LoadGameSettings
      // both live in the same try block.
      SectionReader(const kelINI::kelINIStream& ini, const char* section) : mIni(ini), mSection(section) {}

      std::optional<Framework::SettingValue> Float(const char* key) const
      {
        if (!Present(key))
          return std::nullopt;
        // std::stof throws on text that is not a number, and that aborts the whole load instead of
        // falling back to the default; Int behaves the same way through std::stoi.
        return std::stof(Text(key));
      }

      std::optional<Framework::SettingValue> Int(const char* key) const
      {
        if (!Present(key))
          return std::nullopt;
        return std::stoi(Text(key));
      }

      std::optional<Framework::SettingValue> Bool(const char* key) const
      {
        if (!Present(key))
          return std::nullopt;
        // Only the exact lowercase word "true" gives true; "True" or "yes" gives false rather than
        // the default, because the result is always a valid bool.
        return Text(key) == "true";
      }

      // The switches of our own sections read true/false, yes/no, on/off or 1/0 in any
      // case. Other text stays text, which the check replaces with the switch's default.
      std::optional<Framework::SettingValue> Switch(const char* key) const
      {
        if (!Present(key))
          return std::nullopt;
        const std::string text = Text(key);
        const std::string word = LowerCase(text);
        for (const SwitchWord& known : SwitchWords)
          if (word == known.word)
            return known.on;
        // The original text is returned as a string alternative, so DefaultUnless<bool> rejects it
        // and puts the default in its place.
        return text;
      }

      std::optional<Framework::SettingValue> String(const char* key) const
      {
        if (!Present(key))
          return std::nullopt;
        return Text(key);
      }

    private:
      bool Present(const char* key) const { return mIni.HasSection(mSection) && mIni.HasKey(mSection, key); }
      std::string Text(const char* key) const { return mIni.GetValue(mSection, key, ""); }

      const kelINI::kelINIStream& mIni;
      std::string mSection;
    };

    // "Key=<scancode>,Button=<button>"
    void ReadControl(const kelINI::kelINIStream& ini, int id, Utils::PlayerActionMap& playerActions)
    {
      const std::string name = std::to_string(id);
      // "0" serves as the missing marker, so a control whose stored value is literally "0" is also
      // reported as not found.
      const std::string value = ini.GetValue("Controls", name, "0");
      if (value == "0")
        throw std::runtime_error("Control with key \"" + name + "\" not found!");

      // For example, "Key=26,Button=3" splits into "Key=26" and "Button=3", and then into
      // ["Key","26"] and ["Button","3"]; the names before '=' are never compared, only the numbers
      // after them are used.
      const std::vector<std::string> parts = Utils::Split(value, ",");
      std::vector<std::string> keyPart;
      std::vector<std::string> buttonPart;
      // With fewer than two comma parts both vectors stay empty, so the form check below throws.
      if (parts.size() >= 2)
      {
        keyPart = Utils::Split(parts[0], "=");
        buttonPart = Utils::Split(parts[1], "=");
      }
      if (keyPart.size() < 2 || buttonPart.size() < 2)
        throw std::runtime_error("Control with key \"" + name + "\" must have the form Key=<key>,Button=<button>!");

      // std::stoi throws on non-numeric text, and the catch in LoadGameSettings turns that into a
      // load error.
      const int key = std::stoi(keyPart[1]);
      const int button = std::stoi(buttonPart[1]);
      if (key < -1)
        throw std::runtime_error("Key attribute of control cannot be smaller than -1!");
      if (key > HighestKey)
        throw std::runtime_error("Key attribute of control cannot be greater than " + std::to_string(HighestKey) +
                                 "!");
      if (button < -1)
        throw std::runtime_error("Button attribute of control cannot be smaller than -1!");
      if (button > HighestButton)
        throw std::runtime_error("Button attribute of control cannot be greater than " +
                                 std::to_string(HighestButton) + "!");

      // The ids 1 to 7 map onto the types 0 to 6; at() throws if the map has no entry for that
      // type.
      Utils::PlayerAction& action = playerActions.at(static_cast<Utils::PlayerActionType>(id - 1));
      action.key = key;
      action.button = button;
    }

    // Always the seven controls "1" to "7", named by their place in the map rather
    // than by `type`, with values the loader accepts: anything else would stop
    // every later start. Outside its range a key or button matches no press, as -1.
    void WriteControls(kelINI::kelINIStream& ini, const Utils::PlayerActionMap& playerActions)
    {
      for (int number = 0; number < Utils::NumberOfPlayerActions; ++number)
      {
        const auto type = static_cast<Utils::PlayerActionType>(number);
        const auto found = playerActions.find(type);
        // An action missing from the map is saved with its built-in binding, so all seven entries
        // are always written.
        const Utils::PlayerAction action =
          found != playerActions.end() ? found->second : Utils::BuiltInActionBinding(type);
        // An out-of-range key or button is written as -1, so ReadControl's range checks never
        // reject a saved file.
        const int key = KeyInRange(action.key) ? action.key : -1;
        const int button = ButtonInRange(action.button) ? action.button : -1;
        ini.SetValue("Controls", std::to_string(number + 1),
                     "Key=" + std::to_string(key) + ",Button=" + std::to_string(button), false);
      }
    }
  }

  // The three Default*GameSettingValues methods sort setting names by check; an unknown name
  // throws, so each new setting needs a branch in one of them.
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
    if (name == "WindowedMode" || name == "ShowFPS" || name == "VSync" || name == "MenuBackdrop" ||
        name == "HoldToWalk" || name == "RememberPress" || name == "DeadBlockWarning")
      DefaultUnless<bool>(defaultValue, value, AnyBool);
    else
      UnknownSetting(name);
  }

  void Framework::LoadGameSettings(Utils::PlayerActionMap& playerActions)
  {
    // A fresh GameSettings replaces the old one; fullscreenMode is not read from the file, so
    // every load resets it to its zero value.
    mGameSettings = std::make_unique<GameSettings>();
    GameSettings& settings = *mGameSettings;
    try
    {
      kelINI::kelINIStream ini;
      // A false result means the file could not be read, and then every value falls back to its
      // default; exceptions from the parser reach the catch below.
      const bool fileRead = ini.ParseFile(mSettingsFile.string());

      // Without a file every value is checked from absent, which gives the defaults.
      const kelINI::kelINIStream empty;
      // The empty stream keeps the readers' references valid while every Present check fails.
      const SectionReader audio(fileRead ? ini : empty, "Audio");
      const SectionReader video(fileRead ? ini : empty, "Video");
      // A file from before the gameplay settings has no such section: the defaults hold.
      const SectionReader gameplay(fileRead ? ini : empty, "Gameplay");

      // The value is taken by copy so the check can rewrite it; because each default has the
      // checked type, the std::get calls that follow find that alternative.
      auto checkAudio = [this](const char* name, SettingValue defaultValue, std::optional<SettingValue> value) {
        DefaultAudioGameSettingValues(name, defaultValue, value);
        return *value;
      };
      auto checkVideo = [this](const char* name, SettingValue defaultValue, std::optional<SettingValue> value) {
        DefaultVideoGameSettingValues(name, defaultValue, value);
        return std::get<int>(*value);
      };
      // The default is false unless one is given; the bool converts to a SettingValue for the
      // check.
      auto checkVarious = [this](const char* name, std::optional<SettingValue> value, bool defaultValue = false) {
        DefaultVariousGameSettingValues(name, defaultValue, value);
        return std::get<bool>(*value);
      };

      settings.sfxVolume = std::get<float>(checkAudio("SFXVolume", 1.0f, audio.Float("SFXVolume")));
      settings.musicVolume = std::get<float>(checkAudio("MusicVolume", 0.75f, audio.Float("MusicVolume")));
      settings.musicEnabled = std::get<bool>(checkAudio("MusicEnabled", true, audio.Bool("MusicEnabled")));
      settings.sfxEnabled = std::get<bool>(checkAudio("SFXEnabled", true, audio.Bool("SFXEnabled")));
      settings.languageID =
        std::get<std::string>(checkAudio("LanguageID", std::string("english"), audio.String("LanguageID")));

      // Controls are read only from a file; without one, the map keeps whatever bindings it
      // already holds.
      if (fileRead)
      {
        const unsigned entries = ini.GetNumberOfKeys("Controls");
        // Exactly seven keys are required; a missing or extra key aborts the load.
        if (entries != Utils::NumberOfPlayerActions)
          throw std::runtime_error("Controls array can only contain " +
                                   std::to_string(Utils::NumberOfPlayerActions) + " entries!");
        for (int id = 1; id <= Utils::NumberOfPlayerActions; ++id)
          ReadControl(ini, id, playerActions);
      }

      settings.width = checkVideo("Width", 1280, video.Int("Width"));
      settings.height = checkVideo("Height", 768, video.Int("Height"));
      settings.refreshRate = checkVideo("RefreshRate", 60, video.Int("RefreshRate"));
      settings.fov = checkVideo("FOV", 60, video.Int("FOV"));

      // These use Bool, so "yes" or "1" reads as false here, while MenuBackdrop and the gameplay
      // switches use Switch.
      settings.windowedMode = checkVarious("WindowedMode", video.Bool("WindowedMode"));
      settings.vSync = checkVarious("VSync", video.Bool("VSync"));
      settings.showFPS = checkVarious("ShowFPS", video.Bool("ShowFPS"));
      // A default-constructed GameSettings supplies the member initialisers: menuBackdrop and
      // deadBlockWarning true, holdToWalk and rememberPress false.
      const GameSettings defaults;
      // Our own switch: a file from before it reads as on, and any common word is understood.
      settings.menuBackdrop = checkVarious("MenuBackdrop", video.Switch("MenuBackdrop"), defaults.menuBackdrop);

      const std::optional<SettingValue> speed = gameplay.String("StepSpeed");
      // An absent key becomes the empty string, which matches no name, so both a missing and an
      // unknown value give Normal.
      settings.stepSpeed = StepSpeedNamed(speed ? std::get<std::string>(*speed) : "").value_or(StepSpeed::Normal);
      settings.holdToWalk = checkVarious("HoldToWalk", gameplay.Switch("HoldToWalk"), defaults.holdToWalk);
      settings.rememberPress =
        checkVarious("RememberPress", gameplay.Switch("RememberPress"), defaults.rememberPress);
      settings.deadBlockWarning =
        checkVarious("DeadBlockWarning", gameplay.Switch("DeadBlockWarning"), defaults.deadBlockWarning);
      const std::optional<SettingValue> pointed = gameplay.String("PointedWalk");
      settings.pointedWalkSpeed =
        PointedWalkSpeedNamed(pointed ? std::get<std::string>(*pointed) : "").value_or(defaults.pointedWalkSpeed);
      const std::optional<SettingValue> heading = gameplay.String("MapHeading");
      settings.mapHeading =
        MapHeadingNamed(heading ? std::get<std::string>(*heading) : "").value_or(defaults.mapHeading);
    }
    catch (const std::exception& error)
    {
      // Every failure is rethrown with a prefix; mGameSettings has already been replaced and keeps
      // the values set before the failure.
      throw std::runtime_error(std::string("Error while loading game settings: ") + error.what());
    }
  }

  bool Framework::SaveGameSettings(const Utils::PlayerActionMap& playerActions)
  {
    try
    {
      // Dereferenced without a check, so LoadGameSettings must have run first.
      const GameSettings& settings = *mGameSettings;
      kelINI::kelINIStream ini;
      ini.SetValue("Audio", "LanguageID", settings.languageID, false);
      ini.SetValue("Audio", "MusicEnabled", BoolText(settings.musicEnabled), false);
      ini.SetValue("Audio", "SFXEnabled", BoolText(settings.sfxEnabled), false);
      ini.SetValue("Audio", "MusicVolume", VolumeText(settings.musicVolume), false);
      ini.SetValue("Audio", "SFXVolume", VolumeText(settings.sfxVolume), false);

      // Controls are written between Audio and Video, the same order in which LoadGameSettings
      // reads them.
      WriteControls(ini, playerActions);

      ini.SetValue("Video", "Width", std::to_string(settings.width), false);
      ini.SetValue("Video", "Height", std::to_string(settings.height), false);
      ini.SetValue("Video", "RefreshRate", std::to_string(settings.refreshRate), false);
      ini.SetValue("Video", "FOV", std::to_string(settings.fov), false);
      ini.SetValue("Video", "WindowedMode", BoolText(settings.windowedMode), false);
      ini.SetValue("Video", "VSync", BoolText(settings.vSync), false);
      ini.SetValue("Video", "ShowFPS", BoolText(settings.showFPS), false);
      ini.SetValue("Video", "MenuBackdrop", BoolText(settings.menuBackdrop), false);
      ini.SetValue("Gameplay", "StepSpeed", StepSpeedName(settings.stepSpeed), false);
      ini.SetValue("Gameplay", "HoldToWalk", BoolText(settings.holdToWalk), false);
      ini.SetValue("Gameplay", "RememberPress", BoolText(settings.rememberPress), false);
      ini.SetValue("Gameplay", "DeadBlockWarning", BoolText(settings.deadBlockWarning), false);
      ini.SetValue("Gameplay", "PointedWalk", PointedWalkSpeedName(settings.pointedWalkSpeed), false);
      ini.SetValue("Gameplay", "MapHeading", MapHeadingName(settings.mapHeading), false);

      // A false result leaves the old file in place; an exception while building the document is
      // rethrown with a prefix.
      return ReplaceIniFile(ini, mSettingsFile.string());
    }
    catch (const std::exception& error)
    {
      throw std::runtime_error(std::string("Error while saving game settings: ") + error.what());
    }
  }
}
