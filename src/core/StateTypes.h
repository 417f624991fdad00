// The kinds of screen the state manager can build.
#pragma once

#include <cstdint>

namespace Vellmarch
{
  enum class StateTypes : std::uint8_t
  {
    MainMenu = 0,
    NewGame = 1,
    Settings = 2,
    Controls = 3,
    VideoSettings = 4,
    AudioSettings = 5,
    Credits = 6,
    Play = 7,
    Ingame = 8,
    MapCompleted = 9,
    GameOver = 10,
    CustomLevels = 11,
    GameplaySettings = 12,
    ChapterCard = 13
  };
}
