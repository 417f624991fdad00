// Moving through a menu and activating or leaving it, for every menu.
#include "gui/MenuNavigator.h"

#include "gui/MenuSound.h"

#include <SDL3/SDL_gamepad.h>
#include <SDL3/SDL_scancode.h>

#include <algorithm>

namespace Vellmarch
{
  namespace
  {
    bool IsKeyDown(const SDL_Event& event, SDL_Scancode scancode)
    {
      // Key repeats match too; only IsActivation filters them.
      return event.type == SDL_EVENT_KEY_DOWN && event.key.scancode == scancode;
    }

    bool IsButtonDown(const SDL_Event& event, SDL_GamepadButton button)
    {
      return event.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN && event.gbutton.button == button;
    }
  }

  // The default navigator wraps at the edges and covers every widget.
  MenuNavigator::MenuNavigator(StateContext* context, GUI& gui)
    : MenuNavigator(context, gui, Edges::Wrap, static_cast<int>(gui.mWidgets.size()))
  {
  }

  // numberOfItems is clamped to [0, widget count]: 10 on six widgets gives 6, and -1 gives 0.
  // Widgets past that count are outside navigation.
  MenuNavigator::MenuNavigator(StateContext* context, GUI& gui, Edges edges, int numberOfItems)
    : mContext(context), mGUI(gui), mEdges(edges),
      mNumberOfMenuItems(std::clamp(numberOfItems, 0, static_cast<int>(gui.mWidgets.size())))
  {
    // With Stop, the search for the first enabled widget is skipped.
    if (edges == Edges::Stop)
      return;
    const auto end = gui.mWidgets.begin() + mNumberOfMenuItems;
    const auto firstEnabled =
        std::find_if(gui.mWidgets.begin(), end, [](const auto& widget) { return !widget->isDisabled; });
    // When no widget in range is enabled, the cursor starts at 0.
    mCurrentMenuItem = firstEnabled == end ? 0 : static_cast<int>(firstEnabled - gui.mWidgets.begin());
  }

  MenuNavigator::Request MenuNavigator::HandleMenuEvent(const SDL_Event& event)
  {
    // Left and right are tried only when the event was not up or down. The selection is updated
    // before Back and Activate are checked, so mSelectedWidgetID already reflects the move.
    if (!HandleNavigation(event))
      HandleButtonLineNavigation(event);
    UpdateSelection();
    // Back is checked before activation and plays the selection sound.
    if (IsBack(event))
    {
      MenuSound::Play(mContext, MenuSound::Selected);
      return Request::Back;
    }
    return IsActivation(event) ? Request::Activate : Request::None;
  }

  bool MenuNavigator::HandleNavigation(const SDL_Event& event)
  {
    // Navigation is ignored while a dialog is shown or when there are no items.
    if (mModalDialogShown || mNumberOfMenuItems == 0)
      return false;
    if (IsUp(event))
    {
      MoveUp();
      return true;
    }
    if (IsDown(event))
    {
      MoveDown();
      return true;
    }
    return false;
  }

  bool MenuNavigator::HandleButtonLineNavigation(const SDL_Event& event)
  {
    if (mModalDialogShown || mNumberOfMenuItems == 0)
      return false;
    // Left on "Cancel" moves to the previous item and Right on "OK" to the next, which fits "OK"
    // directly before "Cancel" in the widget order.
    if (IsLeft(event) && mGUI.mSelectedWidgetID == "Cancel")
    {
      MoveUp();
      return true;
    }
    if (IsRight(event) && mGUI.mSelectedWidgetID == "OK")
    {
      MoveDown();
      return true;
    }
    return false;
  }

  void MenuNavigator::MoveUp()
  {
    if (mEdges == Edges::Stop)
    {
      // Stop clamps at both ends without skipping disabled widgets, and the sound plays even when
      // the cursor does not move.
      mCurrentMenuItem = std::max(mCurrentMenuItem - 1, 0);
      MenuSound::Play(mContext, MenuSound::Select);
      return;
    }
    // Wrap: going up from 0 lands on the last item.
    mCurrentMenuItem = mCurrentMenuItem == 0 ? mNumberOfMenuItems - 1 : mCurrentMenuItem - 1;
    CheckMenuItemPosition(true);
  }

  void MenuNavigator::MoveDown()
  {
    if (mEdges == Edges::Stop)
    {
      mCurrentMenuItem = std::min(mCurrentMenuItem + 1, mNumberOfMenuItems - 1);
      MenuSound::Play(mContext, MenuSound::Select);
      return;
    }
    mCurrentMenuItem = mCurrentMenuItem == mNumberOfMenuItems - 1 ? 0 : mCurrentMenuItem + 1;
    CheckMenuItemPosition(false);
  }

