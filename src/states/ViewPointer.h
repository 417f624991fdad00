// Pointing with the mouse while the plan view is closed: the cell under the pointer in the
// first-person view (a floor cell or a block, never a wall), or on the minimap, is the plan
// pointer's pointed cell, outlined in the view and kept under the pointer as the view turns
// and walks. The pointer shows once the mouse moves and hides at the next key or button
// press, and the outline with it, so players on keys or a pad see neither.
#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <optional>

namespace Vellmarch
{
  class HUD;
  class Map;
  class PlanPointer;
  class ViewOutline;
  struct StateContext;

  class ViewPointer
  {
  public:
    explicit ViewPointer(StateContext* context);
    ~ViewPointer();

    ViewPointer(const ViewPointer&) = delete;
    ViewPointer& operator=(const ViewPointer&) = delete;

    // A fresh map; the mouse stays in use or not as it was.
    void StartMap(Map& map, HUD& hud, PlanPointer& pointer);

    // The mouse moved to a window position; true when the pointer was hidden until now.
    bool MouseMoved(glm::vec2 pixel);
    // A key, a button or the stick was used; true when the pointer was shown until now.
    bool KeysUsed();
    bool IsMouseInUse() const { return mMouseInUse; }

    // The cell under a window position: the minimap's where it is, none over the panels,
    // else the one the view shows there.
    std::optional<glm::ivec2> CellAt(glm::vec2 pixel) const;

    // Once per update, before the plan pointer's: the cell under the resting pointer, which
    // changes as the view moves.
    void Update();
    // Over the map just drawn, before the HUD: the pointed cell's outline and the chosen
    // block's.
    void Render();

  private:
    bool IsPointing() const;

    StateContext* mContext;
    Map* mMap = nullptr;
    HUD* mHUD = nullptr;
    PlanPointer* mPointer = nullptr;
    // Made at the first frame that needs it.
    std::unique_ptr<ViewOutline> mOutline;
    bool mMouseInUse = false;
    glm::vec2 mPixel{0.0f};
  };
}
