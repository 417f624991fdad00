// The player's settings as kept in memory; stored in "config.ini".
#pragma once

#include <SDL3/SDL_video.h>

#include <string>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace Vellmarch
{
  // How long a step or a quarter turn takes: 2/3 s, 1/3 s or 1/6 s.
  enum class StepSpeed : std::uint8_t
  {
    Normal = 0,
    Fast = 1,
    VeryFast = 2
  };

  // The speeds in order, and their names in "config.ini" (also their text ids).
  inline constexpr std::array<StepSpeed, 3> StepSpeeds{StepSpeed::Normal, StepSpeed::Fast, StepSpeed::VeryFast};
  inline constexpr std::array<const char*, 3> StepSpeedNames{"Normal", "Fast", "VeryFast"};

  inline const char* StepSpeedName(StepSpeed speed)
  {
    return StepSpeedNames.at(static_cast<std::size_t>(speed));
  }

  inline std::optional<StepSpeed> StepSpeedNamed(const std::string& name)
  {
    for (std::size_t index = 0; index < StepSpeeds.size(); ++index)
      if (name == StepSpeedNames[index])
        return StepSpeeds[index];
    return std::nullopt;
  }

  // How many times faster than the plain 2/3 s a step runs: 1, 2 or 4.
  inline unsigned StepPace(StepSpeed speed)
  {
    return 1u << static_cast<unsigned>(speed);
  }

  // How a pointed way is walked: at the step speed, fast, or a step each update.
  enum class PointedWalkSpeed : std::uint8_t
  {
    AtStepSpeed = 0,
    Fast = 1,
    AtOnce = 2
  };

  // The choices in order, and their names in "config.ini" (also their text ids).
  inline constexpr std::array<PointedWalkSpeed, 3> PointedWalkSpeeds{PointedWalkSpeed::AtStepSpeed,
                                                                     PointedWalkSpeed::Fast, PointedWalkSpeed::AtOnce};
  inline constexpr std::array<const char*, 3> PointedWalkSpeedNames{"AtStepSpeed", "Fast", "AtOnce"};

  inline const char* PointedWalkSpeedName(PointedWalkSpeed speed)
  {
    return PointedWalkSpeedNames.at(static_cast<std::size_t>(speed));
  }

  inline std::optional<PointedWalkSpeed> PointedWalkSpeedNamed(const std::string& name)
  {
    for (std::size_t index = 0; index < PointedWalkSpeeds.size(); ++index)
      if (name == PointedWalkSpeedNames[index])
        return PointedWalkSpeeds[index];
    return std::nullopt;
  }

  // The pace of a pointed walk: the step speed's own; fast, a step in 1/12 s or quicker;
  // at once so fast that a step is over in one update.
  inline unsigned PointedWalkPace(PointedWalkSpeed speed, StepSpeed stepSpeed)
  {
    switch (speed)
    {
    case PointedWalkSpeed::AtStepSpeed:
      break;
    case PointedWalkSpeed::Fast:
      return std::max(8u, StepPace(stepSpeed));
    case PointedWalkSpeed::AtOnce:
      return 1024u;
    }
    return StepPace(stepSpeed);
  }

  // Which way the minimap and the plan view keep upwards: north, or the player's facing.
  enum class MapHeading : std::uint8_t
  {
    NorthUp = 0,
    HeadingUp = 1
  };

  // The choices in order, and their names in "config.ini" (also their text ids).
  inline constexpr std::array<MapHeading, 2> MapHeadings{MapHeading::NorthUp, MapHeading::HeadingUp};
  inline constexpr std::array<const char*, 2> MapHeadingNames{"NorthUp", "HeadingUp"};

  inline const char* MapHeadingName(MapHeading heading)
  {
    return MapHeadingNames.at(static_cast<std::size_t>(heading));
  }

  inline std::optional<MapHeading> MapHeadingNamed(const std::string& name)
  {
    for (std::size_t index = 0; index < MapHeadings.size(); ++index)
      if (name == MapHeadingNames[index])
        return MapHeadings[index];
    return std::nullopt;
  }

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
    // The main menu shows a slow walk through a dungeon behind it; off, it stands on black.
    bool menuBackdrop = true;
    // The feel of walking, chosen in the gameplay settings; the defaults are the plain rules.
    StepSpeed stepSpeed = StepSpeed::Normal;
    // Holding a movement key or button keeps stepping.
    bool holdToWalk = false;
    // A movement press during a step or turn is carried out when it ends.
    bool rememberPress = false;
    // Gameplay: the HUD warns when a push leaves a block that can never reach a goal.
    bool deadBlockWarning = true;
    PointedWalkSpeed pointedWalkSpeed = PointedWalkSpeed::AtStepSpeed;
    MapHeading mapHeading = MapHeading::NorthUp;
  };
}
