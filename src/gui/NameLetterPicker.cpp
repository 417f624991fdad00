#include "gui/NameLetterPicker.h"

#include "gui/GUI.h"

#include <SDL3/SDL_gamepad.h>

#include <algorithm>

namespace Vellmarch::NameLetterPicker
{
  // A space first, so a letter can be turned back into a gap between two words.
  const std::string Alphabet = " ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-.";

  namespace
  {
    bool IsButton(const SDL_Event& event, SDL_GamepadButton button)
    {
      return event.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN && event.gbutton.button == button;
    }

    bool IsKey(const SDL_Event& event, SDL_Scancode scancode)
    {
      return event.type == SDL_EVENT_KEY_DOWN && event.key.scancode == scancode;
    }

    void TurnLetterAtCursor(std::string& name, int cursor, int direction)
    {
      const auto position = static_cast<std::size_t>(cursor);
      if (position < name.size())
      {
        name[position] = Turn(name[position], direction);
        return;
      }
      if (name.size() >= static_cast<std::size_t>(GUI::MaxTextFieldLength))
        return;
      // A new letter starts from the gap, so up gives "A" and down the alphabet's last letter.
      name.push_back(Turn(' ', direction));
    }
  }

  char Turn(char letter, int direction)
  {
    const auto size = static_cast<int>(Alphabet.size());
    const std::size_t found = Alphabet.find(letter);
    if (found == std::string::npos)
      return direction > 0 ? Alphabet.front() : Alphabet.back();
    const int next = (static_cast<int>(found) + (direction > 0 ? 1 : size - 1)) % size;
    return Alphabet[static_cast<std::size_t>(next)];
  }

  bool Handle(const SDL_Event& event, std::string& name, int& cursor)
  {
    const int length = static_cast<int>(name.size());
    cursor = std::clamp(cursor, 0, length);
    if (IsButton(event, SDL_GAMEPAD_BUTTON_DPAD_UP) || IsKey(event, SDL_SCANCODE_UP))
      TurnLetterAtCursor(name, cursor, +1);
    else if (IsButton(event, SDL_GAMEPAD_BUTTON_DPAD_DOWN) || IsKey(event, SDL_SCANCODE_DOWN))
      TurnLetterAtCursor(name, cursor, -1);
    else if (IsButton(event, SDL_GAMEPAD_BUTTON_DPAD_LEFT))
      cursor = std::max(cursor - 1, 0);
    // Right may step onto the place after the last letter, where up or down adds one.
    else if (IsButton(event, SDL_GAMEPAD_BUTTON_DPAD_RIGHT))
      cursor = std::min({cursor + 1, length, GUI::MaxTextFieldLength});
    // The letter being picked is the one at the cursor; past the end, the last one.
    else if (IsButton(event, SDL_GAMEPAD_BUTTON_WEST))
    {
      if (cursor < length)
        name.erase(static_cast<std::size_t>(cursor), 1);
      else if (cursor >= 1)
        name.erase(static_cast<std::size_t>(--cursor), 1);
    }
    else
      return false;
    return true;
  }
}
