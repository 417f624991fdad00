// The seven things a player can ask for during play, and the key and gamepad
// button bound to each.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Vellmarch::Utils
{
  enum class PlayerActionType : std::uint8_t
  {
    MoveForward = 0,
    MoveBackward = 1,
    TurnLeft = 2,
    TurnRight = 3,
    StrafeLeft = 4,
    StrafeRight = 5,
    RestartMap = 6
  };

  inline constexpr int NumberOfPlayerActions = 7;

  struct PlayerAction
  {
    std::string labelID;
    std::uint32_t type = 0;
    int defaultKey = -1;
    int defaultButton = -1;
    int key = -1;
    int button = -1;
    // Requested and not yet consumed by the player.
    bool active = false;
    // Its key or button is held down during play (for walking on while it is held).
    bool held = false;
    // Shown disabled in the controls menu.
    bool bindingLocked = false;
  };

  using PlayerActionMap = std::map<PlayerActionType, PlayerAction>;
}
