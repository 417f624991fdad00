/*
 * Tests the action-binding helpers: loading a JSON list into a map keyed by action type, filling
 * in absent actions from the built-in table, and marking actions active from SDL input events.
 * LoadText writes a given text to a file in a fresh temporary folder and runs the real loader on
 * that path, so exceptions and return values come straight from the loader. KeyDown builds the
 * keyboard events that ActivateBoundActions reads. Captured stdout is how the tests check what the
 * loader and the gap filler print.
 */
#include "framework/ActionBindings.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

using namespace Vellmarch;
using namespace Vellmarch::Test;
using Utils::PlayerActionType;

namespace
{
  // Returns whatever LoadActionBindings returns; a throw from the loader reaches the caller, which
  // is what the EXPECT_THROW checks rely on.
  bool LoadText(const std::string& json, Utils::PlayerActionMap& actions)
  {
    TempDirectory folder;
    const auto path = folder.Write("bindings.json", json);
    return Utils::LoadActionBindings(path.string(), actions);
  }

  SDL_Event KeyDown(SDL_Scancode scancode, bool repeat = false)
  {
    // Value-initialised so every field the event does not set is zero.
    SDL_Event event{};
    event.type = SDL_EVENT_KEY_DOWN;
    event.key.scancode = scancode;
    event.key.repeat = repeat;
    return event;
  }
}

// The map key is the ID minus one (ID 3 gives type 2), IDs and keys may be numbers or numeric
// strings, and ID 0 is kept under 255 rather than dropped.
TEST(ActionBindings, EachElementSetsDefaultsAndTheLaterOfTwoEqualIDsWins)
{
  Utils::PlayerActionMap actions;
  ASSERT_TRUE(LoadText(R"([
    {"LabelID": "Forward", "ID": 1, "DefaultKey": 26, "DefaultButton": 11},
    {"LabelID": "Left", "ID": "3", "DefaultKey": "20", "DefaultButton": 2},
    {"LabelID": "TurnLeft", "ID": 3, "DefaultKey": 80, "DefaultButton": 13},
    {"LabelID": "Nothing", "ID": 0, "DefaultKey": 1, "DefaultButton": 1}
  ])",
                       actions));
  // Three entries: ID 1, ID 3 (the TurnLeft element replaced the earlier Left one) and ID 0.
  ASSERT_EQ(actions.size(), 3u);
  const Utils::PlayerAction& turn = actions.at(PlayerActionType::TurnLeft);
  EXPECT_EQ(turn.labelID, "TurnLeft");
  EXPECT_EQ(turn.type, 2u);
  EXPECT_EQ(turn.key, 80);
  EXPECT_EQ(turn.defaultKey, 80);
  EXPECT_EQ(turn.button, 13);
  EXPECT_FALSE(turn.active);
  EXPECT_EQ(actions.count(static_cast<PlayerActionType>(255)), 1u) << "ID 0 lands under 255";
}

// A top-level object rather than a list, or an element without LabelID, throws runtime_error; a
// non-numeric string ID throws invalid_argument.
TEST(ActionBindings, MalformedFilesThrowAndAMissingFileIsReported)
{
  Utils::PlayerActionMap actions;
  EXPECT_THROW(LoadText(R"({"ID": 1})", actions), std::runtime_error);
  EXPECT_THROW(LoadText(R"([{"ID": 1, "DefaultKey": 1, "DefaultButton": 1}])", actions), std::runtime_error);
  EXPECT_THROW(LoadText(R"([{"LabelID": "a", "ID": "x", "DefaultKey": 1, "DefaultButton": 1}])", actions),
               std::invalid_argument);
  // The loader prints about the missing file; capturing keeps that out of the test output, and the
  // text is discarded.
  testing::internal::CaptureStdout();
  EXPECT_FALSE(Utils::LoadActionBindings("no/such/file.json", actions));
  testing::internal::GetCapturedStdout();
  // Neither the loads that threw nor the missing file put anything into the map.
  EXPECT_TRUE(actions.empty());
}

