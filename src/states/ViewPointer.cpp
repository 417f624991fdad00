// The mouse in the first-person view: the cell under it, its outline, and when it shows.
#include "states/ViewPointer.h"

#include "core/StateContext.h"
#include "framework/Framework.h"
#include "render/Camera.h"
#include "states/PlanPointer.h"
#include "world/map/Map.h"
#include "world/view/HUD.h"
#include "world/view/ViewOutline.h"
#include "world/view/ViewPicker.h"

namespace Vellmarch
{
  namespace
  {
    // The plan view's colours for the pointed cell and the chosen block.
    const glm::vec4 PointedColor(255.0f, 255.0f, 255.0f, 255.0f);
    const glm::vec4 ChosenColor(255.0f, 230.0f, 60.0f, 255.0f);
  }

  ViewPointer::ViewPointer(StateContext* context) : mContext(context)
  {
  }

  ViewPointer::~ViewPointer() = default;

  void ViewPointer::StartMap(Map& map, HUD& hud, PlanPointer& pointer)
  {
    mMap = &map;
    mHUD = &hud;
    mPointer = &pointer;
  }

  // Returns true only on the change from hidden to shown. Every later move just updates the stored
  // position.
  bool ViewPointer::MouseMoved(glm::vec2 pixel)
  {
    mPixel = pixel;
    const bool shown = !mMouseInUse;
    mMouseInUse = true;
    return shown;
  }

  bool ViewPointer::KeysUsed()
  {
    if (!mMouseInUse)
      return false;
    mMouseInUse = false;
    // The pointed cell is cleared only while pointing is possible. With the plan open, the plan
    // pointer is left as it is.
    if (IsPointing())
      mPointer->PointAtCell(std::nullopt);
    return true;
  }

  bool ViewPointer::IsPointing() const
  {
    // False until StartMap has been called, and false whenever the plan view is open.
    return mMap && mHUD && !mHUD->IsPlanShown();
  }

  std::optional<glm::ivec2> ViewPointer::CellAt(glm::vec2 pixel) const
  {
    if (!mMap || !mHUD)
      return std::nullopt;
    // The minimap takes precedence. A pixel over the minimap never reaches the panel test or the
    // 3D pick.
    if (const std::optional<glm::ivec2> cell = mHUD->MinimapLayout().CellAt(pixel))
      return cell;
    if (mHUD->IsOverPanel(pixel))
      return std::nullopt;
    const Framework& framework = *mContext->framework;
    const glm::vec2 window(static_cast<float>(framework.mWindowWidth), static_cast<float>(framework.mWindowHeight));
    // The window size converts the pixel to device coordinates for picking through the player
    // camera's matrix.
    return ViewPicker::OfMap(*mMap).CellAt(mMap->GetPlayerCamera()->Matrix(),
                                           ViewPicker::DeviceCoordinates(pixel, window));
  }

  void ViewPointer::Update()
  {
    if (mMouseInUse && IsPointing())
      mPointer->PointAtCell(CellAt(mPixel));
  }

  void ViewPointer::Render()
  {
    if (!IsPointing())
      return;
    const PointingMarks& marks = mHUD->GetPointing();
    const bool pointed = mMouseInUse && marks.pointed;
    // Nothing to outline: no chosen block, and either the mouse is hidden or nothing is pointed
    // at.
    if (!pointed && !marks.chosenBlock)
      return;
    if (!mOutline)
      mOutline = std::make_unique<ViewOutline>();
    const glm::mat4 camera = mMap->GetPlayerCamera()->Matrix();
    if (marks.chosenBlock)
      mOutline->Draw(*marks.chosenBlock, camera, ChosenColor);
    // When the pointed cell is the chosen block, only the chosen colour is drawn.
    if (pointed && marks.pointed != marks.chosenBlock)
      mOutline->Draw(*marks.pointed, camera, PointedColor);
  }
}
