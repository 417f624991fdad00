// Moving through a menu: wrapping, skipping disabled widgets at any place, the selection
// handed to the GUI, and which events activate, go back or close a dialog.
#include "core/StateContext.h"
#include "framework/Framework.h"
#include "gui/MenuNavigator.h"
#include "resources/ResourceManager.h"
#include "resources/SoundHandle.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  // Builds a key-down event. The repeat flag marks an auto-repeated key: IsActivation refuses a
  // repeated Return, while the fixed table's moves at 169 and the button line at 193 still accept
  // one.
  SDL_Event Key(SDL_Scancode scancode, bool repeat = false)
  {
    SDL_Event event{};
    event.type = SDL_EVENT_KEY_DOWN;
    event.key.scancode = scancode;
    event.key.down = true;
    event.key.repeat = repeat;
    return event;
  }

  // Only the type and button are set. The button is cast because gbutton.button holds a Uint8, not
  // an SDL_GamepadButton.
  SDL_Event Button(SDL_GamepadButton button)
  {
    SDL_Event event{};
    event.type = SDL_EVENT_GAMEPAD_BUTTON_DOWN;
    event.gbutton.button = static_cast<Uint8>(button);
    return event;
  }

  // A menu whose widgets are enabled ('+') or disabled ('-'), named by their position.
  void BuildMenu(GUI& gui, const std::string& pattern)
  {
    // Each character becomes one widget whose id is its index, so "+-+" gives ids "0", "1" and "2"
    // with "1" disabled. The tests compare mSelectedWidgetID against these ids.
    for (std::size_t index = 0; index < pattern.size(); ++index)
    {
      auto widget = std::make_shared<GUI::Widget>();
      widget->id = std::to_string(index);
      widget->isDisabled = pattern[index] == '-';
      gui.mWidgets.push_back(widget);
    }
  }

  // Without an audio device the sounds are looked up but not heard.
  class MenuNavigatorTest : public ::testing::Test
  {
  protected:
    // Registers the two sound names under ResourceType::Sound so the navigator's lookups find
    // them. The context then points at the fixture's own framework and resource manager, which
    // outlive every navigator a test builds.
    void SetUp() override
    {
      for (const char* name : {"select.wav", "selected.wav"})
        resources.AddResource(ResourceType::Sound, name, std::make_shared<SoundHandle>());
      context.framework = &framework;
      context.resourceManager = &resources;
    }

    // The positions the selection visits for a series of moves ('u' up, 'd' down).
    std::vector<int> Walk(const std::string& pattern, const std::string& moves)
    {
      GUI gui;
      BuildMenu(gui, pattern);
      MenuNavigator navigator(&context, gui);
      // The walk records the starting item first, so the result holds one more entry than there
      // are moves: "++++" with "dddduu" gives seven positions.
      std::vector<int> visited{navigator.GetCurrentMenuItem()};
      for (const char move : moves)
      {
        // Any character other than 'u' counts as a down move.
        navigator.HandleNavigation(Key(move == 'u' ? SDL_SCANCODE_UP : SDL_SCANCODE_DOWN));
        visited.push_back(navigator.GetCurrentMenuItem());
      }
      return visited;
    }

    // The context holds raw pointers to the two members above it, which SetUp fills in.
    Framework framework;
    ResourceManager resources;
    StateContext context;
  };
}

TEST_F(MenuNavigatorTest, MovesWrapAndSkipDisabledWidgets)
{
  // In "-+-" the selection starts on the first enabled widget, 1, and every move comes back to it
  // because it is the only enabled one. In "---+" it starts on 3. In "--++--" Down from 3 wraps
  // past the disabled 4, 5, 0 and 1 to land on 2.
  const struct
  {
    const char* pattern;
    const char* moves;
    std::vector<int> visited;
  } cases[] = {
      {"++++", "dddduu", {0, 1, 2, 3, 0, 3, 2}},
      {"+-+-", "ddduu", {0, 2, 0, 2, 0, 2}},
      {"-+-", "dduu", {1, 1, 1, 1, 1}},
      {"---+", "dudu", {3, 3, 3, 3, 3}},
      {"--++--", "ddduuu", {2, 3, 2, 3, 2, 3, 2}},
  };
  // The failure message names the pattern and the moves, so a failing row can be told apart.
  for (const auto& entry : cases)
    EXPECT_EQ(Walk(entry.pattern, entry.moves), entry.visited) << entry.pattern << " " << entry.moves;
}

