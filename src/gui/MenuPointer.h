// The mouse in a menu, as a desktop player expects it: the item under the pointer is
// selected, a left click activates it (or its arrow), the wheel moves through the list, a
// volume bar follows a click or a drag, and a dialog answers a click on its buttons. Each
// screen tells, while it draws, where its items are; the pointer's input becomes the key
// presses the screen already understands, so mouse, keys and gamepad share one behaviour.
#pragma once

#include "text/Font.h"

#include <SDL3/SDL_events.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Vellmarch
{
  class MenuNavigator;

  class MenuPointer
  {
  public:
    // What part of an item a place on the screen is.
    enum class Part : std::uint8_t
    {
      // The item's line: pointing selects it, a click activates it (Return).
      Item = 0,
      // The arrows around a value: a click is Left or Right.
      LeftArrow = 1,
      RightArrow = 2,
      // A volume bar: a click or a drag sets the value at the pointer.
      Bar = 3,
      // A dialog's yes and no buttons: a click chooses and confirms.
      Yes = 4,
      No = 5,
      // A dialog without buttons: a click answers it with the given key.
      Dialog = 6,
      // A control hint: a click is the hint's key.
      Hint = 7
    };

    // Of a line's height, the part above the baseline: the letters stand on it.
    static constexpr float AboveBaseline = 0.8f;

    struct Area
    {
      int item = 0;
      Part part = Part::Item;
      float left = 0.0f;
      float top = 0.0f;
      float right = 0.0f;
      float bottom = 0.0f;
      // Part::Dialog and Part::Hint: the key a click stands for.
      SDL_Scancode key = SDL_SCANCODE_RETURN;
    };

    // A drag or a click on a bar: the item and the place along it, 0 to 1.
    struct BarSetting
    {
      int item = 0;
      float fraction = 0.0f;
    };

    // What the pointer's event asks of the screen.
    struct Input
    {
      // To be handled as if the player had pressed them, in this order.
      std::vector<SDL_Event> keys;
      std::optional<BarSetting> bar;
    };

    // Forgets the areas of the last frame; a screen calls it when it starts drawing.
    void Clear() { mAreas.clear(); }
    void Add(const Area& area) { mAreas.push_back(area); }
    // The box of a text drawn by Font::RenderText with that alignment, position and area
    // width, y being the baseline; the box takes the whole line's height.
    void AddText(int item, Part part, const Font& font, const std::string& text,
                 Font::HorizontalAlignment alignment, float x, float baseline, float areaWidth);
    // A picture centred on (x, y).
    void AddPicture(int item, Part part, float x, float y, float width, float height);
    // A click anywhere in the window answers the dialog with the key.
    void AddDialog(float windowWidth, float windowHeight, SDL_Scancode key);
    // A click in the box is the key.
    void AddHint(float left, float top, float right, float bottom, SDL_Scancode key);

    // The area under the point; areas added later lie on top.
    const Area* Find(float x, float y) const;
    const std::vector<Area>& GetAreas() const { return mAreas; }

    static bool IsPointerEvent(const SDL_Event& event);
    // Selects the item under the pointer (with the navigator's sound) and answers what the
    // event stands for. Nothing is selected while a dialog is open, nor on a screen without
    // a navigator.
    Input Translate(const SDL_Event& event, MenuNavigator* navigator);

    // A key press made for the pointer; never a repeat.
    static SDL_Event KeyPress(SDL_Scancode scancode);

  private:
    std::vector<Area> mAreas;
    // The bar the left button went down on, while it is held.
    std::optional<Area> mDraggedBar;
  };
}
