/*
 * Records screen boxes, each tagged with an item index and a part, while a screen draws, then
 * turns mouse events into synthetic key presses or a bar setting. Translate hit-tests with Find,
 * which prefers the most recently added box, and for item-like parts moves the navigator's
 * selection with PointAt before the screen sees the keys. A click on an Item becomes Return, an
 * arrow becomes Left or Right, Yes or No becomes Left or Right followed by Return, and Dialog or
 * Hint becomes its stored key. A left press on a Bar starts a drag kept in mDraggedBar, and later
 * motion with the left button held reports the fraction along that saved box until the button is
 * released. A wheel turn becomes one Up or Down.
 */
#include "gui/MenuPointer.h"

#include "gui/MenuNavigator.h"

#include <SDL3/SDL_mouse.h>

#include <algorithm>
#include <cmath>

namespace Vellmarch
{
  namespace
  {
    // The parts that stand for an item of the menu's list.
    bool PointsAtItem(MenuPointer::Part part)
    {
      // Yes, No, Dialog and Hint are left out, so pointing at a dialog button or a control hint
      // never moves the menu's selection.
      return part == MenuPointer::Part::Item || part == MenuPointer::Part::LeftArrow ||
             part == MenuPointer::Part::RightArrow || part == MenuPointer::Part::Bar;
    }

    float FractionAlong(const MenuPointer::Area& bar, float x)
    {
      const float width = bar.right - bar.left;
      // Maps x to 0..1 across the bar and clamps it, so a drag past either end pins the value
      // there; a zero or negative width gives 0 instead of dividing by zero. Example: left 100,
      // right 300, x 250 gives 150 / 200 = 0.75, and x 350 gives 1.
      return width > 0.0f ? std::clamp((x - bar.left) / width, 0.0f, 1.0f) : 0.0f;
    }
  }

  void MenuPointer::AddText(int item, Part part, const Font& font, const std::string& text,
                            Font::HorizontalAlignment alignment, float x, float baseline, float areaWidth)
  {
    const auto textWidth = static_cast<float>(font.GetTextWidth(text));
    const auto lineHeight = static_cast<float>(font.GetLineHeight());
    // As Font::RenderText places the text.
    float left = x;
    // Centre example: areaWidth 800, textWidth 200, x 0 gives floor(600 / 2) = 300. Left alignment
    // indents by one space's width; any other alignment keeps x as the left edge.
    if (alignment == Font::HorizontalAlignment::Center)
      left = std::floor((areaWidth - textWidth + x) / 2.0f);
    else if (alignment == Font::HorizontalAlignment::Left)
      left = x + static_cast<float>(font.GetTextWidth(" "));
    // Example: lineHeight 40 and baseline 500 give top 468 and bottom 508, so descenders fall
    // inside the box.
    const float top = baseline - lineHeight * AboveBaseline;
    Add({item, part, left, top, left + textWidth, top + lineHeight});
  }

  void MenuPointer::AddPicture(int item, Part part, float x, float y, float width, float height)
  {
    Add({item, part, x - width * 0.5f, y - height * 0.5f, x + width * 0.5f, y + height * 0.5f});
  }

  void MenuPointer::AddDialog(float windowWidth, float windowHeight, SDL_Scancode key)
  {
    // Item 0 and the whole window; because Find searches newest first, this box covers every area
    // added before it.
    Area area{0, Part::Dialog, 0.0f, 0.0f, windowWidth, windowHeight};
    area.key = key;
    Add(area);
  }

  void MenuPointer::AddHint(float left, float top, float right, float bottom, SDL_Scancode key)
  {
    Area area{0, Part::Hint, left, top, right, bottom};
    area.key = key;
    Add(area);
  }

  const MenuPointer::Area* MenuPointer::Find(float x, float y) const
  {
    // Newest first, so later areas win. Left and top edges are inclusive and right and bottom
    // edges are exclusive, so two boxes that share an edge never both match.
    for (auto area = mAreas.rbegin(); area != mAreas.rend(); ++area)
      if (x >= area->left && x < area->right && y >= area->top && y < area->bottom)
        return &*area;
    return nullptr;
  }

