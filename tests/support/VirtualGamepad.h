// A gamepad that SDL opens like a real one, with buttons a test presses; its events go
// through SDL's queue as a real pad's do.
#pragma once

#include <SDL3/SDL.h>

namespace Vellmarch::Test
{
  class VirtualGamepad
  {
  public:
    // Attached and opened; IsOpen tells whether SDL took it.
    VirtualGamepad();
    ~VirtualGamepad();

    VirtualGamepad(const VirtualGamepad&) = delete;
    VirtualGamepad& operator=(const VirtualGamepad&) = delete;

    bool IsOpen() const { return mGamepad != nullptr; }
    SDL_JoystickID GetID() const { return mID; }
    // The button goes down or up; the events wait in SDL's queue.
    void SetButton(SDL_GamepadButton button, bool down);

  private:
    SDL_JoystickID mID = 0;
    SDL_Gamepad* mGamepad = nullptr;
  };
}
