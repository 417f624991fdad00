// Starts the game on its own data after each way the settings could once lock
// the player out, saves as the game does when its loop ends, and starts again.
#include "core/Game.h"
#include "core/StateManager.h"
#include "framework/Framework.h"
#include "kelINI/kelINIStream.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>
#include <SDL3/SDL_scancode.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  namespace fs = std::filesystem;

  // The game's data, linked entry by entry, with the bindings file left out.
  void LinkDataWithoutBindings(const fs::path& game)
  {
    // The data is taken from the source tree at the path that the build defines.
    const fs::path source = fs::path(VELLMARCH_SOURCE_DIR) / "data";
    // `base` is made a real folder so that its files can be linked one by one while
    // action_bindings.json is skipped. Every other entry under data is linked whole.
    fs::create_directories(game / "data" / "base");
    for (const auto& entry : fs::directory_iterator(source))
      if (entry.path().filename() != "base")
        fs::create_symlink(entry.path(), game / "data" / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(source / "base"))
      if (entry.path().filename() != "action_bindings.json")
        fs::create_symlink(entry.path(), game / "data" / "base" / entry.path().filename());
  }

  struct StartResult
  {
    std::string error;
    std::string said;
  };

  StartResult StartGame()
  {
    // `mPlayerActions` is static and outlives each Game, so it is cleared for every start to be
    // filled afresh.
    StateManager::mPlayerActions.clear();
    StartResult result;
    // The game's report of which bindings it built in is read from this captured output.
    testing::internal::CaptureStdout();
    {
      // The Game sits in its own block, so it is destroyed before the captured output is
      // collected.
      Game game;
      try
      {
        game.Init();
      }
      catch (const std::runtime_error& error)
      {
        // Only runtime_error is turned into a result; any other exception still fails the test.
        result.error = error.what();
      }
    }
    result.said = testing::internal::GetCapturedStdout();
    return result;
  }

  // What the game does with the settings it started with when its loop ends.
  bool SaveSettingsAsAtExit()
  {
    testing::internal::CaptureStdout();
    Framework framework;
    // The same map is loaded into and saved from, as the game does when its loop ends.
    framework.LoadGameSettings(StateManager::mPlayerActions);
    const bool saved = framework.SaveGameSettings(StateManager::mPlayerActions);
    testing::internal::GetCapturedStdout();
    return saved;
  }

  // IDs 1 to 6 plus 0 are given, so the expected report names built-in bindings only for ID 7.
  const char* const SixActionsAndIDZero = R"([
    { "ID": 1, "LabelID": "MoveForward",  "DefaultKey": 26, "DefaultButton": 11 },
    { "ID": 2, "LabelID": "MoveBackward", "DefaultKey": 22, "DefaultButton": 12 },
    { "ID": 3, "LabelID": "TurnLeft",     "DefaultKey": 20, "DefaultButton": 13 },
    { "ID": 4, "LabelID": "TurnRight",    "DefaultKey": 8,  "DefaultButton": 14 },
    { "ID": 5, "LabelID": "StrafeLeft",   "DefaultKey": 4,  "DefaultButton": 9 },
    { "ID": 6, "LabelID": "StrafeRight",  "DefaultKey": 7,  "DefaultButton": 10 },
    { "ID": 0, "LabelID": "RestartMap",   "DefaultKey": 21, "DefaultButton": 3 }
  ])";

  TEST(SettingsLockOut, EveryStartWritesSettingsThatStartTheGameAgain)
  {
    const struct
    {
      const char* name;
      std::optional<std::string> bindings;
      std::string said;
    } cases[] = {
      // The second start also meets its own settings without a bindings file.
      {"no bindings file", std::nullopt, "Using built-in bindings for action IDs: 1, 2, 3, 4, 5, 6, 7\n"},
      {"the last action given ID 0", SixActionsAndIDZero, "Using built-in bindings for action IDs: 7\n"},
    };
    for (const auto& entry : cases)
    {
      SCOPED_TRACE(entry.name);
      TempDirectory game;
      LinkDataWithoutBindings(game.Path());
      if (entry.bindings)
        game.Write("data/base/action_bindings.json", *entry.bindings);
      // The game finds its data in the temporary folder and writes config.ini there.
      ScopedWorkingDirectory inGame(game.Path());

      StartResult first = StartGame();
      ASSERT_EQ(first.error, "");
      EXPECT_NE(first.said.find(entry.said), std::string::npos) << first.said;
      // Action types 0 through 6 must each be present and have a key of zero or more.
      for (int number = 0; number < 7; ++number)
      {
        const auto found = StateManager::mPlayerActions.find(static_cast<Utils::PlayerActionType>(number));
        ASSERT_NE(found, StateManager::mPlayerActions.end()) << "every action can be played";
        EXPECT_GE(found->second.key, 0) << "every action has a key";
      }
      EXPECT_EQ(StateManager::mPlayerActions.at(Utils::PlayerActionType::RestartMap).key, SDL_SCANCODE_R);

      // As if changed in the controls menu.
      StateManager::mPlayerActions.at(Utils::PlayerActionType::RestartMap).key = SDL_SCANCODE_F5;
      // The save must succeed and write one Controls key for each of the seven actions.
      ASSERT_TRUE(SaveSettingsAsAtExit());
      kelINI::kelINIStream written;
      ASSERT_TRUE(written.ParseFile("config.ini"));
      EXPECT_EQ(written.GetNumberOfKeys("Controls"), 7u);

      // The second start reads the saved config.ini, so the F5 chosen before saving must come
      // back.
      StartResult again = StartGame();
      EXPECT_EQ(again.error, "");
      EXPECT_EQ(StateManager::mPlayerActions.at(Utils::PlayerActionType::RestartMap).key, SDL_SCANCODE_F5);
    }
    // The static map is emptied so later tests don't inherit these bindings.
    StateManager::mPlayerActions.clear();
  }
}
