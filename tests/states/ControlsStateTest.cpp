// The controls menu with the real menu files: rebinding a key or a button through the
// capture dialogs, keeping the change with "OK" (into the action map and config.ini, read
// back by a fresh load) or dropping it, the reset question, the two views, the table's
// navigation, and menu files that do not have the table's layout.
#include "SettingsMenuTestSupport.h"

#include "framework/ActionBindings.h"
#include "kelJSON/ExpectThrowMessage.h"
#include "states/ControlsState.h"

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  // Positions in the controls menu file.
  constexpr int MoveBackwardRow = 1;
  // These are the buttons after the seven action rows, 0 to 6.
  constexpr int ResetBindings = 7;
  constexpr int SwitchBindings = 8;
  constexpr int OK = 9;
  constexpr int Cancel = 10;

  // The test folder's settings bind action n to the key 3 + n and the button n.
  constexpr int StoredMoveForwardKey = 4;

  class ControlsTest : public SettingsMenuTest
  {
  protected:
    // Return on the hub's first item opens the controls menu.
    ControlsState& OpenControls()
    {
      OpenSettings();
      services.KeyDown(SDL_SCANCODE_RETURN);
      return Newest<ControlsState>();
    }

    // at() throws for an action missing from the map, which fails the test instead of reading a
    // default value.
    static int KeyOf(const Utils::PlayerActionMap& actions, Utils::PlayerActionType type)
    {
      return actions.at(type).key;
    }

    static int EditedKey(const ControlsState& controls, Utils::PlayerActionType type)
    {
      return KeyOf(controls.GetEditedPlayerActions(), type);
    }

    // Answers null whenever no modal dialog is showing, so tests can check that a dialog closed.
    const GUI::ModalDialog* OpenDialog(const ControlsState& controls) const
    {
      return controls.GetNavigator().IsModalDialogShown() ? controls.GetNavigator().GetCurrentModalDialog() : nullptr;
    }
  };
}

TEST_F(ControlsTest, RebindingMoveForwardIsKeptByOKAndReadBackByAFreshLoad)
{
  ControlsState& controls = OpenControls();
  ASSERT_TRUE(controls.ShowsKeyboardBindings()) << "no gamepad: keyboard view";
  // mPlayerActions is static, the bindings the game uses, and it is shared by every state. The
  // menu edits its own copy of them.
  ASSERT_EQ(KeyOf(StateManager::mPlayerActions, Utils::PlayerActionType::MoveForward), StoredMoveForwardKey);

  // Return on row 0, the MoveForward row, opens the key capture dialog.
  services.KeyDown(SDL_SCANCODE_RETURN);
  const GUI::ModalDialog* dialog = OpenDialog(controls);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->id, 2u) << "the key capture dialog";
  services.Render();
  services.SaveShotIfAsked("controls_key_capture");
  services.KeyDown(SDL_SCANCODE_W);
  EXPECT_EQ(OpenDialog(controls), nullptr);
  EXPECT_EQ(EditedKey(controls, Utils::PlayerActionType::MoveForward), SDL_SCANCODE_W);
  EXPECT_EQ(controls.BindingText(*controls.GetGUI().mWidgets[0]), "W");
  EXPECT_EQ(KeyOf(StateManager::mPlayerActions, Utils::PlayerActionType::MoveForward), StoredMoveForwardKey)
      << "the game's bindings change only with OK";
  // SDL_SCANCODE_W is 26, so the line for action 1 bound to W must not exist before OK.
  EXPECT_EQ(ReadSettingsFile().find("1=Key=26"), std::string::npos);

  MoveTo(controls, OK);
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_EQ(KeyOf(StateManager::mPlayerActions, Utils::PlayerActionType::MoveForward), SDL_SCANCODE_W);
  // The whole line is matched, with CRLF endings, so the button 1 stored for action 1 must be
  // written back beside the new key.
  EXPECT_NE(ReadSettingsFile().find("\r\n1=Key=26,Button=1\r\n"), std::string::npos) << ReadSettingsFile();
  services.KeyDown(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(services.Manager().IsEmpty()) << "OK left the hub on top";

  // A fresh start reads the bindings file's defaults and then the settings file.
  Utils::PlayerActionMap fresh;
  // Defaults come from the bindings file; LoadGameSettings then lays the settings file over them.
  ASSERT_TRUE(Utils::LoadActionBindings(Utils::ActionBindingsFile, fresh));
  Framework framework;
  framework.LoadGameSettings(fresh);
  EXPECT_EQ(KeyOf(fresh, Utils::PlayerActionType::MoveForward), SDL_SCANCODE_W);
  EXPECT_EQ(KeyOf(fresh, Utils::PlayerActionType::MoveBackward), 5) << "the other bindings are kept";

  // The loaded key is the one a press of W activates.
  SDL_Event press{};
  press.type = SDL_EVENT_KEY_DOWN;
  press.key.scancode = SDL_SCANCODE_W;
  // Answers true because the press matched a bound key, and the matching action is marked active.
  EXPECT_TRUE(Utils::ActivateBoundActions(press, fresh));
  EXPECT_TRUE(fresh.at(Utils::PlayerActionType::MoveForward).active);
}

