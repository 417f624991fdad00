// The pointing tests' session: a level played in the real game, the player's pose, the plan
// view's pixels of a cell, clicks, and walks followed to their end.
#pragma once

#include "world/GameSession.h"

#include "states/PlayState.h"
#include "world/map/Map.h"
#include "world/play/MoveHistory.h"
#include "world/play/SolverBoard.h"
#include "world/rules/ActionPlan.h"
#include "world/rules/Direction.h"
#include "world/rules/Position.h"
#include "world/rules/WalkPlanner.h"
#include "world/view/HUD.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace Vellmarch::Test
{
  struct Pose
  {
    glm::ivec2 cell;
    int facing;
    std::uint32_t moves;
    std::uint32_t pushes;
    std::vector<int> blocks;
    bool operator==(const Pose&) const = default;
  };

  class PointingSession : public GameSession
  {
  protected:
    PointingSession() = default;
    PointingSession(int width, int height) : GameSession(width, height) {}

    HUD& Hud() { return *services.Context().hud; }
    glm::ivec2 PlayerCell()
    {
      const glm::vec3& position = CurrentMap().GetPlayer()->GetPosition();
      return {static_cast<int>(position.x), static_cast<int>(position.z)};
    }
    Pose PoseNow()
    {
      const Player& player = *CurrentMap().GetPlayer();
      return {PlayerCell(), player.GetCameraDir(), player.GetMoves(), player.GetPushes(),
              SolverBoardOf(CurrentMap())->GetBlocks()};
    }
    // The centre of a cell in the plan view, as the HUD lays it out now.
    glm::vec2 PixelOf(glm::ivec2 cell, glm::vec2 within = glm::vec2(0.5f))
    {
      const PlanLayout layout = Hud().PlanViewLayout();
      return layout.PositionOf(cell) + within * layout.cellSize;
    }
    void ShowPlan()
    {
      if (!Play().IsPlanShown())
        services.KeyDown(SDL_SCANCODE_TAB);
      ASSERT_TRUE(Play().IsPlanShown());
    }
    void ClickCell(glm::ivec2 cell, glm::vec2 within = glm::vec2(0.5f))
    {
      const glm::vec2 pixel = PixelOf(cell, within);
      services.Click(pixel.x, pixel.y);
    }
    // Updates until the pointed way is walked and all is still; answers how many it took.
    int WalkToTheEnd()
    {
      int updates = 0;
      const auto going = [this]
      { return !CurrentMap().MapCompleted() && (Play().IsWalkingPointedWay() || !MoveHistory::IsAtRest(CurrentMap())); };
      for (; going(); ++updates)
      {
        if (updates == 5000)
          throw std::runtime_error("the pointed way does not end");
        services.Update();
      }
      return updates;
    }
    // Updates until the player is in the middle of a step of the pointed way.
    void UpdateIntoAStep()
    {
      for (int update = 0; update < 200; ++update)
      {
        services.Update();
        if (CurrentMap().GetPlayer()->GetMovementState() == PlayerMovementState::Walking)
          return;
      }
      throw std::runtime_error("the pointed way takes no step");
    }
    void Undo() { services.KeyDown(SDL_SCANCODE_BACKSPACE); services.Update(); UpdateUntilIdle(); }
    void Redo()
    {
      services.KeyDownWith(SDL_SCANCODE_Y, SDL_KMOD_LCTRL);
      services.Update();
      UpdateUntilIdle();
    }
    // The letters of the walk to a cell from the present position, as the rules plan it.
    std::string WalkLetters(glm::ivec2 cell)
    {
      const auto board = SolverBoardOf(CurrentMap());
      const Rules::Position position(*board);
      const Rules::Direction facing = Rules::DirectionOfCamera(CurrentMap().GetPlayer()->GetCameraDir());
      Rules::WalkPlanner walks(*board);
      walks.Start(position, facing);
      const Rules::WalkResult way = walks.WayTo(SolverCell(*board, cell));
      EXPECT_EQ(way.outcome, Rules::WalkOutcome::Found);
      return Rules::MoveLetters(position, facing, way.plan.actions);
    }
  };
}
