// The warning after a push that leaves a block unable to reach a goal, as the player meets it
// in a custom level: the HUD's line names the undo key, the block is crossed on the minimap and
// in the plan view, undo and redo show the lost blocks of the position they reach, the cross
// falls on the block pushed last however the player walks on, a restart starts clean, and the
// setting turns it off. The level's tables are made once and kept across restarts, on a worker
// thread for a large level; the sound is heard through SDL's disk driver once for each new
// loss. Positions that can still be solved never warn (the shipped levels' solutions are
// checked push by push in ShippedLevelsPlayTest).
#include "world/GameSession.h"

#include "core/StateContext.h"
#include "core/StateManager.h"
#include "framework/Framework.h"
#include "states/PlayState.h"
#include "world/map/Map.h"
#include "world/play/Player.h"
#include "resources/ResourceManager.h"
#include "resources/SoundHandle.h"
#include "states/DeadBlockWarning.h"
#include "states/MapCompletedState.h"
#include "support/AudioDiskOutput.h"
#include "world/play/DeadBlockTables.h"
#include "world/view/HUD.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  // Facing north with a block ahead: the push puts it into the corner of a notch in the
  // north wall; a push east instead keeps it on its way to the goal.
  const char* const Notch = "Facing: North\n"
                            "#######\n"
                            "#  #  #\n"
                            "# $   #\n"
                            "# @  .#\n"
                            "#     #\n"
                            "#######\n";
  // Facing north with a block ahead: the push puts it beside another block along the north
  // wall, where neither can move again; each alone could still slide to the goal on that wall.
  const char* const Pair = "Facing: North\n"
                           "########\n"
                           "#  $  .#\n"
                           "#   $  #\n"
                           "#   @ .#\n"
                           "#      #\n"
                           "########\n";
  // Facing north with a block ahead that the push puts on the north wall beside another: each
  // can still slide along the wall, but only to the goal in the west corner, so the two are
  // lost together and neither alone; the cross falls on the block pushed.
  const char* const Row = "Facing: North\n"
                          "#########\n"
                          "#.    $ #\n"
                          "#   $   #\n"
                          "#   @   #\n"
                          "#      .#\n"
                          "#########\n";
  const char* const Warning = "This block can no longer reach a goal: undo with Backspace.";

  // A walled room with the notch of Notch in its north-west and rows of blocks and goals in
  // its middle: enough goals and cells that its tables are made on a worker thread.
  std::string LargeRoom(int side, int pairs)
  {
    std::vector<std::string> rows(static_cast<std::size_t>(side), std::string(static_cast<std::size_t>(side), ' '));
    for (int i = 0; i < side; ++i)
    {
      const auto at = static_cast<std::size_t>(i);
      rows.front()[at] = rows.back()[at] = rows[at].front() = rows[at].back() = '#';
    }
    rows[1][3] = '#';
    rows[2][2] = '$';
    rows[3][2] = '@';
    // The block pushed into the notch needs a goal of its own, so no block is spare.
    rows[3][5] = '.';
    for (int pair = 0; pair < pairs; ++pair)
    {
      const auto x = static_cast<std::size_t>(10 + pair % 20 * 2);
      const auto y = static_cast<std::size_t>(10 + pair / 20 * 4);
      rows[y][x] = '$';
      rows[y + 2][x] = '.';
    }
    std::string text = "Facing: North\n";
    for (const std::string& row : rows)
      text += row + "\n";
    return text;
  }

  class DeadBlockWarningTest : public GameSession
  {
  protected:
    HUD& Hud() { return *services.Context().hud; }
    GameSettings& Settings() { return *services.GetFramework().mGameSettings; }
    const DeadBlockWarning& Warner() { return Play().GetDeadBlockWarning(); }

    void Undo()
    {
      services.KeyDown(SDL_SCANCODE_BACKSPACE);
      services.Update();
      UpdateUntilIdle();
      services.Update();
    }

    void Redo()
    {
      services.KeyDownWith(SDL_SCANCODE_Y, SDL_KMOD_LCTRL, SDLK_Y);
      services.Update();
      UpdateUntilIdle();
      services.Update();
    }

    // Updates until the worker has made the level's tables; false if it never does.
    bool UpdateUntilTablesAreReady()
    {
      for (int wait = 0; wait < 2000 && !Warner().GetTables(); ++wait)
      {
        services.Update();
        if (!Warner().GetTables())
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      return Warner().GetTables() != nullptr;
    }
  };
}

