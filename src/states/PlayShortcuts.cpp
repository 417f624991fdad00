// The fixed undo, redo, hint, screenshot and plan view keys and buttons.
#include "states/PlayShortcuts.h"

namespace Vellmarch
{
  namespace
  {
    // True when any action in the map has this key as its scancode, compared as int; an empty map
    // binds nothing and gives false. KeyShortcut and BackspaceUndoes share this test.
    bool KeyIsBound(SDL_Scancode key, const Utils::PlayerActionMap& actions)
    {
      for (const auto& [type, action] : actions)
        if (action.key == static_cast<int>(key))
          return true;
      return false;
    }

    // The same scan as KeyIsBound, matched against each action's gamepad button instead of its
    // key.
    bool ButtonIsBound(int button, const Utils::PlayerActionMap& actions)
    {
      for (const auto& [type, action] : actions)
        if (action.button == button)
          return true;
      return false;
    }

    // Ctrl+Z and Ctrl+Y go by the letter on the key, as in every other program, so they sit
    // where the keyboard layout puts them; an event without a key code goes by its position.
    bool IsLetter(const SDL_KeyboardEvent& key, SDL_Keycode letter, SDL_Scancode position)
    {
      return key.key != 0 ? key.key == letter : key.scancode == position;
    }

    // The Ctrl combinations are tested before the binding check, so binding Z, Y, C or V to an
    // action never takes Ctrl+Z, Ctrl+Y, Ctrl+C or Ctrl+V away. With Shift also held, Ctrl+Z gives
    // Redo; Ctrl+Shift+Y still gives Redo.
    std::optional<PlayShortcut> KeyShortcut(const SDL_KeyboardEvent& key, const Utils::PlayerActionMap& actions)
    {
      const bool control = (key.mod & SDL_KMOD_CTRL) != 0;
      const bool shift = (key.mod & SDL_KMOD_SHIFT) != 0;
      if (control && IsLetter(key, SDLK_Z, SDL_SCANCODE_Z))
        return shift ? PlayShortcut::Redo : PlayShortcut::Undo;
      if (control && IsLetter(key, SDLK_Y, SDL_SCANCODE_Y))
        return PlayShortcut::Redo;
      if (control && IsLetter(key, SDLK_C, SDL_SCANCODE_C))
        return PlayShortcut::Copy;
      if (control && IsLetter(key, SDLK_V, SDL_SCANCODE_V))
        return PlayShortcut::Paste;
      // From here on the modifiers are not looked at, so Ctrl+H with H unbound still asks a hint.
      // A plain key bound to any action yields nullopt, and the press goes on to that action.
      if (KeyIsBound(key.scancode, actions))
        return std::nullopt;
      switch (key.scancode)
      {
      case SDL_SCANCODE_BACKSPACE:
        return PlayShortcut::Undo;
      case SDL_SCANCODE_H:
        return PlayShortcut::Hint;
      case SDL_SCANCODE_G:
        return PlayShortcut::CarryOutHint;
      case SDL_SCANCODE_F12:
        return PlayShortcut::Screenshot;
      case SDL_SCANCODE_TAB:
        return PlayShortcut::Plan;
      default:
        return std::nullopt;
      }
    }

    // Buttons carry no modifiers, so only the binding check stands before the fixed table.
    std::optional<PlayShortcut> ButtonShortcut(int button, const Utils::PlayerActionMap& actions)
    {
      if (ButtonIsBound(button, actions))
        return std::nullopt;
      switch (button)
      {
      case SDL_GAMEPAD_BUTTON_WEST:
        return PlayShortcut::Undo;
      case SDL_GAMEPAD_BUTTON_BACK:
        return PlayShortcut::Redo;
      case SDL_GAMEPAD_BUTTON_LEFT_STICK:
        return PlayShortcut::Hint;
      case SDL_GAMEPAD_BUTTON_RIGHT_STICK:
        return PlayShortcut::Plan;
      default:
        return std::nullopt;
      }
    }
  }

  // Key repeats are dropped, so holding Backspace undoes once per press. Button-down events are
  // taken as they come. Any other event type yields nothing.
  std::optional<PlayShortcut> ShortcutOf(const SDL_Event& event, const Utils::PlayerActionMap& actions)
  {
    if (event.type == SDL_EVENT_KEY_DOWN && !event.key.repeat)
      return KeyShortcut(event.key, actions);
    if (event.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN)
      return ButtonShortcut(event.gbutton.button, actions);
    return std::nullopt;
  }

  // Unlike ShortcutOf, this takes no action map, so the watching keys apply even where the player
  // bound them to an action.
  std::optional<ReplayCommand> ReplayCommandOf(const SDL_Event& event)
  {
    if (event.type == SDL_EVENT_KEY_DOWN && !event.key.repeat)
      switch (event.key.scancode)
      {
      case SDL_SCANCODE_SPACE:
        return ReplayCommand::PlayPause;
      case SDL_SCANCODE_RIGHT:
        return ReplayCommand::Forward;
      case SDL_SCANCODE_LEFT:
        return ReplayCommand::Back;
      case SDL_SCANCODE_UP:
      case SDL_SCANCODE_EQUALS:
      case SDL_SCANCODE_KP_PLUS:
        return ReplayCommand::Faster;
      case SDL_SCANCODE_DOWN:
      case SDL_SCANCODE_MINUS:
      case SDL_SCANCODE_KP_MINUS:
        return ReplayCommand::Slower;
      case SDL_SCANCODE_RETURN:
      case SDL_SCANCODE_KP_ENTER:
        return ReplayCommand::TakeOver;
      default:
        return std::nullopt;
      }
    // Reached only for events that are not key presses or are key repeats, since the key branch
    // returns in every case.
    if (event.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN)
      switch (event.gbutton.button)
      {
      case SDL_GAMEPAD_BUTTON_SOUTH:
        return ReplayCommand::PlayPause;
      case SDL_GAMEPAD_BUTTON_DPAD_RIGHT:
        return ReplayCommand::Forward;
      case SDL_GAMEPAD_BUTTON_DPAD_LEFT:
        return ReplayCommand::Back;
      case SDL_GAMEPAD_BUTTON_DPAD_UP:
        return ReplayCommand::Faster;
      case SDL_GAMEPAD_BUTTON_DPAD_DOWN:
        return ReplayCommand::Slower;
      case SDL_GAMEPAD_BUTTON_NORTH:
        return ReplayCommand::TakeOver;
      default:
        return std::nullopt;
      }
    return std::nullopt;
  }

  // Mirrors the test in KeyShortcut, so it answers whether a Backspace press would become Undo.
  bool BackspaceUndoes(const Utils::PlayerActionMap& actions)
  {
    return !KeyIsBound(SDL_SCANCODE_BACKSPACE, actions);
  }

  bool WestButtonUndoes(const Utils::PlayerActionMap& actions)
  {
    return !ButtonIsBound(SDL_GAMEPAD_BUTTON_WEST, actions);
  }
}
