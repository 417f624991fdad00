// The controls menu: the bindings table and rebinding.
#include "states/ControlsState.h"

#include "core/StateContext.h"
#include "core/StateManager.h"
#include "framework/Framework.h"
#include "gui/MenuDrawing.h"
#include "gui/MenuSound.h"
#include "render/Program.h"
#include "resources/ResourceManager.h"
#include "resources/TextureHandle.h"
#include "text/Font.h"
#include "text/FontManager.h"
#include "text/LocalizationManager.h"
#include "text/Utils.h"

#include <SDL3/SDL_gamepad.h>
#include <SDL3/SDL_keyboard.h>
#include <glad/gl.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Vellmarch
{
  const std::string ControlsState::MenuFile = "data/base/menus/controls_menu.json";
  const std::string ControlsState::ModalDialogFile = "data/base/menus/controls_menu_modal_dialogs.json";

  namespace
  {
    // The localization section that holds this menu's title, headers, labels and the "InvalidKey"
    // text.
    const std::string Section = "ControlsMenu";

    bool IsKeyDown(const SDL_Event& event, SDL_Scancode scancode)
    {
      return event.type == SDL_EVENT_KEY_DOWN && event.key.scancode == scancode;
    }

    bool IsButtonDown(const SDL_Event& event, SDL_GamepadButton button)
    {
      return event.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN && event.gbutton.button == button;
    }

    // Return or Backspace (not a key repeat), or the gamepad's South or West button.
    bool IsRowActivation(const SDL_Event& event)
    {
      // Repeats are refused, so a held Return or Backspace opens the capture dialog only once.
      if (event.type == SDL_EVENT_KEY_DOWN)
        return !event.key.repeat &&
               (event.key.scancode == SDL_SCANCODE_RETURN || event.key.scancode == SDL_SCANCODE_BACKSPACE);
      return IsButtonDown(event, SDL_GAMEPAD_BUTTON_SOUTH) || IsButtonDown(event, SDL_GAMEPAD_BUTTON_WEST);
    }

    // The actions 0, 1, 2 ... up to the first one the map lacks; an entry under any other
    // number (an action ID 0 in the bindings file lands under 255) is no row of the table.
    int CountActions(const Utils::PlayerActionMap& actions)
    {
      int count = 0;
      // With actions 0 to 9 present and 10 missing, the count is 10 even if action 12 exists; the
      // loop stops at 256 at most.
      while (count < 256 && actions.count(static_cast<Utils::PlayerActionType>(count)) != 0)
        ++count;
      return count;
    }

    const Utils::PlayerAction& Action(const Utils::PlayerActionMap& actions, int index)
    {
      // at throws std::out_of_range for an index the map lacks, such as a row number beyond the
      // counted actions.
      return actions.at(static_cast<Utils::PlayerActionType>(index));
    }

    Utils::PlayerAction& Action(Utils::PlayerActionMap& actions, int index)
    {
      return actions.at(static_cast<Utils::PlayerActionType>(index));
    }
  }

  ControlsState::ControlsState(StateManager* stateManager, StateContext* context)
    : SettingsPage(stateManager, context, MenuFile, "Controls", "ControlsMenuScreenHelp",
                   {{"GameControllerAvailable", [context] { return context->framework->mHasGameControllers; }}})
  {
    // Rebinding edits a copy; StateManager::mPlayerActions changes only on OK.
    mEditedPlayerActions = StateManager::mPlayerActions;
    mNumberOfActions = CountActions(mEditedPlayerActions);
    // With no game controller the table starts with the keyboard bindings.
    mShowKeyboardBindings = !mContext->framework->mHasGameControllers;
    ResourceManager& resources = *mContext->resourceManager;
    mModalDialogTexture = resources.GetResource<TextureHandle>(ResourceType::Texture, "MenuModalDialog");
    mSelectionTexture = resources.GetResource<TextureHandle>(ResourceType::Texture, "MenuSelection");
    // Checked first, because CheckMenuFileLayout and FillRows reach the first seven widgets by
    // position.
    if (mGUI->mWidgets.size() < static_cast<std::size_t>(NumberOfMenuItems))
      throw std::runtime_error("Controls menu definition file holds " + std::to_string(mGUI->mWidgets.size()) +
                               " widgets, but needs " + std::to_string(NumberOfMenuItems) +
                               ": the action rows \"1\" to \"7\" and four buttons!");

    // Each visible action's row is found by the ID of its number plus one; the row for action 0
    // starts active, and a locked binding disables its row.
    for (int index = mFirstVisibleAction; index < mEndVisibleAction; ++index)
    {
      const Utils::PlayerAction& action = Action(mEditedPlayerActions, index);
      const std::string id = std::to_string(index + 1);
      const auto row = std::find_if(mGUI->mWidgets.begin(), mGUI->mWidgets.end(),
                                    [&id](const auto& widget) { return widget->id == id; });
      if (row == mGUI->mWidgets.end())
        throw std::runtime_error("Could not find widget with ID: " + id);
      (*row)->labelID = action.labelID;
      (*row)->isActive = index == 0;
      (*row)->isDisabled = action.bindingLocked;
      (*row)->actionIndex = index;
    }
    // Runs after the rows were found by ID, so a file that holds them in the wrong order still
    // fails here.
    CheckMenuFileLayout();

    mNavigator = std::make_unique<MenuNavigator>(mContext, *mGUI, MenuNavigator::Edges::Stop, NumberOfMenuItems);
    mNavigator->SetModalDialogs(GUI::LoadModalDialogs(ModalDialogFile));
  }

  ControlsState::~ControlsState() = default;

  void ControlsState::CheckMenuFileLayout() const
  {
    // Rows and buttons are known by their place, so the rows must be the first seven widgets.
    for (int position = 0; position < NumberOfRows; ++position)
    {
      const GUI::Widget& widget = *mGUI->mWidgets[static_cast<std::size_t>(position)];
      const std::string id = std::to_string(position + 1);
      if (widget.type != GUI::WidgetType::KeyBtnSelection || widget.id != id)
        throw std::runtime_error("Controls menu definition file must hold the action row \"" + id +
                                 "\" at position " + std::to_string(position) + "!");
    }
  }

  // Keeps mSelectedAction in step with the row the current menu item shows; the buttons below the
  // rows leave it unchanged.
  void ControlsState::Pointed()
  {
    // A row pointed at is the action it shows.
    if (mNavigator->GetCurrentMenuItem() < NumberOfRows)
      mSelectedAction = mFirstVisibleAction + mNavigator->GetCurrentMenuItem();
  }

  bool ControlsState::HandleInput(const SDL_Event& event)
  {
    // A dialog opens on a press, and the repeats of that key must not answer it: the capture
    // would bind Return or Backspace, and a held Escape would close it and then leave.
    if (mNavigator->IsModalDialogShown() && event.type == SDL_EVENT_KEY_DOWN && event.key.repeat)
      return false;
    // Read once, before any dialog handling, so MoveRowWindow sees the same press the navigator
    // has just acted on.
    const bool up = MenuNavigator::IsUp(event);
    const bool down = MenuNavigator::IsDown(event);
    if (!mNavigator->IsModalDialogShown())
    {
      if (up)
        mNavigator->MoveUp();
      else if (down)
        mNavigator->MoveDown();
      else
        mNavigator->HandleButtonLineNavigation(event);
      // Back leaves without copying the edited bindings, as Cancel does.
      if (MenuNavigator::IsBack(event))
      {
        MenuSound::Play(mContext, MenuSound::Selected);
        RequestStateRemoval();
      }
    }
    else if (!MenuNavigator::IsBack(event) && UpdateModalDialog(event))
    {
      // The event has become a binding and the dialog is closed; Back skips capture and reaches
      // HandleOpenDialog instead, which closes the dialog without binding.
      return false;
    }

    if (mNavigator->IsModalDialogShown())
    {
      // While a dialog stays open the table neither scrolls nor opens anything.
      HandleOpenDialog(event);
      return false;
    }

    // The window moves before UpdateSelection and activation, so both see the rows as they now
    // stand.
    MoveRowWindow(up, down);
    mNavigator->UpdateSelection();
    ActivateSelectedItem(event);
    return false;
  }

  void ControlsState::MoveRowWindow(bool up, bool down)
  {
    const int lastRow = NumberOfRows - 1;
    if (down)
    {
      const int next = mSelectedAction + 1;
      // On the last action a down step changes nothing here.
      if (next < mNumberOfActions)
      {
        mSelectedAction = next;
        // With 10 actions and actions 0 to 6 shown, a down step from action 6 selects 7, keeps the
        // cursor on the last row and shifts the window to actions 1 to 7.
        if (next > lastRow)
        {
          mNavigator->SetCurrentMenuItem(lastRow);
          if (mEndVisibleAction < mNumberOfActions)
          {
            ++mFirstVisibleAction;
            ++mEndVisibleAction;
          }
        }
        FillRows();
      }
    }

    const int current = mNavigator->GetCurrentMenuItem();
    // The buttons below the rows stand for no action.
    if (current > lastRow)
      return;
    if (current == lastRow)
    {
      // If the cursor is on the last row while action 0 is still selected, the selection becomes
      // action 6.
      if (mSelectedAction == 0)
        mSelectedAction = lastRow;
    }
    else if (up && mSelectedAction > 0)
    {
      --mSelectedAction;
      if (mSelectedAction > lastRow - 1)
      {
        mNavigator->SetCurrentMenuItem(lastRow);
        if (mFirstVisibleAction > 0)
        {
          --mFirstVisibleAction;
          --mEndVisibleAction;
        }
      }
      // The rows are refilled after every accepted step, even when the window did not move.
      FillRows();
    }
  }

  void ControlsState::FillRows()
  {
    for (int index = mFirstVisibleAction; index < mEndVisibleAction; ++index)
    {
      const Utils::PlayerAction& action = Action(mEditedPlayerActions, index);
      // Row r shows action mFirstVisibleAction + r; isActive is left as the navigator set it.
      GUI::Widget& row = *mGUI->mWidgets[static_cast<std::size_t>(index - mFirstVisibleAction)];
      row.labelID = action.labelID;
      row.actionIndex = index;
      row.isDisabled = action.bindingLocked;
    }
  }

  void ControlsState::ActivateSelectedItem(const SDL_Event& event)
  {
    const int position = mNavigator->GetCurrentMenuItem();
    const GUI::Widget& widget = mNavigator->GetCurrentWidget();
    if (position < NumberOfRows)
    {
      // Rows open the capture dialog for the view on show; a row with a locked binding is disabled
      // and opens nothing.
      if (IsRowActivation(event) && !widget.isDisabled)
        OpenModalDialog(mShowKeyboardBindings ? KeyCaptureDialogID : ButtonCaptureDialogID);
      return;
    }
    if (!MenuNavigator::IsActivation(event))
      return;

    switch (static_cast<Item>(position))
    {
    case Item::ResetBindings:
      OpenModalDialog(ResetDialogID);
      break;
    case Item::SwitchBindings:
    {
      if (widget.isDisabled)
        break;
      MenuSound::Play(mContext, MenuSound::Selected);
      // Only the view changes; both kinds of binding keep their edits.
      mShowKeyboardBindings = !mShowKeyboardBindings;
      // The toggle names the view it leads to.
      mGUI->mWidgets[static_cast<std::size_t>(Item::SwitchBindings)]->labelID =
          mShowKeyboardBindings ? "ControllerBindings" : "KeyboardBindings";
      break;
    }
    case Item::OK:
      MenuSound::Play(mContext, MenuSound::Selected);
      // Only the key and the button are copied back, so labels, locks and defaults in the live
      // table stay as they are.
      for (int index = 0; index < mNumberOfActions; ++index)
      {
        const Utils::PlayerAction& edited = Action(mEditedPlayerActions, index);
        Utils::PlayerAction& action = Action(StateManager::mPlayerActions, index);
        action.key = edited.key;
        action.button = edited.button;
      }
      mContext->framework->SaveGameSettings(StateManager::mPlayerActions);
      RequestStateRemoval();
      break;
    case Item::Cancel:
      MenuSound::Play(mContext, MenuSound::Selected);
      RequestStateRemoval();
      break;
    }
  }

  void ControlsState::OpenModalDialog(std::uint32_t id)
  {
    const GUI::ModalDialog* dialog = mNavigator->FindModalDialog(id);
    // An ID missing from the dialog file leaves the dialog closed without notice.
    if (!dialog)
      return;
    mNavigator->ShowModalDialog(dialog);
    if (id == ResetDialogID)
      mGUI->mSelectedWidgetID = dialog->buttonSelection.value();
  }

  bool ControlsState::UpdateModalDialog(const SDL_Event& event)
  {
    const GUI::ModalDialog* dialog = mNavigator->GetCurrentModalDialog();
    if (!mNavigator->IsModalDialogShown() || !dialog)
      return false;
    // Returns true only when the event became a binding, which ends HandleInput before
    // HandleOpenDialog runs.
    switch (dialog->id)
    {
    case KeyCaptureDialogID:
      // Key releases and other events leave the key capture open.
      if (event.type != SDL_EVENT_KEY_DOWN)
        return false;
      MenuSound::Play(mContext, MenuSound::Selected);
      SetKeyBinding(event.key.scancode);
      return true;
    case ButtonCaptureDialogID:
      // Stick and trigger motion are not button presses, so they never become a binding.
      if (event.type != SDL_EVENT_GAMEPAD_BUTTON_DOWN)
        return false;
      MenuSound::Play(mContext, MenuSound::Selected);
      SetControllerBinding(event.gbutton.button);
      return true;
    default:
      if (!dialog->buttonSelection)
        return false;
      // Left picks Yes and right picks No; a step toward the answer already chosen does nothing.
      if (MenuNavigator::IsLeft(event) && *dialog->buttonSelection == "No")
      {
        mNavigator->SetButtonSelection("Yes");
        MenuSound::Play(mContext, MenuSound::Select);
        mGUI->mSelectedWidgetID = "Yes";
      }
      else if (MenuNavigator::IsRight(event) && *dialog->buttonSelection == "Yes")
      {
        mNavigator->SetButtonSelection("No");
        MenuSound::Play(mContext, MenuSound::Select);
        mGUI->mSelectedWidgetID = "No";
      }
      return false;
    }
  }

  void ControlsState::HandleOpenDialog(const SDL_Event& event)
  {
    const GUI::ModalDialog* dialog = mNavigator->GetCurrentModalDialog();
    if (!dialog)
      return;
    switch (dialog->id)
    {
    case KeyCaptureDialogID:
      // Escape closes the key capture and leaves the binding as it was.
      if (IsKeyDown(event, SDL_SCANCODE_ESCAPE))
        mNavigator->CloseModalDialog();
      break;
    case ButtonCaptureDialogID:
      // Back closes the button capture and leaves the binding as it was.
      if (MenuNavigator::IsBack(event))
        mNavigator->CloseModalDialog();
      break;
    default:
      // The yes/no question closes only by an answer.
      if (!dialog->buttonSelection || mGUI->mSelectedWidgetID != *dialog->buttonSelection ||
          !MenuNavigator::IsActivation(event))
        break;
      MenuSound::Play(mContext, MenuSound::Selected);
      // Yes resets only the edited copy; the defaults reach the live table and the file only on
      // OK, and No just closes.
      if (*dialog->buttonSelection == "Yes")
        for (int index = 0; index < mNumberOfActions; ++index)
        {
          Utils::PlayerAction& action = Action(mEditedPlayerActions, index);
          action.key = action.defaultKey;
          action.button = action.defaultButton;
        }
      mNavigator->CloseModalDialog();
      break;
    }
  }

  void ControlsState::SetKeyBinding(const SDL_Scancode& scancode)
  {
    // Escape never becomes a binding; the dialog closes either way.
    if (scancode != SDL_SCANCODE_ESCAPE)
      Action(mEditedPlayerActions, mNavigator->GetCurrentWidget().actionIndex.value()).key = scancode;
    mNavigator->CloseModalDialog();
  }

  void ControlsState::SetControllerBinding(const unsigned char& button)
  {
    // The East button is never bound; the dialog closes either way.
    if (button != SDL_GAMEPAD_BUTTON_EAST)
      Action(mEditedPlayerActions, mNavigator->GetCurrentWidget().actionIndex.value()).button = button;
    mNavigator->CloseModalDialog();
  }

  std::string ControlsState::BindingText(const GUI::Widget& row) const
  {
    if (!mShowKeyboardBindings)
    {
      if (!row.actionIndex)
        return "";
      // A button outside SDL's range, or one with no name, shows an empty cell.
      const int button = Action(mEditedPlayerActions, *row.actionIndex).button;
      const char* name = button >= 0 && button < SDL_GAMEPAD_BUTTON_COUNT
                             ? SDL_GetGamepadStringForButton(static_cast<SDL_GamepadButton>(button))
                             : nullptr;
      return name ? name : "";
    }
    // Shown for a row with no action, a key outside the scancodes, or a key with no name.
    const std::string invalid = mContext->localizationManager->GetString(Section, "InvalidKey");
    if (!row.actionIndex)
      return invalid;
    const int key = Action(mEditedPlayerActions, *row.actionIndex).key;
    // The settings file allows -1 and 512, which are no scancodes.
    if (key < 0 || key >= SDL_SCANCODE_COUNT)
      return invalid;
    // The name is that of the key the current keyboard layout gives this scancode.
    const std::string name =
        SDL_GetKeyName(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(key), SDL_KMOD_NONE, true));
    // Key names are UTF-8 and may be "^" or "\", which the font would read as a colour tag
    // or an escape.
    return name.empty() ? invalid : Utils::LiteralText(Utils::UTF8ToLatin9(name));
  }

  void ControlsState::Render()
  {
    const Frame frame = BeginFrame();
    Font& font = frame.font;
    const LocalizationManager& texts = frame.texts;
    Framework* framework = mContext->framework;
    const float width = frame.width;
    const float height = frame.height;
    const auto textHeight = [&font](const std::string& text) { return static_cast<float>(font.GetTextHeight(text)); };
    // While a dialog is open only the dialog answers the mouse.
    const bool pointable = !mNavigator->IsModalDialogShown();

    const float selectionWidth = Utils::ScaleSize(static_cast<float>(mSelectionTexture->mWidth), width);
    const float selectionHeight = Utils::ScaleSize(static_cast<float>(mSelectionTexture->mHeight), height);
    // The table's eleven lines, centred a little low so the title and the column headers
    // above them stay in the window; the title sits one line above the headers.
    const float lineHeight = frame.lineHeight;
    // In a 720-pixel-high window with 40-pixel lines, (720 - 11 * 40 + 40) / 2 = 160 for the first
    // row; the headers sit 29 scaled pixels above it.
    float y = std::floor((height - static_cast<float>(NumberOfMenuItems) * lineHeight + lineHeight) * 0.5f);
    const float headerY = y - Utils::ScaleSize(29.0f, height);

    RenderTitle(frame, Section, headerY - lineHeight);
    // The two column headers are drawn in the disabled colour, left of and right of the centre;
    // the second names the bindings on show.
    font.RenderText(texts.GetString(Section, "Action"), Font::HorizontalAlignment::Left, Font::VerticalAlignment::None,
                    glm::vec3((width - Utils::ScaleSize(900.0f, width)) * 0.5f, headerY, 0.0f), width, height,
                    MenuDrawing::DisabledItemColor, true);
    font.RenderText(texts.GetString(Section, mShowKeyboardBindings ? "Keyboard" : "Controller"),
                    Font::HorizontalAlignment::Left, Font::VerticalAlignment::None,
                    glm::vec3((width + Utils::ScaleSize(120.0f, width)) * 0.5f, headerY, 0.0f), width, height,
                    MenuDrawing::DisabledItemColor, true);

    for (std::size_t position = 0; position < mGUI->mWidgets.size(); ++position)
    {
      const GUI::Widget& widget = *mGUI->mWidgets[position];
      const glm::vec4 color = MenuDrawing::WidgetColor(widget);
      if (widget.type == GUI::WidgetType::KeyBtnSelection)
      {
        // The highlight texture marks the active row, centred to the right of the window's centre
        // behind the binding column.
        if (widget.isActive)
          GUI::RenderTexture(framework, mProgram.get(), &mQuadMesh, mSelectionTexture, 0, selectionWidth,
                             selectionHeight, (width + Utils::ScaleSize(500.0f, width)) * 0.5f, y);
        const std::string name = texts.GetString(Section, widget.labelID);
        const float textY = y + Utils::ScaleSize(8.0f, height);
        font.RenderText(name, Font::HorizontalAlignment::Left, Font::VerticalAlignment::None,
                        glm::vec3(width * 0.5f - Utils::ScaleSize(450.0f, width), textY, 0.0f), width, height, color,
                        true);
        font.RenderText(BindingText(widget), Font::HorizontalAlignment::Left, Font::VerticalAlignment::None,
                        glm::vec3(width * 0.5f + Utils::ScaleSize(60.0f, width), textY, 0.0f), width, height, color,
                        true);
        if (pointable)
        {
          // The whole row, from the action's name to the end of the binding column.
          const float top = textY - 0.8f * static_cast<float>(font.GetLineHeight());
          mPointer.Add({static_cast<int>(position), MenuPointer::Part::Item,
                        width * 0.5f - Utils::ScaleSize(450.0f, width), top,
                        width * 0.5f + Utils::ScaleSize(500.0f, width), top + static_cast<float>(font.GetLineHeight())});
        }
        y += textHeight(name);
      }
      else if (widget.type == GUI::WidgetType::Button)
      {
        // A blank line separates the action rows from the buttons.
        if (position == static_cast<std::size_t>(Item::ResetBindings))
          y += textHeight(" ");
        const std::string label = texts.GetString(Section, widget.labelID);
        float offset = 0.0f;
        if (position == static_cast<std::size_t>(Item::OK))
          offset = -Utils::ScaleSize(268.0f, width);
        else if (position > static_cast<std::size_t>(Item::OK))
          offset = Utils::ScaleSize(168.0f, width);
        // The active button is marked with brackets as well as by its colour.
        const std::string text = widget.isActive ? "[ " + label + " ]" : label;
        const float textY = y + Utils::ScaleSize(8.0f, height);
        font.RenderText(text, Font::HorizontalAlignment::Center, Font::VerticalAlignment::None,
                        glm::vec3(offset, textY, 0.0f), width, height, color, true);
        if (pointable)
          mPointer.AddText(static_cast<int>(position), MenuPointer::Part::Item, font, text,
                           Font::HorizontalAlignment::Center, offset, textY, width);
        // Reset and the view toggle each take a line; OK stays on the line that Cancel then shares
        // and ends, OK left of centre and Cancel right of it.
        if (position < static_cast<std::size_t>(Item::OK) || position == static_cast<std::size_t>(Item::Cancel))
          y += textHeight(label);
      }
    }

    RenderHints(frame, pointable);

    const GUI::ModalDialog* dialog = mNavigator->GetCurrentModalDialog();
    if (mNavigator->IsModalDialogShown() && dialog)
    {
      std::vector<std::string> lines;
      // Every text in the dialog's message section becomes a line, in the order the localization
      // manager returns them.
      for (const auto& [id, line] : texts.GetSectionItems(dialog->messageID))
        lines.push_back(line);
      std::string yesLabel;
      std::string noLabel;
      glm::vec4 yesColor = MenuDrawing::ItemColor;
      glm::vec4 noColor = MenuDrawing::ItemColor;
      // A dialog without button labels or a chosen answer is drawn with empty button labels.
      if (dialog->buttonLabelIDs && dialog->buttonSelection)
      {
        yesLabel = texts.GetString("YesNoDialog", dialog->buttonLabelIDs->at(0));
        noLabel = texts.GetString("YesNoDialog", dialog->buttonLabelIDs->at(1));
        // The chosen answer is bracketed and drawn in the active colour, the other one in the
        // plain item colour.
        std::string& chosen = *dialog->buttonSelection == "Yes" ? yesLabel : noLabel;
        chosen = "[ " + chosen + " ]";
        (*dialog->buttonSelection == "Yes" ? yesColor : noColor) = MenuDrawing::ActiveItemColor;
      }
      // A click on a capture dialog cancels it, as Escape does.
      if (dialog->id != ResetDialogID)
        mPointer.AddDialog(width, height, SDL_SCANCODE_ESCAPE);
      GUI::RenderModalDialog(framework, mProgram.get(), &mQuadMesh, &font, lines, yesLabel, noLabel, yesColor, noColor,
                             MenuDrawing::DialogTextColor, mModalDialogTexture,
                             Utils::ScaleSize(static_cast<float>(mModalDialogTexture->mWidth), width),
                             Utils::ScaleSize(static_cast<float>(mModalDialogTexture->mHeight), height), &mPointer);
    }
    glEnable(GL_DEPTH_TEST);
  }
}