TEST_F(DeadBlockWarningTest, APushIntoACornerOrBesideABlockAlongAWallWarnsAndMarksTheBlocks)
{
  struct Case
  {
    const char* level;
    std::vector<glm::ivec2> marked;
  };
  const Case cases[] = {{Notch, {{2, 1}}}, {Pair, {{3, 1}, {4, 1}}}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.level);
    PlayCustomLevel(c.level);
    Act(Utils::PlayerActionType::MoveForward);
    ASSERT_EQ(CurrentMap().GetPlayer()->GetPushes(), 1u);
    EXPECT_EQ(Hud().GetWarning(), Warning);
    EXPECT_EQ(Hud().GetWarningCells(), c.marked);
    // The warning stays while the player walks on.
    Act(Utils::PlayerActionType::MoveBackward);
    EXPECT_EQ(Hud().GetWarning(), Warning);
    services.KeyDown(SDL_SCANCODE_TAB);
    EXPECT_TRUE(SaveScreenshot(c.level == Notch ? "dead_block_warning_plan" : "dead_block_warning_pair_plan"));
    services.KeyDown(SDL_SCANCODE_TAB);
    EXPECT_TRUE(SaveScreenshot(c.level == Notch ? "dead_block_warning" : "dead_block_warning_pair"));
    services.Manager().RequestStatePurge();
    services.Manager().ProcessPendingStateRequests();
  }
}

TEST_F(DeadBlockWarningTest, UndoAndRedoShowTheLostBlocksOfThePositionTheyReach)
{
  PlayCustomLevel(Notch);
  Act(Utils::PlayerActionType::MoveForward);
  ASSERT_EQ(Hud().GetWarning(), Warning);
  const std::vector<glm::ivec2> corner{{2, 1}};
  ASSERT_EQ(Hud().GetWarningCells(), corner);

  // A plain step taken back leaves the block in its corner: the warning and its cross stay.
  Act(Utils::PlayerActionType::MoveBackward);
  Undo();
  ASSERT_EQ(CurrentMap().GetPlayer()->GetMoves(), 1u);
  EXPECT_EQ(Hud().GetWarning(), Warning);
  EXPECT_EQ(Hud().GetWarningCells(), corner);

  // The losing push taken back: the warning goes; done again, it is back.
  Undo();
  EXPECT_EQ(CurrentMap().GetPlayer()->GetPushes(), 0u);
  EXPECT_EQ(Hud().GetWarning(), "");
  EXPECT_TRUE(Hud().GetWarningCells().empty());
  Redo();
  EXPECT_EQ(CurrentMap().GetPlayer()->GetPushes(), 1u);
  EXPECT_EQ(Hud().GetWarning(), Warning);
  EXPECT_EQ(Hud().GetWarningCells(), corner);
  // A step redone after its undo keeps it too.
  Act(Utils::PlayerActionType::MoveBackward);
  Undo();
  Redo();
  EXPECT_EQ(CurrentMap().GetPlayer()->GetMoves(), 2u);
  EXPECT_EQ(Hud().GetWarningCells(), corner);

  // A restart starts clean.
  Act(Utils::PlayerActionType::RestartMap);
  EXPECT_EQ(Hud().GetWarning(), "");

  // From the start, pushed east from its west side: under the notch's wall it can still go
  // east and then south onto the goal.
  Act(Utils::PlayerActionType::StrafeLeft);
  Act(Utils::PlayerActionType::MoveForward);
  Act(Utils::PlayerActionType::TurnRight);
  Act(Utils::PlayerActionType::MoveForward);
  ASSERT_EQ(CurrentMap().GetPlayer()->GetPushes(), 1u);
  EXPECT_EQ(Hud().GetWarning(), "");
}

TEST_F(DeadBlockWarningTest, WhenTheBlocksAreLostOnlyTogetherTheCrossMarksTheBlockPushedLast)
{
  const std::vector<glm::ivec2> pushed{{4, 1}};
  // Each walking style walks on after the push without a pause: hold to walk strafes east
  // until the wall, a remembered press turns the player east.
  for (const bool hold : {false, true})
  {
    SCOPED_TRACE(hold ? "hold to walk" : "remember one press");
    Settings().holdToWalk = hold;
    Settings().rememberPress = !hold;
    PlayCustomLevel(Row);
    const auto key = [](Utils::PlayerActionType action) {
      return static_cast<SDL_Scancode>(StateManager::mPlayerActions.at(action).key);
    };
    const SDL_Scancode forward = key(Utils::PlayerActionType::MoveForward);
    const SDL_Scancode after = key(hold ? Utils::PlayerActionType::StrafeRight : Utils::PlayerActionType::TurnRight);
    if (hold)
    {
      services.KeyHold(forward);
      services.Update(5);
      services.KeyUp(forward);
      services.KeyHold(after);
      for (int update = 0; update < 200 && CurrentMap().GetPlayer()->GetMoves() < 4; ++update)
        services.Update();
      services.KeyUp(after);
    }
    else
    {
      services.KeyDown(forward);
      services.Update(5);
      services.KeyDown(after);
    }
    UpdateUntilIdle();
    services.Update();
    ASSERT_EQ(CurrentMap().GetPlayer()->GetPushes(), 1u);
    ASSERT_EQ(CurrentMap().GetPlayer()->GetMoves(), hold ? 4u : 1u);
    EXPECT_EQ(Hud().GetWarning(), Warning);
    EXPECT_EQ(Hud().GetWarningCells(), pushed);
    services.Manager().RequestStatePurge();
    services.Manager().ProcessPendingStateRequests();
  }
}

