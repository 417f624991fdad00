// The fixed keys and gamepad buttons of play that lie outside the seven rebindable actions:
// undo, redo, hint, carrying the hint out, screenshot, the plan view, copying the level and
// pasting a solution. Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z always mean undo and redo, Ctrl+C and
// Ctrl+V copy and paste;
// a plain key or a button means its shortcut only while no action is bound to it, so a
// binding the player chose wins.
#pragma once

#include "framework/PlayerAction.h"

#include <SDL3/SDL_events.h>

#include <optional>

namespace Vellmarch
{
  enum class PlayShortcut : unsigned char { Undo, Redo, Hint, CarryOutHint, Screenshot, Plan, Copy, Paste };

  // Keyboard: Backspace or Ctrl+Z undo, Ctrl+Y or Ctrl+Shift+Z redo, H hint, G carry the hint
  // out, F12 screenshot, Tab plan view. Gamepad: West undo, Back redo, left stick press hint,
  // right stick press plan view. The pad carries a hint out by its hint button pressed again,
  // as the keyboard's H does.
  std::optional<PlayShortcut> ShortcutOf(const SDL_Event& event, const Utils::PlayerActionMap& actions);

  // The keys and buttons of watching a solution: Space or South plays and pauses, Right and
  // Left (keys or D-pad) make a move or take one back, Up, + and the D-pad's up go faster,
  // Down, - and the D-pad's down slower, Return or North takes over.
  enum class ReplayCommand : unsigned char { PlayPause, Forward, Back, Faster, Slower, TakeOver };
  std::optional<ReplayCommand> ReplayCommandOf(const SDL_Event& event);

  // Whether Backspace and the west button undo, or the player bound them to an action.
  bool BackspaceUndoes(const Utils::PlayerActionMap& actions);
  bool WestButtonUndoes(const Utils::PlayerActionMap& actions);
}
