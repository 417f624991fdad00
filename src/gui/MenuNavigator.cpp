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
      return event.type == SDL_EVENT_KEY_DOWN && event.key.scancode == scancode;
    }

    bool IsButtonDown(const SDL_Event& event, SDL_GamepadButton button)
    {
      return event.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN && event.gbutton.button == button;
    }
  }

  MenuNavigator::MenuNavigator(StateContext* context, GUI& gui)
    : mContext(context), mGUI(gui), mNumberOfMenuItems(static_cast<int>(gui.mWidgets.size()))
  {
    const auto firstEnabled =
        std::find_if(gui.mWidgets.begin(), gui.mWidgets.end(), [](const auto& widget) { return !widget->isDisabled; });
    mCurrentMenuItem = firstEnabled == gui.mWidgets.end() ? 0 : static_cast<int>(firstEnabled - gui.mWidgets.begin());
  }

  bool MenuNavigator::HandleNavigation(const SDL_Event& event)
  {
    if (mModalDialogShown || mNumberOfMenuItems == 0)
      return false;
    if (IsKeyDown(event, SDL_SCANCODE_UP) || IsButtonDown(event, SDL_GAMEPAD_BUTTON_DPAD_UP))
    {
      MoveUp();
      return true;
    }
    if (IsKeyDown(event, SDL_SCANCODE_DOWN) || IsButtonDown(event, SDL_GAMEPAD_BUTTON_DPAD_DOWN))
    {
      MoveDown();
      return true;
    }
    return false;
  }

  void MenuNavigator::MoveUp()
  {
    mCurrentMenuItem = mCurrentMenuItem == 0 ? mNumberOfMenuItems - 1 : mCurrentMenuItem - 1;
    CheckMenuItemPosition(true);
  }

  void MenuNavigator::MoveDown()
  {
    mCurrentMenuItem = mCurrentMenuItem == mNumberOfMenuItems - 1 ? 0 : mCurrentMenuItem + 1;
    CheckMenuItemPosition(false);
  }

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
    if (mNumberOfMenuItems == 0)
      return;
    mGUI.mSelectedWidgetID = GetCurrentWidget().id;
    for (std::size_t index = 0; index < mGUI.mWidgets.size(); ++index)
      mGUI.mWidgets[index]->isActive = static_cast<int>(index) == mCurrentMenuItem;
  }

  bool MenuNavigator::IsActivation(const SDL_Event& event)
  {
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

  const GUI::Widget& MenuNavigator::GetCurrentWidget() const
  {
    return *mGUI.mWidgets.at(static_cast<std::size_t>(mCurrentMenuItem));
  }

  const GUI::ModalDialog* MenuNavigator::FindModalDialog(std::uint32_t id) const
  {
    const auto found =
        std::find_if(mModalDialogs.begin(), mModalDialogs.end(), [id](const auto& dialog) { return dialog.id == id; });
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
}