// The shipped file, read from the source tree, must list exactly seven actions, each equal field
// by field to BuiltInActionBinding for its type, and built-in entries start inactive and unlocked.
TEST(ActionBindings, TheBuiltInBindingsAreTheShippedFile)
{
  Utils::PlayerActionMap shipped;
  ASSERT_TRUE(Utils::LoadActionBindings(std::string(VELLMARCH_SOURCE_DIR) + "/" + Utils::ActionBindingsFile, shipped));
  ASSERT_EQ(shipped.size(), 7u);
  for (const auto& [type, action] : shipped)
  {
    const Utils::PlayerAction builtIn = Utils::BuiltInActionBinding(type);
    SCOPED_TRACE(action.labelID);
    EXPECT_EQ(builtIn.labelID, action.labelID);
    EXPECT_EQ(builtIn.type, action.type);
    EXPECT_EQ(builtIn.defaultKey, action.defaultKey);
    EXPECT_EQ(builtIn.defaultButton, action.defaultButton);
    EXPECT_EQ(builtIn.key, action.key);
    EXPECT_EQ(builtIn.button, action.button);
    EXPECT_FALSE(builtIn.active);
    EXPECT_FALSE(builtIn.bindingLocked);
  }
}

// Each case checks the printed list of one-based IDs that were filled in, that every type below
// NumberOfPlayerActions ends up present, and that a given key is kept while a missing one gets the
// built-in key.
TEST(ActionBindings, MissingActionsGetTheirBuiltInBindingAndAreNamed)
{
  Utils::PlayerActionMap partial;
  for (int number = 0; number < 6; ++number)
    partial[static_cast<PlayerActionType>(number)].key = 100 + number;
  // An entry outside the action range: it must be neither removed nor counted as one of the seven.
  partial[static_cast<PlayerActionType>(255)].key = 99;
  Utils::PlayerActionMap complete = partial;
  // Type 6 is the one missing from the partial map, printed as ID 7.
  complete[PlayerActionType::RestartMap].key = 106;

  const struct
  {
    const char* name;
    Utils::PlayerActionMap actions;
    std::string said;
  } cases[] = {
    {"no bindings file", {}, "Using built-in bindings for action IDs: 1, 2, 3, 4, 5, 6, 7\n"},
    {"the last action missing", partial, "Using built-in bindings for action IDs: 7\n"},
    {"all seven present", complete, ""},
  };
  for (const auto& entry : cases)
  {
    SCOPED_TRACE(entry.name);
    Utils::PlayerActionMap actions = entry.actions;
    testing::internal::CaptureStdout();
    Utils::AddMissingActionBindings(actions);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), entry.said);

    for (int number = 0; number < Utils::NumberOfPlayerActions; ++number)
    {
      const auto type = static_cast<PlayerActionType>(number);
      ASSERT_EQ(actions.count(type), 1u) << number;
      const auto given = entry.actions.find(type);
      EXPECT_EQ(actions.at(type).key,
                given != entry.actions.end() ? given->second.key : Utils::BuiltInActionBinding(type).key);
    }
    EXPECT_EQ(actions.count(static_cast<PlayerActionType>(255)), entry.actions.count(static_cast<PlayerActionType>(255)));
  }
}

// W is bound to two actions, so one press must mark both; a repeat or a key-up returns false, and
// a gamepad button matches on the button field.
TEST(ActionBindings, PressesMarkEveryBoundActionOnceAndIgnoreRepeats)
{
  Utils::PlayerActionMap actions;
  actions[PlayerActionType::MoveForward].key = SDL_SCANCODE_W;
  actions[PlayerActionType::TurnLeft].key = SDL_SCANCODE_W;
  actions[PlayerActionType::TurnRight].button = SDL_GAMEPAD_BUTTON_DPAD_RIGHT;

  EXPECT_FALSE(Utils::ActivateBoundActions(KeyDown(SDL_SCANCODE_W, true), actions));
  EXPECT_FALSE(actions[PlayerActionType::MoveForward].active);

  EXPECT_TRUE(Utils::ActivateBoundActions(KeyDown(SDL_SCANCODE_W), actions));
  EXPECT_TRUE(actions[PlayerActionType::MoveForward].active);
  EXPECT_TRUE(actions[PlayerActionType::TurnLeft].active);
  EXPECT_FALSE(actions[PlayerActionType::TurnRight].active);

  SDL_Event button{};
  button.type = SDL_EVENT_GAMEPAD_BUTTON_DOWN;
  button.gbutton.button = SDL_GAMEPAD_BUTTON_DPAD_RIGHT;
  EXPECT_TRUE(Utils::ActivateBoundActions(button, actions));
  EXPECT_TRUE(actions[PlayerActionType::TurnRight].active);

  SDL_Event keyUp{};
  keyUp.type = SDL_EVENT_KEY_UP;
  keyUp.key.scancode = SDL_SCANCODE_W;
  EXPECT_FALSE(Utils::ActivateBoundActions(keyUp, actions));
}