TEST_F(DeadBlockWarningTest, ALevelsTablesAreMadeOnceAndKeptAcrossRestartsANewLevelHasItsOwn)
{
  StartNewGame({"Ann"});
  const std::shared_ptr<const DeadBlockTables> first = Warner().GetTables();
  ASSERT_NE(first, nullptr) << "a small level's tables are made at once";
  EXPECT_FALSE(Warner().IsMakingTables());
  for (int restart = 0; restart < 2; ++restart)
  {
    Act(Utils::PlayerActionType::MoveForward);
    Act(Utils::PlayerActionType::RestartMap);
    EXPECT_EQ(Warner().GetTables(), first) << "restart " << restart;
    EXPECT_FALSE(Warner().IsMakingTables());
  }
  PlayLetters(Solve(1).letters);
  services.Update();
  Top<MapCompletedState>();
  services.KeyDown(SDL_SCANCODE_RETURN);
  ASSERT_EQ(Play().GetCurrentMapID(), 2u);
  const std::shared_ptr<const DeadBlockTables> second = Warner().GetTables();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_FALSE(DeadBlockTables::SameLevel(second->GetBoard(), first->GetBoard()));
}

TEST_F(DeadBlockWarningTest, ALargeLevelsTablesAreMadeOnAWorkerAndTheFirstCheckJudgesThePositionThen)
{
  const std::string room = LargeRoom(70, 60);
  PlayCustomLevel(room);
  ASSERT_TRUE(Warner().IsMakingTables());
  EXPECT_EQ(Warner().GetTables(), nullptr);
  // Restarted while the worker may still make them: that making goes on.
  Act(Utils::PlayerActionType::RestartMap);
  // The losing push may come before the tables: it is judged once they are ready.
  Act(Utils::PlayerActionType::MoveForward);
  ASSERT_EQ(CurrentMap().GetPlayer()->GetPushes(), 1u);
  ASSERT_TRUE(UpdateUntilTablesAreReady());
  const std::shared_ptr<const DeadBlockTables> tables = Warner().GetTables();
  EXPECT_GE(DeadBlockTables::MakingCost(tables->GetBoard()), DeadBlockWarning::MakingCostOfAFrame);
  EXPECT_EQ(Hud().GetWarning(), Warning);
  EXPECT_EQ(Hud().GetWarningCells(), (std::vector<glm::ivec2>{{2, 1}}));

  Act(Utils::PlayerActionType::RestartMap);
  EXPECT_EQ(Hud().GetWarning(), "");
  EXPECT_EQ(Warner().GetTables(), tables);
  EXPECT_FALSE(Warner().IsMakingTables());
  Act(Utils::PlayerActionType::MoveForward);
  EXPECT_EQ(Hud().GetWarningCells(), (std::vector<glm::ivec2>{{2, 1}})) << "judged at once after a restart";
}

TEST_F(DeadBlockWarningTest, TurnedOffInTheSettingsItNeverShowsAndNothingIsMade)
{
  Settings().deadBlockWarning = false;
  PlayCustomLevel(Pair);
  Act(Utils::PlayerActionType::MoveForward);
  ASSERT_EQ(CurrentMap().GetPlayer()->GetPushes(), 1u);
  EXPECT_EQ(Hud().GetWarning(), "");
  Act(Utils::PlayerActionType::RestartMap);
  EXPECT_EQ(Warner().GetTables(), nullptr);
  EXPECT_FALSE(Warner().IsMakingTables());

  // Turned on during play: the tables are made and the position is judged.
  Act(Utils::PlayerActionType::MoveForward);
  EXPECT_EQ(Hud().GetWarning(), "");
  Settings().deadBlockWarning = true;
  services.Update();
  EXPECT_NE(Warner().GetTables(), nullptr);
  EXPECT_EQ(Hud().GetWarningCells(), (std::vector<glm::ivec2>{{3, 1}, {4, 1}}));
  // And off again: the warning goes at once.
  Settings().deadBlockWarning = false;
  services.Update();
  EXPECT_EQ(Hud().GetWarning(), "");
}