TEST_F(MenuNavigatorTest, SelectionIsHandedToTheWidgets)
{
  GUI gui;
  BuildMenu(gui, "+-+");
  // Widget 0 is marked active beforehand so the test can see that UpdateSelection clears it.
  gui.mWidgets[0]->isActive = true;
  MenuNavigator navigator(&context, gui);
  EXPECT_EQ(navigator.GetNumberOfMenuItems(), 3);
  // The gamepad D-pad moves like the arrow keys and reports true. From 0 it skips the disabled 1
  // and lands on 2.
  EXPECT_TRUE(navigator.HandleNavigation(Button(SDL_GAMEPAD_BUTTON_DPAD_DOWN)));
  EXPECT_TRUE(gui.mWidgets[0]->isActive) << "the GUI learns of a move only when told";
  // UpdateSelection copies the navigator's item into the GUI: the selected id becomes "2" and only
  // that widget stays active.
  navigator.UpdateSelection();
  EXPECT_EQ(gui.mSelectedWidgetID, "2");
  EXPECT_FALSE(gui.mWidgets[0]->isActive);
  EXPECT_FALSE(gui.mWidgets[1]->isActive);
  EXPECT_TRUE(gui.mWidgets[2]->isActive);
  // Up from 2 skips the disabled 1 and returns to 0.
  EXPECT_TRUE(navigator.HandleNavigation(Button(SDL_GAMEPAD_BUTTON_DPAD_UP)));
  EXPECT_EQ(navigator.GetCurrentMenuItem(), 0);
  // Left is not a menu move here, so HandleNavigation returns false and the item is unchanged.
  EXPECT_FALSE(navigator.HandleNavigation(Key(SDL_SCANCODE_LEFT)));
  EXPECT_EQ(navigator.GetCurrentMenuItem(), 0);
}

TEST_F(MenuNavigatorTest, ActivationBackAndDialogInputs)
{
  // Only a fresh Return key or the South button activates; keypad Enter does not.
  EXPECT_TRUE(MenuNavigator::IsActivation(Key(SDL_SCANCODE_RETURN)));
  EXPECT_FALSE(MenuNavigator::IsActivation(Key(SDL_SCANCODE_RETURN, true))) << "holding Return activates once";
  EXPECT_TRUE(MenuNavigator::IsActivation(Button(SDL_GAMEPAD_BUTTON_SOUTH)));
  EXPECT_FALSE(MenuNavigator::IsActivation(Key(SDL_SCANCODE_KP_ENTER)));
  EXPECT_TRUE(MenuNavigator::IsBack(Key(SDL_SCANCODE_ESCAPE)));
  EXPECT_TRUE(MenuNavigator::IsBack(Button(SDL_GAMEPAD_BUTTON_EAST)));
  EXPECT_FALSE(MenuNavigator::IsBack(Button(SDL_GAMEPAD_BUTTON_SOUTH)));
  // IsKeyOrButtonDown goes by the event type, so the same scancode sent as a key-up event gives
  // false.
  EXPECT_TRUE(MenuNavigator::IsKeyOrButtonDown(Key(SDL_SCANCODE_A)));
  SDL_Event release = Key(SDL_SCANCODE_A);
  release.type = SDL_EVENT_KEY_UP;
  EXPECT_FALSE(MenuNavigator::IsKeyOrButtonDown(release));
}

TEST_F(MenuNavigatorTest, AnOpenDialogHoldsTheSelection)
{
  GUI gui;
  BuildMenu(gui, "+++");
  MenuNavigator navigator(&context, gui);
  navigator.SetModalDialogs({{1, "First", std::nullopt, std::nullopt}, {3, "Third", std::nullopt, std::nullopt}});
  navigator.UpdateSelection();
  // Looking up an id that is not present yields nullptr. A found dialog is a pointer into the
  // navigator's stored list.
  EXPECT_EQ(navigator.FindModalDialog(2), nullptr);
  const GUI::ModalDialog* dialog = navigator.FindModalDialog(3);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->messageID, "Third");

  // Showing a dialog clears the GUI's selected id and blocks menu moves, so the item stays at 0.
  navigator.ShowModalDialog(dialog);
  EXPECT_TRUE(navigator.IsModalDialogShown());
  EXPECT_EQ(navigator.GetCurrentModalDialog(), dialog);
  EXPECT_TRUE(gui.mSelectedWidgetID.empty());
  EXPECT_FALSE(navigator.HandleNavigation(Key(SDL_SCANCODE_DOWN)));
  EXPECT_EQ(navigator.GetCurrentMenuItem(), 0);

  // Closing the dialog restores navigation, and the next Down starts from the item kept while the
  // dialog was open.
  navigator.CloseModalDialog();
  EXPECT_FALSE(navigator.IsModalDialogShown());
  EXPECT_EQ(navigator.GetCurrentModalDialog(), nullptr);
  EXPECT_TRUE(navigator.HandleNavigation(Key(SDL_SCANCODE_DOWN)));
  EXPECT_EQ(navigator.GetCurrentMenuItem(), 1);
}

