// The fixed keys and gamepad buttons of play that lie outside the seven rebindable actions:
// undo, redo, hint, carrying the hint out, screenshot and the plan view. Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z always mean undo and redo;
// a plain key or a button means its shortcut only while no action is bound to it, so a
// binding the player chose wins.
#pragma once

#include "framework/PlayerAction.h"

#include <SDL3/SDL_events.h>

#include <optional>

namespace Vellmarch
{
  enum class PlayShortcut : unsigned char { Undo, Redo, Hint, CarryOutHint, Screenshot, Plan };

  // Keyboard: Backspace or Ctrl+Z undo, Ctrl+Y or Ctrl+Shift+Z redo, H hint, G carry the hint
  // out, F12 screenshot, Tab plan view. Gamepad: West undo, Back redo, left stick press hint,
  // right stick press plan view. The pad carries a hint out by its hint button pressed again,
  // as the keyboard's H does.
  std::optional<PlayShortcut> ShortcutOf(const SDL_Event& event, const Utils::PlayerActionMap& actions);

  // Whether Backspace and the west button undo, or the player bound them to an action.
  bool BackspaceUndoes(const Utils::PlayerActionMap& actions);
  bool WestButtonUndoes(const Utils::PlayerActionMap& actions);
}
