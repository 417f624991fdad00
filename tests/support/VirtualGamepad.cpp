/*
 * Attaches an SDL virtual joystick typed as a gamepad with every standard axis and button, opens
 * it as a gamepad, and detaches it on destruction; button presses are dropped when opening failed.
 */
#include "support/VirtualGamepad.h"

namespace Vellmarch::Test
{
  VirtualGamepad::VirtualGamepad()
  {
    SDL_VirtualJoystickDesc description;
    SDL_INIT_INTERFACE(&description);
    description.type = SDL_JOYSTICK_TYPE_GAMEPAD;
    description.naxes = SDL_GAMEPAD_AXIS_COUNT;
    description.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
    description.name = "Virtual pad";
    mID = SDL_AttachVirtualJoystick(&description);
    // An ID of 0 means attaching failed, so no gamepad is opened and IsOpen stays false.
    if (mID != 0)
      mGamepad = SDL_OpenGamepad(mID);
  }

  VirtualGamepad::~VirtualGamepad()
  {
    if (mGamepad)
      SDL_CloseGamepad(mGamepad);
    if (mID != 0)
      SDL_DetachVirtualJoystick(mID);
  }

  void VirtualGamepad::SetButton(SDL_GamepadButton button, bool down)
  {
    if (!mGamepad)
      return;
    SDL_SetJoystickVirtualButton(SDL_GetGamepadJoystick(mGamepad), button, down);
    SDL_UpdateJoysticks();
  }
}
