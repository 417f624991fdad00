// A screen the player may use with the mouse: the pointer is shown while it is on top, and
// the pointer's moves, clicks, wheel turns and drags reach it as the key presses (and bar
// settings) it already understands, so mouse, keys and gamepad share one behaviour.
#pragma once

#include "core/State.h"
#include "gui/MenuPointer.h"

namespace Vellmarch
{
  class MenuNavigator;

  class MenuScreen : public State
  {
  public:
    // Pointer events become key presses for HandleInput; every other event goes there as it is.
    bool HandleEvents(const SDL_Event& event) final;
    bool WantsPointer() const override { return true; }

    // Where the screen's items and hints were drawn last, for the mouse.
    const MenuPointer& GetPointer() const { return mPointer; }

  protected:
    using State::State;

    // A key, button, text or window event, or a key press the pointer stands for. Return
    // true to let the state below see it too.
    virtual bool HandleInput(const SDL_Event& event) = 0;
    // The list whose items the pointer selects; none on a screen without one.
    virtual MenuNavigator* PointedMenu() { return nullptr; }
    // The pointer has been over the list; the selection may have changed.
    virtual void Pointed() {}
    // A volume bar set by a click or a drag.
    virtual void SetBar(const MenuPointer::BarSetting&) {}
    // False while the screen is hidden under another and must not answer the pointer.
    virtual bool TakesPointer() const { return true; }

    MenuPointer mPointer;
  };
}
