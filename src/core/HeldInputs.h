// The keys and gamepad buttons the player holds down, and which of them were already held
// when the screen on top appeared: those must be let go before that screen sees them again,
// so a key held through a change of screens (Escape, Return) acts on one screen only.
#pragma once

#include <SDL3/SDL_events.h>

#include <cstdint>
#include <set>
#include <utility>

namespace Vellmarch
{
  class HeldInputs
  {
  public:
    // Follows presses and releases; answers whether the event may reach the screens. Presses
    // (and their repeats) of an input held since before the top screen appeared do not.
    bool Pass(const SDL_Event& event);
    // The top screen changed: everything held now waits for its release.
    void ScreenChanged();

  private:
    // A gamepad button is told apart by its gamepad too.
    using Button = std::pair<SDL_JoystickID, std::uint8_t>;

    std::set<SDL_Scancode> mHeldKeys;
    std::set<Button> mHeldButtons;
    std::set<SDL_Scancode> mHeldBackKeys;
    std::set<Button> mHeldBackButtons;
  };
}