TEST_F(MenuNavigatorTest, AFixedTableStopsAtItsEndsAndLandsOnDisabledItems)
{
  GUI gui;
  BuildMenu(gui, "-+-+-");
  // With Edges::Stop and a count of 4, only the first four widgets form the table. Moves stop at
  // either end instead of wrapping, and disabled items are not skipped.
  MenuNavigator navigator(&context, gui, MenuNavigator::Edges::Stop, 4);
  EXPECT_EQ(navigator.GetCurrentMenuItem(), 0) << "a table starts on its first item, enabled or not";
  std::vector<int> visited;
  for (const char move : std::string("uddddduu"))
  {
    // Keys are sent as repeats, and the table still moves on them. Trace: Up at 0 stays at 0, Down
    // goes to 1, 2 and 3, then stays at 3 because widget 4 is outside the table, and Up goes back
    // to 2 and 1.
    navigator.HandleNavigation(Key(move == 'u' ? SDL_SCANCODE_UP : SDL_SCANCODE_DOWN, true));
    visited.push_back(navigator.GetCurrentMenuItem());
  }
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 3, 3, 2, 1})) << "only the first four items are the table's";
  // An index past the table is clamped to its last item, so 9 becomes 3.
  navigator.SetCurrentMenuItem(9);
  EXPECT_EQ(navigator.GetCurrentMenuItem(), 3);
}

TEST_F(MenuNavigatorTest, OKAndCancelOnOneLineAreReachedSideways)
{
  GUI gui;
  BuildMenu(gui, "+++");
  // Button-line navigation recognises OK and Cancel by widget id, so these two widgets are
  // renamed.
  gui.mWidgets[1]->id = "OK";
  gui.mWidgets[2]->id = "Cancel";
  MenuNavigator navigator(&context, gui);
  // HandleButtonLineNavigation reads the GUI's selected id, so UpdateSelection has to run after
  // each move before the next sideways press.
  navigator.UpdateSelection();
  EXPECT_FALSE(navigator.HandleButtonLineNavigation(Key(SDL_SCANCODE_RIGHT))) << "only from OK";
  // MoveDown goes straight from item 0 to the OK widget.
  navigator.MoveDown();
  navigator.UpdateSelection();
  EXPECT_FALSE(navigator.HandleButtonLineNavigation(Key(SDL_SCANCODE_LEFT))) << "Left on OK does nothing";
  // Right on OK reaches Cancel, and the gamepad D-pad works as well as the arrow key.
  EXPECT_TRUE(navigator.HandleButtonLineNavigation(Button(SDL_GAMEPAD_BUTTON_DPAD_RIGHT)));
  navigator.UpdateSelection();
  EXPECT_EQ(gui.mSelectedWidgetID, "Cancel");
  EXPECT_FALSE(navigator.HandleButtonLineNavigation(Key(SDL_SCANCODE_RIGHT))) << "Right on Cancel does nothing";
  // A repeated Left key still moves from Cancel back to OK.
  EXPECT_TRUE(navigator.HandleButtonLineNavigation(Key(SDL_SCANCODE_LEFT, true)));
  navigator.UpdateSelection();
  EXPECT_EQ(gui.mSelectedWidgetID, "OK");
}

TEST_F(MenuNavigatorTest, ADialogKeepsTheButtonChosenLast)
{
  GUI gui;
  BuildMenu(gui, "+");
  MenuNavigator navigator(&context, gui);
  // The question offers Yes and No, with No chosen beforehand.
  navigator.SetModalDialogs({{1, "Question", std::vector<std::string>{"Yes", "No"}, std::string("No")}});
  // With no dialog shown, SetButtonSelection leaves the stored choice untouched.
  navigator.SetButtonSelection("Yes");
  EXPECT_EQ(*navigator.FindModalDialog(1)->buttonSelection, "No") << "no dialog is open";
  navigator.ShowModalDialog(navigator.FindModalDialog(1));
  // While the dialog is shown, the choice is written into the stored dialog and is kept after it
  // closes.
  navigator.SetButtonSelection("Yes");
  navigator.CloseModalDialog();
  EXPECT_EQ(*navigator.FindModalDialog(1)->buttonSelection, "Yes");
}
