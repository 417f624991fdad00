// Turning the pointer's events into the screen's own input.
#include "states/MenuScreen.h"

namespace Vellmarch
{
  bool MenuScreen::HandleEvents(const SDL_Event& event)
  {
    if (!MenuPointer::IsPointerEvent(event))
      return HandleInput(event);
    // Hidden under another screen, this screen swallows pointer events; returning false keeps them
    // from the state below as well.
    if (!TakesPointer())
      return false;
    const MenuPointer::Input input = mPointer.Translate(event, PointedMenu());
    // This runs before the keys are handled, so a selection the pointer changed is taken in first.
    Pointed();
    if (input.bar)
      SetBar(*input.bar);
    for (const SDL_Event& key : input.keys)
      HandleInput(key);
    return false;
  }
}
