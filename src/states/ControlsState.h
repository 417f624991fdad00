// The controls menu: a table of the player actions with their key or gamepad button, in
// which the player rebinds a row by pressing the new key or button, resets every binding,
// switches between the keyboard and the controller view, and keeps the changes ("OK",
// which also writes the settings file) or drops them. Edits live in a private copy of
// the action map until "OK".
#pragma once

#include "framework/PlayerAction.h"
#include "states/SettingsPage.h"

#include <SDL3/SDL_scancode.h>

#include <memory>
#include <string>

namespace Vellmarch
{
  class TextureHandle;

  class ControlsState : public SettingsPage
  {
  public:
    static const std::string MenuFile;
    static const std::string ModalDialogFile;
    // The table's places: seven action rows, then four buttons.
    static constexpr int NumberOfRows = 7;
    static constexpr int NumberOfMenuItems = 11;

    // Throws when the menu file does not hold the action rows "1" to "7" at positions 0 to
    // 6 followed by the four buttons.
    ControlsState(StateManager* stateManager, StateContext* context);
    ~ControlsState() override;

    bool HandleInput(const SDL_Event& event) override;
    void Render() override;

    // Binds the key to the action of the selected row and closes the capture dialog;
    // Escape only closes it.
    void SetKeyBinding(const SDL_Scancode& scancode);
    // The same for a gamepad button; East only closes the dialog.
    void SetControllerBinding(const unsigned char& button);
    // An event while a dialog is open; true when a capture took it.
    bool UpdateModalDialog(const SDL_Event& event);

    const Utils::PlayerActionMap& GetEditedPlayerActions() const { return mEditedPlayerActions; }
    bool ShowsKeyboardBindings() const { return mShowKeyboardBindings; }
    int GetFirstVisibleAction() const { return mFirstVisibleAction; }
    // What a row shows in the binding column of the current view.
    std::string BindingText(const GUI::Widget& row) const;

  private:
    void Pointed() override;
    enum class Item : int
    {
      ResetBindings = 7,
      SwitchBindings = 8,
      OK = 9,
      Cancel = 10
    };
    static constexpr std::uint32_t ResetDialogID = 1;
    static constexpr std::uint32_t KeyCaptureDialogID = 2;
    static constexpr std::uint32_t ButtonCaptureDialogID = 3;

    // Keeps the rows on the actions around the cursor when there are more actions than rows.
    void MoveRowWindow(bool up, bool down);
    void FillRows();
    // Escape or East while a dialog is open.
    void HandleOpenDialog(const SDL_Event& event);
    void ActivateSelectedItem(const SDL_Event& event);
    void OpenModalDialog(std::uint32_t id);
    void CheckMenuFileLayout() const;

    Utils::PlayerActionMap mEditedPlayerActions;
    TextureHandle* mModalDialogTexture = nullptr;
    TextureHandle* mSelectionTexture = nullptr;
    int mFirstVisibleAction = 0;
    int mEndVisibleAction = NumberOfRows;
    int mSelectedAction = 0;
    int mNumberOfActions = 0;
    bool mShowKeyboardBindings = true;
  };
}
