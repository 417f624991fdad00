// The default key and gamepad button of every player action, read from the
// bindings file, and the rule that turns presses into requested actions.
#pragma once

#include "framework/PlayerAction.h"

#include <SDL3/SDL_events.h>

#include <string>

namespace Vellmarch::Utils
{
  inline constexpr const char* ActionBindingsFile = "data/base/action_bindings.json";

  // False when the file could not be read at all (the actions are then left
  // untouched); a malformed file throws.
  bool LoadActionBindings(const std::string& path, PlayerActionMap& actions);

  // The binding the game ships with for one of the seven actions, as in the
  // bindings file.
  PlayerAction BuiltInActionBinding(PlayerActionType type);

  // Gives each of the seven actions that `actions` lacks its built-in binding and
  // names them on standard output, so that every map can be played and every
  // action saved even when the bindings file is missing or incomplete.
  void AddMissingActionBindings(PlayerActionMap& actions);

  // A fresh key press or gamepad button press marks every action bound to it
  // as requested. Returns whether any action was marked.
  bool ActivateBoundActions(const SDL_Event& event, PlayerActionMap& actions);
}