TEST_F(ControlsTest, ChangesAreDroppedByCancelEscapeAndTheCaptureDialogsOwnEscape)
{
  const std::string before = ReadSettingsFile();
  const struct
  {
    const char* name;
    SDL_Scancode leave;
  } exits[] = {{"Cancel", SDL_SCANCODE_RETURN}, {"Escape", SDL_SCANCODE_ESCAPE}};
  for (const auto& exit : exits)
  {
    ControlsState& controls = OpenControls();
    // Return opens the capture, and Escape closes it without binding anything.
    services.KeyDown(SDL_SCANCODE_RETURN);
    services.KeyDown(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(OpenDialog(controls), nullptr) << "Escape closes the capture, nothing else";
    EXPECT_EQ(EditedKey(controls, Utils::PlayerActionType::MoveForward), StoredMoveForwardKey);

    services.KeyDown(SDL_SCANCODE_RETURN);
    // While the capture is open, Return is taken as the new key, not as a confirmation.
    services.KeyDown(SDL_SCANCODE_RETURN);
    EXPECT_EQ(EditedKey(controls, Utils::PlayerActionType::MoveForward), SDL_SCANCODE_RETURN) << "Return binds Return";
    // Only the Cancel exit needs moving first; Escape leaves from any item.
    if (exit.leave == SDL_SCANCODE_RETURN)
      MoveTo(controls, Cancel);
    services.KeyDown(exit.leave);
    EXPECT_EQ(KeyOf(StateManager::mPlayerActions, Utils::PlayerActionType::MoveForward), StoredMoveForwardKey)
        << exit.name;
    services.KeyDown(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(services.Manager().IsEmpty()) << exit.name << " left the controls menu";
  }
  // Neither exit writes anything, so the settings file stays byte for byte the same.
  EXPECT_EQ(ReadSettingsFile(), before);
}

TEST_F(ControlsTest, ResetQuestionRestoresTheDefaultsOnlyOnYesAndKeepsTheLastChoice)
{
  ControlsState& controls = OpenControls();
  Utils::PlayerActionMap defaults;
  ASSERT_TRUE(Utils::LoadActionBindings(Utils::ActionBindingsFile, defaults));

  MoveTo(controls, ResetBindings);
  services.KeyDown(SDL_SCANCODE_RETURN);
  const GUI::ModalDialog* dialog = OpenDialog(controls);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->id, 1u);
  EXPECT_EQ(controls.GetGUI().mSelectedWidgetID, "No") << "the file opens it on No";
  // Neither Escape nor East closes the question. Return then answers No, the selection the
  // question opens on.
  services.KeyDown(SDL_SCANCODE_ESCAPE);
  services.ButtonDown(SDL_GAMEPAD_BUTTON_EAST);
  EXPECT_NE(OpenDialog(controls), nullptr) << "only an answer closes the question";
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_EQ(OpenDialog(controls), nullptr);
  EXPECT_EQ(EditedKey(controls, Utils::PlayerActionType::MoveForward), StoredMoveForwardKey) << "No keeps them";

  // The cursor is still on ResetBindings, so Return opens the question again.
  services.KeyDown(SDL_SCANCODE_RETURN);
  // The buttons are Yes then No, and Right on No stays on No.
  services.KeyDown(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(*OpenDialog(controls)->buttonSelection, "No") << "Right stops at No";
  services.KeyDown(SDL_SCANCODE_LEFT);
  EXPECT_EQ(*OpenDialog(controls)->buttonSelection, "Yes");
  EXPECT_EQ(controls.GetGUI().mSelectedWidgetID, "Yes");
  services.Render();
  services.SaveShotIfAsked("controls_reset_question");
  // Yes replaces every edited action's key and button with the defaults from the bindings file.
  services.KeyDown(SDL_SCANCODE_RETURN);
  for (const auto& [type, action] : controls.GetEditedPlayerActions())
  {
    EXPECT_EQ(action.key, defaults.at(type).key) << action.labelID;
    EXPECT_EQ(action.button, defaults.at(type).button) << action.labelID;
  }

  // Answering Yes again keeps the defaults. Cancel then throws away all edits, and the game's
  // bindings are never touched.
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_EQ(*OpenDialog(controls)->buttonSelection, "Yes") << "the question reopens on the last choice";
  services.KeyDown(SDL_SCANCODE_RETURN);
  MoveTo(controls, Cancel);
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_EQ(KeyOf(StateManager::mPlayerActions, Utils::PlayerActionType::MoveForward), StoredMoveForwardKey)
      << "Cancel after a reset keeps the old bindings";
}

TEST_F(ControlsTest, TheTableNeitherWrapsNorSkipsAndOKAndCancelAreReachedSideways)
{
  ControlsState& controls = OpenControls();
  const MenuNavigator& navigator = controls.GetNavigator();
  // Up on the first row stays on row 0; the table does not wrap.
  services.KeyDown(SDL_SCANCODE_UP);
  EXPECT_EQ(navigator.GetCurrentMenuItem(), 0);
  // Without a game controller the view toggle is disabled, and Return on it is ignored.
  EXPECT_TRUE(controls.GetGUI().mWidgets[SwitchBindings]->isDisabled) << "no gamepad";
  MoveTo(controls, SwitchBindings);
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(controls.ShowsKeyboardBindings()) << "a disabled toggle does nothing";
  // Right on the toggle stays put. From OK, Right moves to Cancel, and from Cancel, Left moves
  // back to OK.
  services.KeyDown(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(navigator.GetCurrentMenuItem(), SwitchBindings) << "sideways only from OK";
  services.KeyDown(SDL_SCANCODE_DOWN);
  services.KeyDown(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(controls.GetGUI().mSelectedWidgetID, "Cancel");
  services.KeyDown(SDL_SCANCODE_DOWN, true);
  EXPECT_EQ(navigator.GetCurrentMenuItem(), Cancel) << "Down on the last item stays";
  services.KeyDown(SDL_SCANCODE_LEFT);
  EXPECT_EQ(controls.GetGUI().mSelectedWidgetID, "OK");
  // Twelve presses are more than the nine steps from OK to row 0, so the extra presses show that
  // the cursor stops there.
  for (int press = 0; press < 12; ++press)
    services.KeyDown(SDL_SCANCODE_UP);
  EXPECT_EQ(navigator.GetCurrentMenuItem(), 0);
  EXPECT_EQ(controls.GetFirstVisibleAction(), 0) << "seven actions fit the seven rows";
}

TEST_F(ControlsTest, WithAGamepadTheMenuStartsInTheControllerViewAndCapturesButtons)
{
  // A virtual SDL gamepad with every standard axis and button. SDL_INIT_INTERFACE fills in the
  // version field that SDL checks.
  SDL_VirtualJoystickDesc pad;
  SDL_INIT_INTERFACE(&pad);
  pad.type = SDL_JOYSTICK_TYPE_GAMEPAD;
  pad.naxes = SDL_GAMEPAD_AXIS_COUNT;
  pad.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
  const SDL_JoystickID padID = SDL_AttachVirtualJoystick(&pad);
  ASSERT_NE(padID, 0u) << SDL_GetError();
  GetFramework().AddGameController(padID);
  ASSERT_TRUE(GetFramework().mHasGameControllers);
  // TurnLeft loses its button here, so the row that shows it must stay blank in the controller
  // view.
  StateManager::mPlayerActions.at(Utils::PlayerActionType::TurnLeft).button = -1;

  ControlsState& controls = OpenControls();
  EXPECT_FALSE(controls.ShowsKeyboardBindings());
  EXPECT_EQ(controls.BindingText(*controls.GetGUI().mWidgets[2]), "") << "an unbound button shows nothing";
  services.ButtonDown(SDL_GAMEPAD_BUTTON_DPAD_DOWN);
  // D-pad down moves to row 1, and West opens the button capture there.
  services.ButtonDown(SDL_GAMEPAD_BUTTON_WEST);
  ASSERT_NE(OpenDialog(controls), nullptr);
  EXPECT_EQ(OpenDialog(controls)->id, 3u) << "the button capture dialog";
  // The button capture ignores the keyboard and closes only on a button; East closes it without
  // binding anything.
  services.KeyDown(SDL_SCANCODE_W);
  EXPECT_NE(OpenDialog(controls), nullptr) << "a key does not answer it";
  services.ButtonDown(SDL_GAMEPAD_BUTTON_EAST);
  EXPECT_EQ(OpenDialog(controls), nullptr) << "East cancels";
  // South opens the capture again. D-pad up is then taken as the new binding, not as navigation,
  // and SDL names it "dpup".
  services.ButtonDown(SDL_GAMEPAD_BUTTON_SOUTH);
  services.ButtonDown(SDL_GAMEPAD_BUTTON_DPAD_UP);
  EXPECT_EQ(OpenDialog(controls), nullptr);
  EXPECT_EQ(controls.GetNavigator().GetCurrentMenuItem(), MoveBackwardRow) << "D-pad up was bound, not navigated";
  const GUI::Widget& row = *controls.GetGUI().mWidgets[MoveBackwardRow];
  EXPECT_EQ(controls.GetEditedPlayerActions().at(Utils::PlayerActionType::MoveBackward).button,
            SDL_GAMEPAD_BUTTON_DPAD_UP);
  EXPECT_EQ(controls.BindingText(row), "dpup");
  services.Render();
  services.SaveShotIfAsked("controls_menu_controller");

  // With a controller attached the toggle is enabled. Each South on it flips the view and its
  // label.
  EXPECT_FALSE(controls.GetGUI().mWidgets[SwitchBindings]->isDisabled);
  MoveTo(controls, SwitchBindings);
  services.ButtonDown(SDL_GAMEPAD_BUTTON_SOUTH);
  EXPECT_TRUE(controls.ShowsKeyboardBindings());
  EXPECT_EQ(controls.GetGUI().mWidgets[SwitchBindings]->labelID, "ControllerBindings")
      << "the toggle names the view it leads to";
  EXPECT_EQ(controls.GetGUI().mWidgets[ResetBindings]->labelID, "ResetBindings");
  services.ButtonDown(SDL_GAMEPAD_BUTTON_SOUTH);
  EXPECT_EQ(controls.GetGUI().mWidgets[SwitchBindings]->labelID, "KeyboardBindings");

  MoveTo(controls, Cancel);
  services.ButtonDown(SDL_GAMEPAD_BUTTON_SOUTH);
  // The controller is removed from the framework before SDL detaches it.
  GetFramework().RemoveGameController(padID);
  SDL_DetachVirtualJoystick(padID);
}

TEST_F(ControlsTest, KeyNamesAreShownLiterallyAndUnnamedKeysAsNone)
{
  // A key of -1 is shown as "(none)".
  StateManager::mPlayerActions.at(Utils::PlayerActionType::MoveForward).key = -1;
  ControlsState& controls = OpenControls();
  const GUI::Widget& row = *controls.GetGUI().mWidgets[0];
  EXPECT_EQ(controls.BindingText(row), "(none)") << "a key the settings leave unbound";
  const struct
  {
    SDL_Scancode key;
    const char* shown;
  } cases[] = {
      {SDL_SCANCODE_BACKSLASH, "\\u005c"},
      {SDL_SCANCODE_SPACE, "Space"},
      {SDL_SCANCODE_UNKNOWN, "(none)"},
  };
  for (const auto& entry : cases)
  {
    // Each case opens the capture with Return and binds the key. SDL_SCANCODE_UNKNOWN is stored
    // like any other key and shown as "(none)".
    services.KeyDown(SDL_SCANCODE_RETURN);
    services.KeyDown(entry.key);
    EXPECT_EQ(controls.BindingText(row), entry.shown);
    services.Render();
  }
  services.SaveShotIfAsked("controls_menu");
}

TEST_F(ControlsTest, MoreActionsThanRowsScrollTheRows)
{
  // The table is made for any number of actions; the game has seven.
  struct RemoveExtras
  {
    // The destructor erases the added entries even when an assertion ends the test early, so the
    // static map holds only the game's actions for the tests that follow.
    ~RemoveExtras()
    {
      for (int extra : {7, 8, 255})
        StateManager::mPlayerActions.erase(static_cast<Utils::PlayerActionType>(extra));
    }
  } removeExtras;
  // Actions 7 and 8 are copies of MoveForward with keys 37 and 38.
  for (int extra = 7; extra < 9; ++extra)
  {
    Utils::PlayerAction action = StateManager::mPlayerActions.at(Utils::PlayerActionType::MoveForward);
    action.type = static_cast<std::uint32_t>(extra);
    action.key = 30 + extra;
    StateManager::mPlayerActions[static_cast<Utils::PlayerActionType>(extra)] = action;
  }
  // An action ID 0 in the bindings file lands under 255; it is no row.
  StateManager::mPlayerActions[static_cast<Utils::PlayerActionType>(255)] = Utils::PlayerAction{};

  ControlsState& controls = OpenControls();
  const GUI& gui = controls.GetGUI();
  // Collects the action index shown in each of the seven rows, top to bottom.
  const auto shownActions = [&gui] {
    std::vector<int> shown;
    for (int row = 0; row < ControlsState::NumberOfRows; ++row)
      shown.push_back(gui.mWidgets[static_cast<std::size_t>(row)]->actionIndex.value());
    return shown;
  };
  // There are nine actions for seven rows. Once the cursor reaches row 6, further Down presses
  // scroll the table by one action each, two in all, so actions 2 to 8 are shown.
  for (int press = 0; press < 8; ++press)
    services.KeyDown(SDL_SCANCODE_DOWN);
  EXPECT_EQ(controls.GetNavigator().GetCurrentMenuItem(), 6) << "the cursor stays on the last row";
  EXPECT_EQ(shownActions(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
  // Down on the last action leaves the table for the first button.
  services.KeyDown(SDL_SCANCODE_DOWN);
  EXPECT_EQ(controls.GetNavigator().GetCurrentMenuItem(), ResetBindings) << "past the last action";

  // Up returns to action 8 in the last row. Return and Q then rebind it, and only the edited copy
  // changes.
  services.KeyDown(SDL_SCANCODE_UP);
  services.KeyDown(SDL_SCANCODE_RETURN);
  services.KeyDown(SDL_SCANCODE_Q);
  EXPECT_EQ(controls.GetEditedPlayerActions().at(static_cast<Utils::PlayerActionType>(8)).key, SDL_SCANCODE_Q);
  // Three presses go from action 8 to action 5, which sits in row 5 once the table has scrolled
  // back to its top.
  for (int press = 0; press < 3; ++press)
    services.KeyDown(SDL_SCANCODE_UP);
  EXPECT_EQ(controls.GetNavigator().GetCurrentMenuItem(), 5);
  EXPECT_EQ(shownActions(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));

  // Passing over ResetBindings without pressing it changes nothing; OK then stores Q for action 8
  // in the game's bindings.
  MoveTo(controls, ResetBindings);
  MoveTo(controls, OK);
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_EQ(StateManager::mPlayerActions.at(static_cast<Utils::PlayerActionType>(8)).key, SDL_SCANCODE_Q);
  // The seventh entry keeps the stored key 3 + 7 = 10 and button 7, so the added actions are not
  // written in its place.
  EXPECT_NE(ReadSettingsFile().find("7=Key=10,Button=7"), std::string::npos) << "the file keeps its seven controls";
}

TEST_F(ControlsTest, AMenuFileWithoutTheTablesLayoutIsRefusedAtStart)
{
  const std::string threeButtons = R"(
    { "ID": "ResetBindings",  "Type": "Button", "LabelID": "ResetBindings" },
    { "ID": "SwitchBindings", "Type": "Button", "LabelID": "SwitchBindings" },
    { "ID": "OK",             "Type": "Button", "LabelID": "OK" })";
  const std::string buttons = threeButtons + R"(,
    { "ID": "Cancel",         "Type": "Button", "LabelID": "Cancel" })";
  // Each call gives a single KeyBtnSelection entry, which the loader expands into count widgets.
  // That is why "rows only" counts 7 widgets and adding three buttons counts 10.
  const auto rows = [](int count) {
    return R"({ "ID": "1", "Type": "KeyBtnSelection", "LabelID": "MoveForward", "TotalNumberOfSelections": )" +
           std::to_string(count) + " }";
  };
  // Eleven widgets are needed: seven action rows and four buttons.
  const std::string needs11 = ": the action rows \"1\" to \"7\" and four buttons!";
  const struct
  {
    const char* name;
    std::string file;
    std::string message;
  } cases[] = {
      {"rows only", "[" + rows(7) + "]", "Controls menu definition file holds 7 widgets, but needs 11" + needs11},
      {"one button missing", "[" + rows(7) + "," + threeButtons + "]",
       "Controls menu definition file holds 10 widgets, but needs 11" + needs11},
      {"buttons first", "[" + buttons + "," + rows(7) + "]",
       "Controls menu definition file must hold the action row \"1\" at position 0!"},
      {"six rows", "[" + rows(6) + R"(, { "ID": "X", "Type": "Button", "LabelID": "OK" },)" + buttons + "]",
       "Could not find widget with ID: 7"},
  };
  // The hub stays open, and each Return on its first item tries to build the controls menu from
  // the replaced file.
  OpenSettings();
  for (const auto& entry : cases)
  {
    SCOPED_TRACE(entry.name);
    ReplaceDataFile("base/menus/controls_menu.json", entry.file);
    // The six-row case has the right count of 11 widgets, but the widget at the seventh position
    // has the ID X, so the lookup for ID 7 fails.
    EXPECT_THROW_MESSAGE(services.KeyDown(SDL_SCANCODE_RETURN), std::runtime_error, entry.message);
  }
}
