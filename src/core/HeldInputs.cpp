/*
 * Filters input events so that a key or gamepad button held across a change of top screen reaches
 * no screen until it is released. Pass records every press and release in the held sets.
 * ScreenChanged copies those sets into the held-back sets, and a later press of a held-back input
 * is refused until its release clears both entries.
 */
#include "core/HeldInputs.h"

namespace Vellmarch
{
  bool HeldInputs::Pass(const SDL_Event& event)
  {
    switch (event.type)
    {
    case SDL_EVENT_KEY_DOWN:
      mHeldKeys.insert(event.key.scancode);
      return !mHeldBackKeys.contains(event.key.scancode);
    case SDL_EVENT_KEY_UP:
      mHeldKeys.erase(event.key.scancode);
      mHeldBackKeys.erase(event.key.scancode);
      return true;
    case SDL_EVENT_GAMEPAD_BUTTON_DOWN:
    {
      const Button button{event.gbutton.which, event.gbutton.button};
      mHeldButtons.insert(button);
      return !mHeldBackButtons.contains(button);
    }
    case SDL_EVENT_GAMEPAD_BUTTON_UP:
    {
      const Button button{event.gbutton.which, event.gbutton.button};
      mHeldButtons.erase(button);
      mHeldBackButtons.erase(button);
      return true;
    }
    case SDL_EVENT_GAMEPAD_REMOVED:
      // A gamepad that is gone sends no releases any more.
      std::erase_if(mHeldButtons, [&event](const Button& button) { return button.first == event.gdevice.which; });
      std::erase_if(mHeldBackButtons, [&event](const Button& button) { return button.first == event.gdevice.which; });
      return true;
    default:
      return true;
    }
  }

  void HeldInputs::ScreenChanged()
  {
    mHeldBackKeys = mHeldKeys;
    mHeldBackButtons = mHeldButtons;
  }
}
