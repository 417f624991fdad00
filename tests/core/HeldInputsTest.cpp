// Keys and buttons held through a change of screens: the new screen sees them only after
// they were let go and pressed again; everything else passes.
#include "core/HeldInputs.h"

#include <gtest/gtest.h>

using namespace Vellmarch;

namespace
{
  // The down flag follows the type, so a KEY_UP event carries down false, as SDL reports it. The
  // repeat flag marks an auto-repeat of a key still held.
  SDL_Event Key(SDL_EventType type, SDL_Scancode scancode, bool repeat = false)
  {
    SDL_Event event{};
    event.type = type;
    event.key.scancode = scancode;
    event.key.down = type == SDL_EVENT_KEY_DOWN;
    event.key.repeat = repeat;
    return event;
  }

  SDL_Event Button(SDL_EventType type, SDL_JoystickID pad, SDL_GamepadButton button)
  {
    SDL_Event event{};
    event.type = type;
    event.gbutton.which = pad;
    // The button field is a Uint8, so the enum value is narrowed to fit.
    event.gbutton.button = static_cast<Uint8>(button);
    event.gbutton.down = type == SDL_EVENT_GAMEPAD_BUTTON_DOWN;
    return event;
  }

  // A removal event carries only the pad's id; no release events come for the buttons it held.
  SDL_Event PadRemoved(SDL_JoystickID pad)
  {
    SDL_Event event{};
    event.type = SDL_EVENT_GAMEPAD_REMOVED;
    event.gdevice.which = pad;
    return event;
  }
}

TEST(HeldInputsTest, AKeyHeldThroughAScreenChangeWaitsForItsRelease)
{
  HeldInputs held;
  // Before any screen change nothing is held back; this press is what makes Escape count as held
  // at the change.
  EXPECT_TRUE(held.Pass(Key(SDL_EVENT_KEY_DOWN, SDL_SCANCODE_ESCAPE)));
  held.ScreenChanged();
  for (int repeat = 0; repeat < 3; ++repeat)
    EXPECT_FALSE(held.Pass(Key(SDL_EVENT_KEY_DOWN, SDL_SCANCODE_ESCAPE, true))) << "its repeats";
  EXPECT_TRUE(held.Pass(Key(SDL_EVENT_KEY_DOWN, SDL_SCANCODE_DOWN))) << "another key";
  // The Down key was pressed after the change, so even its repeats pass.
  EXPECT_TRUE(held.Pass(Key(SDL_EVENT_KEY_DOWN, SDL_SCANCODE_DOWN, true))) << "pressed on this screen, it repeats";
  EXPECT_TRUE(held.Pass(Key(SDL_EVENT_KEY_UP, SDL_SCANCODE_ESCAPE))) << "the release itself";
  EXPECT_TRUE(held.Pass(Key(SDL_EVENT_KEY_DOWN, SDL_SCANCODE_ESCAPE))) << "pressed again";

  // Released before the change, a key is free at once; held again through the next change,
  // it waits again.
  held.Pass(Key(SDL_EVENT_KEY_UP, SDL_SCANCODE_ESCAPE));
  held.ScreenChanged();
  // A fresh press after a change passes, and it becomes held only at the next ScreenChanged.
  EXPECT_TRUE(held.Pass(Key(SDL_EVENT_KEY_DOWN, SDL_SCANCODE_ESCAPE)));
  held.ScreenChanged();
  EXPECT_FALSE(held.Pass(Key(SDL_EVENT_KEY_DOWN, SDL_SCANCODE_ESCAPE, true)));
}

TEST(HeldInputsTest, ButtonsAreHeldPerGamepadAndFreedWhenThePadGoes)
{
  HeldInputs held;
  // Pad 1's South button is down at the change, so only that pad's South is held back.
  held.Pass(Button(SDL_EVENT_GAMEPAD_BUTTON_DOWN, 1, SDL_GAMEPAD_BUTTON_SOUTH));
  held.ScreenChanged();
  EXPECT_FALSE(held.Pass(Button(SDL_EVENT_GAMEPAD_BUTTON_DOWN, 1, SDL_GAMEPAD_BUTTON_SOUTH)));
  EXPECT_TRUE(held.Pass(Button(SDL_EVENT_GAMEPAD_BUTTON_DOWN, 2, SDL_GAMEPAD_BUTTON_SOUTH))) << "another pad";
  EXPECT_TRUE(held.Pass(Key(SDL_EVENT_KEY_DOWN, SDL_SCANCODE_A))) << "keys are apart from buttons";

  // The removal itself passes and clears whatever that pad had held.
  EXPECT_TRUE(held.Pass(PadRemoved(1)));
  EXPECT_TRUE(held.Pass(Button(SDL_EVENT_GAMEPAD_BUTTON_DOWN, 1, SDL_GAMEPAD_BUTTON_SOUTH)))
      << "a pad that went sends no release; come back, its buttons are free";

  // Released before the change, the button is not held, so the press after it passes.
  held.Pass(Button(SDL_EVENT_GAMEPAD_BUTTON_UP, 1, SDL_GAMEPAD_BUTTON_SOUTH));
  held.ScreenChanged();
  EXPECT_TRUE(held.Pass(Button(SDL_EVENT_GAMEPAD_BUTTON_DOWN, 1, SDL_GAMEPAD_BUTTON_SOUTH)));
}
