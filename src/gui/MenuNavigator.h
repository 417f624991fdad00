// Moving through a menu, shared by every menu screen: Up and Down wrap around and skip
// disabled widgets (or, for a fixed table, stop at the ends), Return or the gamepad's South
// button activates, Escape or East goes back (presses that are meant once never take key
// repeats; only moving the cursor does); and the screen's modal dialogs, of which one
// at a time is open.
#pragma once

#include "gui/GUI.h"

#include <SDL3/SDL_events.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Vellmarch
{
  struct StateContext;

  class MenuNavigator
  {
  public:
    // How the cursor meets the ends of the list.
    enum class Edges : std::uint8_t
    {
      // Wraps around and skips disabled widgets; starts on the first enabled widget.
      Wrap = 0,
      // Stops at the first and the last item and lands on disabled widgets too; starts on
      // the first item.
      Stop = 1
    };

    // The GUI must be initialised and outlive the navigator.
    MenuNavigator(StateContext* context, GUI& gui);
    // Moves over the first numberOfItems widgets only (at most the GUI's widgets).
    MenuNavigator(StateContext* context, GUI& gui, Edges edges, int numberOfItems);

    // What an event asks of the screen once the shared handling is done.
    enum class Request : std::uint8_t
    {
      None = 0,
      // Escape or East: "selected.wav" has played, the screen leaves.
      Back = 1,
      // Return or South on the selected item (no sound played yet).
      Activate = 2
    };

    // The turn every menu screen takes for an event while none of its dialogs is open:
    // moves the cursor (sideways too over an OK/Cancel line), puts the selection into the
    // GUI and answers what the screen has to do.
    Request HandleMenuEvent(const SDL_Event& event);
    // Up (key or D-pad) moves up, Down moves down, each with "select.wav"; answers whether
    // the event was one of them. Nothing moves while a dialog is open.
    bool HandleNavigation(const SDL_Event& event);
    // Left on the "Cancel" button moves up and Right on the "OK" button moves down, so the
    // two buttons that share a line are reached sideways; answers whether it moved.
    bool HandleButtonLineNavigation(const SDL_Event& event);
    void MoveUp();
    void MoveDown();
    // The item under the mouse pointer becomes the selected one, with "select.wav" when the
    // selection changes; a disabled item of a wrapping menu and any item while a dialog is
    // open are left alone.
    void PointAt(int index);
    // The cursor put on an item directly, as a screen that scrolls its rows does.
    void SetCurrentMenuItem(int index);
    // Steps on past disabled widgets in the direction of the move, then plays "select.wav".
    void CheckMenuItemPosition(bool up);
    // Puts the current position into the GUI: the selected id and the active flags.
    void UpdateSelection();

    // Return (not a key repeat) or the gamepad's South button.
    static bool IsActivation(const SDL_Event& event);
    // Escape (not a key repeat) or the gamepad's East button: a held Escape goes back once.
    static bool IsBack(const SDL_Event& event);
    // Any key press (not a key repeat) or gamepad button press.
    static bool IsKeyOrButtonDown(const SDL_Event& event);
    // Arrow keys or the D-pad; key repeats count.
    static bool IsUp(const SDL_Event& event);
    static bool IsDown(const SDL_Event& event);
    static bool IsLeft(const SDL_Event& event);
    static bool IsRight(const SDL_Event& event);

    int GetCurrentMenuItem() const { return mCurrentMenuItem; }
    int GetNumberOfMenuItems() const { return mNumberOfMenuItems; }
    const GUI::Widget& GetCurrentWidget() const;

    void SetModalDialogs(std::vector<GUI::ModalDialog> dialogs) { mModalDialogs = std::move(dialogs); }
    // Null when the screen has no dialog with that id.
    const GUI::ModalDialog* FindModalDialog(std::uint32_t id) const;
    // Makes the dialog the open one with "selected.wav"; the selection is cleared meanwhile.
    void ShowModalDialog(const GUI::ModalDialog* dialog);
    void CloseModalDialog();
    // Chooses the yes or the no button of the open dialog, which keeps the choice for the
    // next time it opens.
    void SetButtonSelection(const std::string& selection);
    bool IsModalDialogShown() const { return mModalDialogShown; }
    const GUI::ModalDialog* GetCurrentModalDialog() const { return mCurrentModalDialog; }

  private:
    StateContext* mContext;
    GUI& mGUI;
    Edges mEdges = Edges::Wrap;
    int mCurrentMenuItem = 0;
    int mNumberOfMenuItems = 0;
    std::vector<GUI::ModalDialog> mModalDialogs;
    const GUI::ModalDialog* mCurrentModalDialog = nullptr;
    bool mModalDialogShown = false;
  };
}