  bool MenuPointer::IsPointerEvent(const SDL_Event& event)
  {
    return event.type == SDL_EVENT_MOUSE_MOTION || event.type == SDL_EVENT_MOUSE_BUTTON_DOWN ||
           event.type == SDL_EVENT_MOUSE_BUTTON_UP || event.type == SDL_EVENT_MOUSE_WHEEL;
  }

  SDL_Event MenuPointer::KeyPress(SDL_Scancode scancode)
  {
    // Zero-initialised, so every field except type, scancode, down and repeat stays 0.
    SDL_Event event{};
    event.type = SDL_EVENT_KEY_DOWN;
    event.key.scancode = scancode;
    event.key.down = true;
    event.key.repeat = false;
    return event;
  }

  MenuPointer::Input MenuPointer::Translate(const SDL_Event& event, MenuNavigator* navigator)
  {
    Input input;
    switch (event.type)
    {
    case SDL_EVENT_MOUSE_WHEEL:
    {
      // A flipped wheel negates y, so a positive value always means Up. Each event gives at most
      // one press, whatever its size: y = 3.0 gives a single Up.
      const float steps = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      if (steps != 0.0f)
        input.keys.push_back(KeyPress(steps > 0.0f ? SDL_SCANCODE_UP : SDL_SCANCODE_DOWN));
      return input;
    }
    case SDL_EVENT_MOUSE_BUTTON_UP:
      // Releasing the left button ends any drag; other buttons leave it running.
      if (event.button.button == SDL_BUTTON_LEFT)
        mDraggedBar.reset();
      return input;
    case SDL_EVENT_MOUSE_MOTION:
    {
      // While the drag lasts, the fraction comes from the saved box, so the pointer can leave the
      // bar vertically and still set it, and the selection does not follow the pointer.
      if (mDraggedBar && (event.motion.state & SDL_BUTTON_LMASK) != 0)
      {
        input.bar = BarSetting{mDraggedBar->item, FractionAlong(*mDraggedBar, event.motion.x)};
        return input;
      }
      // Motion without the left button held ends a drag whose release was not seen.
      mDraggedBar.reset();
      const Area* area = Find(event.motion.x, event.motion.y);
      if (area && navigator && PointsAtItem(area->part))
        navigator->PointAt(area->item);
      return input;
    }
    // Only a button press falls through to the click handling below; any other event type gives an
    // empty Input.
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
      break;
    default:
      return input;
    }

    if (event.button.button != SDL_BUTTON_LEFT)
      return input;
    const Area* area = Find(event.button.x, event.button.y);
    if (!area)
      return input;
    // The selection moves before the key is returned, so Return, Left or Right acts on the clicked
    // item when the screen handles it.
    if (navigator && PointsAtItem(area->part))
      navigator->PointAt(area->item);
    switch (area->part)
    {
    case Part::Item:
      input.keys.push_back(KeyPress(SDL_SCANCODE_RETURN));
      break;
    case Part::LeftArrow:
    case Part::RightArrow:
      input.keys.push_back(KeyPress(area->part == Part::LeftArrow ? SDL_SCANCODE_LEFT : SDL_SCANCODE_RIGHT));
      break;
    case Part::Bar:
      // The box is copied, so the drag keeps working after Clear rebuilds mAreas on the next
      // frame.
      mDraggedBar = *area;
      input.bar = BarSetting{area->item, FractionAlong(*area, event.button.x)};
      break;
    case Part::Yes:
    case Part::No:
      // Choosing the button first, as Left and Right do, then confirming it.
      input.keys.push_back(KeyPress(area->part == Part::Yes ? SDL_SCANCODE_LEFT : SDL_SCANCODE_RIGHT));
      input.keys.push_back(KeyPress(SDL_SCANCODE_RETURN));
      break;
    case Part::Dialog:
    case Part::Hint:
      // The key set by AddDialog or AddHint; for a plain Add it keeps Area's default, Return.
      input.keys.push_back(KeyPress(area->key));
      break;
    }
    return input;
  }
}
