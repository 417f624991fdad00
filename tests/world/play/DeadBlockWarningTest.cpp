// The warning after a push that leaves a block unable to reach a goal, as the player meets it
// in a custom level: the HUD's line names the undo key, the block is crossed on the minimap and
// in the plan view, undo and restart take it away, and the setting turns it off. Positions that
// can still be solved never warn (the shipped levels' solutions are checked push by push in
// ShippedLevelsPlayTest).
#include "world/GameSession.h"

#include "core/StateContext.h"
#include "core/StateManager.h"
#include "framework/Framework.h"
#include "states/PlayState.h"
#include "world/map/Map.h"
#include "world/play/Player.h"
#include "world/play/DeadBlockCheck.h"
#include "world/view/HUD.h"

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
  const char* const Warning = "This block can no longer reach a goal: undo with Backspace.";

  class DeadBlockWarningTest : public GameSession
  {
  protected:
    HUD& Hud() { return *services.Context().hud; }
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

TEST_F(DeadBlockWarningTest, UndoAndRestartTakeTheWarningAwayAndASoundPushDoesNotWarn)
{
  PlayCustomLevel(Notch);
  Act(Utils::PlayerActionType::MoveForward);
  ASSERT_EQ(Hud().GetWarning(), Warning);
  services.KeyDown(SDL_SCANCODE_BACKSPACE);
  UpdateUntilIdle();
  services.Update();
  EXPECT_EQ(CurrentMap().GetPlayer()->GetPushes(), 0u);
  EXPECT_EQ(Hud().GetWarning(), "");
  EXPECT_TRUE(Hud().GetWarningCells().empty());

  // Redone, the push warns again; a restart starts clean.
  SDL_Event redo{};
  redo.type = SDL_EVENT_KEY_DOWN;
  redo.key.scancode = SDL_SCANCODE_Y;
  redo.key.key = SDLK_Y;
  redo.key.mod = SDL_KMOD_LCTRL;
  redo.key.down = true;
  services.Send(redo);
  services.Update();
  UpdateUntilIdle();
  services.Update();
  EXPECT_EQ(Hud().GetWarning(), Warning);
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

TEST_F(DeadBlockWarningTest, TurnedOffInTheSettingsItNeverShows)
{
  services.GetFramework().mGameSettings->deadBlockWarning = false;
  PlayCustomLevel(Pair);
  Act(Utils::PlayerActionType::MoveForward);
  ASSERT_EQ(CurrentMap().GetPlayer()->GetPushes(), 1u);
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
