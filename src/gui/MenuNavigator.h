// Moving through a menu, shared by every menu screen: Up and Down wrap around and skip
// disabled widgets, Return or the gamepad's South button activates, Escape or East goes
// back; and the screen's modal dialogs, of which one at a time is open.
#pragma once

#include "gui/GUI.h"

#include <SDL3/SDL_events.h>

#include <cstdint>
#include <vector>

namespace Vellmarch
{
  struct StateContext;

  class MenuNavigator
  {
  public:
    // The GUI must be initialised and outlive the navigator.
    MenuNavigator(StateContext* context, GUI& gui);

    // Up (key or D-pad) moves up, Down moves down, each with "select.wav"; answers whether
    // the event was one of them. Nothing moves while a dialog is open.
    bool HandleNavigation(const SDL_Event& event);
    void MoveUp();
    void MoveDown();
    // Steps on past disabled widgets in the direction of the move, then plays "select.wav".
    void CheckMenuItemPosition(bool up);
    // Puts the current position into the GUI: the selected id and the active flags.
    void UpdateSelection();

    // Return (not a key repeat) or the gamepad's South button.
    static bool IsActivation(const SDL_Event& event);
    // Escape or the gamepad's East button.
    static bool IsBack(const SDL_Event& event);
    // Any key press or gamepad button press.
    static bool IsKeyOrButtonDown(const SDL_Event& event);

    int GetCurrentMenuItem() const { return mCurrentMenuItem; }
    int GetNumberOfMenuItems() const { return mNumberOfMenuItems; }
    const GUI::Widget& GetCurrentWidget() const;

    void SetModalDialogs(std::vector<GUI::ModalDialog> dialogs) { mModalDialogs = std::move(dialogs); }
    // Null when the screen has no dialog with that id.
    const GUI::ModalDialog* FindModalDialog(std::uint32_t id) const;
    // Makes the dialog the open one with "selected.wav"; the selection is cleared meanwhile.
    void ShowModalDialog(const GUI::ModalDialog* dialog);
    void CloseModalDialog();
    bool IsModalDialogShown() const { return mModalDialogShown; }
    const GUI::ModalDialog* GetCurrentModalDialog() const { return mCurrentModalDialog; }

  private:
    StateContext* mContext;
    GUI& mGUI;
    int mCurrentMenuItem = 0;
    int mNumberOfMenuItems = 0;
    std::vector<GUI::ModalDialog> mModalDialogs;
    const GUI::ModalDialog* mCurrentModalDialog = nullptr;
    bool mModalDialogShown = false;
  };
}