  void MenuNavigator::SetCurrentMenuItem(int index)
  {
    mCurrentMenuItem = std::clamp(index, 0, std::max(mNumberOfMenuItems - 1, 0));
  }

  // Adding N - 1 modulo N steps back by one: with N = 5, a disabled item 0 reached going up moves
  // to 4. The loop is bounded by N steps.
  void MenuNavigator::CheckMenuItemPosition(bool up)
  {
    // Disabled widgets at either end wrap around too; at least one widget is enabled.
    for (int steps = 0;
         steps < mNumberOfMenuItems && mGUI.mWidgets[static_cast<std::size_t>(mCurrentMenuItem)]->isDisabled; ++steps)
      mCurrentMenuItem = (mCurrentMenuItem + (up ? mNumberOfMenuItems - 1 : 1)) % mNumberOfMenuItems;
    MenuSound::Play(mContext, MenuSound::Select);
  }

  void MenuNavigator::UpdateSelection()
  {
    // With no items, mSelectedWidgetID is left unchanged.
    if (mNumberOfMenuItems == 0)
      return;
    mGUI.mSelectedWidgetID = GetCurrentWidget().id;
    // All widgets, including those past mNumberOfMenuItems, are marked; only the one at the cursor
    // is active.
    for (std::size_t index = 0; index < mGUI.mWidgets.size(); ++index)
      mGUI.mWidgets[index]->isActive = static_cast<int>(index) == mCurrentMenuItem;
  }

  bool MenuNavigator::IsActivation(const SDL_Event& event)
  {
    // Return key repeats are ignored; the gamepad's south button also activates.
    return (IsKeyDown(event, SDL_SCANCODE_RETURN) && !event.key.repeat) ||
           IsButtonDown(event, SDL_GAMEPAD_BUTTON_SOUTH);
  }

  bool MenuNavigator::IsBack(const SDL_Event& event)
  {
    return IsKeyDown(event, SDL_SCANCODE_ESCAPE) || IsButtonDown(event, SDL_GAMEPAD_BUTTON_EAST);
  }

  bool MenuNavigator::IsKeyOrButtonDown(const SDL_Event& event)
  {
    return event.type == SDL_EVENT_KEY_DOWN || event.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN;
  }

  bool MenuNavigator::IsUp(const SDL_Event& event)
  {
    return IsKeyDown(event, SDL_SCANCODE_UP) || IsButtonDown(event, SDL_GAMEPAD_BUTTON_DPAD_UP);
  }

  bool MenuNavigator::IsDown(const SDL_Event& event)
  {
    return IsKeyDown(event, SDL_SCANCODE_DOWN) || IsButtonDown(event, SDL_GAMEPAD_BUTTON_DPAD_DOWN);
  }

  bool MenuNavigator::IsLeft(const SDL_Event& event)
  {
    return IsKeyDown(event, SDL_SCANCODE_LEFT) || IsButtonDown(event, SDL_GAMEPAD_BUTTON_DPAD_LEFT);
  }

  bool MenuNavigator::IsRight(const SDL_Event& event)
  {
    return IsKeyDown(event, SDL_SCANCODE_RIGHT) || IsButtonDown(event, SDL_GAMEPAD_BUTTON_DPAD_RIGHT);
  }

  const GUI::Widget& MenuNavigator::GetCurrentWidget() const
  {
    // at() throws when the index is outside the widgets, for example when there are none.
    return *mGUI.mWidgets.at(static_cast<std::size_t>(mCurrentMenuItem));
  }

  const GUI::ModalDialog* MenuNavigator::FindModalDialog(std::uint32_t id) const
  {
    const auto found =
        std::find_if(mModalDialogs.begin(), mModalDialogs.end(), [id](const auto& dialog) { return dialog.id == id; });
    // Points into mModalDialogs; with duplicate ids the first one is found.
    return found == mModalDialogs.end() ? nullptr : &*found;
  }

  void MenuNavigator::ShowModalDialog(const GUI::ModalDialog* dialog)
  {
    MenuSound::Play(mContext, MenuSound::Selected);
    mCurrentModalDialog = dialog;
    mGUI.mSelectedWidgetID.clear();
    mModalDialogShown = true;
  }

  void MenuNavigator::CloseModalDialog()
  {
    mCurrentModalDialog = nullptr;
    mModalDialogShown = false;
  }

  // No-op when no dialog is shown.
  void MenuNavigator::SetButtonSelection(const std::string& selection)
  {
    if (!mCurrentModalDialog)
      return;
    for (auto& dialog : mModalDialogs)
      if (&dialog == mCurrentModalDialog)
        dialog.buttonSelection = selection;
  }
}