TEST_F(DeadBlockWarningTest, TheMessageNamesCtrlZWhenBackspaceIsBoundToAnAction)
{
  int& restartKey = StateManager::mPlayerActions.at(Utils::PlayerActionType::RestartMap).key;
  struct Restore
  {
    int& key;
    int was;
    ~Restore() { key = was; }
  } restore{restartKey, restartKey};
  restartKey = SDL_SCANCODE_BACKSPACE;
  PlayCustomLevel(Notch);
  Act(Utils::PlayerActionType::MoveForward);
  EXPECT_EQ(Hud().GetWarning(), "This block can no longer reach a goal: undo with Ctrl+Z.");
}

namespace
{
  // The disk driver is chosen before the game opens its audio device.
  struct DiskAudio
  {
    AudioDiskOutput output;
  };

  // Only the warning's sound is listened to: the push, goal and blocked sounds and the music
  // are silenced.
  class DeadBlockSoundTest : private DiskAudio, public DeadBlockWarningTest
  {
  protected:
    void Silence()
    {
      ResourceManager& resources = *services.Context().resourceManager;
      for (const char* sound : {"push.wav", "goal.wav", "cannot.wav"})
        resources.GetResource<SoundHandle>(ResourceType::Sound, sound)->mChunk.reset();
      services.GetFramework().StopMusic(false);
      services.GetFramework().StopSounds();
      // What the device had taken before is written out first.
      EXPECT_TRUE(output.WaitForFrames(output.FrameCount() + 2 * AudioDiskOutput::Latency));
    }

    // Whether anything was heard from the output's frames before the deed until the end of
    // the longest sound it can start.
    bool Heard(const std::function<void()>& deed)
    {
      const std::size_t first = output.FrameCount();
      deed();
      const std::size_t end = output.FrameCount() + AudioDiskOutput::Latency + Frames(SoundSeconds);
      EXPECT_TRUE(output.WaitForFrames(end));
      const std::vector<Sint16> samples = output.Read(first, end - first);
      return std::any_of(samples.begin(), samples.end(), [](Sint16 sample) { return std::abs(sample) > 200; });
    }

    // deadblock.wav lasts 0.7 s.
    static constexpr double SoundSeconds = 0.8;
  };

  // Two blocks: the west one fits the notch of Notch, the east one can be pushed along harmlessly
  // and then into the north-east corner.
  const char* const TwoBlocks = "Facing: North\n"
                                "########\n"
                                "#  #   #\n"
                                "# $  $ #\n"
                                "# @    #\n"
                                "#   . .#\n"
                                "########\n";
}

TEST_F(DeadBlockSoundTest, TheSoundIsHeardOnceForEachNewLossAPushCausesAndNeverOtherwise)
{
  PlayCustomLevel(TwoBlocks);
  Silence();
  ASSERT_FALSE(Heard([] {})) << "all is quiet before the first push";
  using Action = Utils::PlayerActionType;
  const auto act = [this](Action action) { return [this, action] { Act(action); }; };
  const struct
  {
    const char* deed;
    std::function<void()> doIt;
    bool heard;
    bool warned;
  } deeds[] = {
    {"the push into the notch", act(Action::MoveForward), true, true},
    {"a step back", act(Action::MoveBackward), false, true},
    {"its undo", [this] { Undo(); }, false, true},
    {"the push's undo", [this] { Undo(); }, false, false},
    {"its redo", [this] { Redo(); }, false, true},
    {"another undo", [this] { Undo(); }, false, false},
    {"the push made again", act(Action::MoveForward), true, true},
    {"a turn east", act(Action::TurnRight), false, true},
    {"a step", act(Action::MoveForward), false, true},
    {"another step", act(Action::MoveForward), false, true},
    {"a push that loses nothing new", act(Action::MoveForward), false, true},
    {"a turn south", act(Action::TurnRight), false, true},
    {"a step south", act(Action::MoveForward), false, true},
    {"a turn east again", act(Action::TurnLeft), false, true},
    {"a step east", act(Action::MoveForward), false, true},
    {"a turn north", act(Action::TurnLeft), false, true},
    {"the second block pushed into its corner", act(Action::MoveForward), true, true},
  };
  for (const auto& deed : deeds)
  {
    EXPECT_EQ(Heard(deed.doIt), deed.heard) << deed.deed;
    EXPECT_EQ(!Hud().GetWarning().empty(), deed.warned) << deed.deed;
  }
  EXPECT_EQ(CurrentMap().GetPlayer()->GetPushes(), 3u);
  EXPECT_EQ(Hud().GetWarningCells(), (std::vector<glm::ivec2>{{2, 1}, {6, 1}}));
}
