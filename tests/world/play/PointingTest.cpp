// Walking where the player points: clicks and the keys' cursor in the plan view on small
// levels written here, the way walked as steps of the player's own (counted, undone and
// redone as one), a block pushed to a chosen cell, the messages for what cannot be done, and
// a press that stops a walk.
#include "PointingSession.h"

#include "core/StateManager.h"
#include "framework/Framework.h"
#include "states/PlanPointer.h"
#include "states/PlayState.h"
#include "world/map/Map.h"
#include "world/play/MoveHistory.h"
#include "world/play/PushSearch.h"
#include "world/play/SolverBoard.h"
#include "world/rules/ActionPlan.h"
#include "world/rules/Position.h"
#include "world/rules/PushPlanner.h"
#include "world/rules/WalkPlanner.h"
#include "world/view/HUD.h"

#include <algorithm>
#include <set>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  // A bend, a dead end and a block out of the way: ways of several turns.
  const char* const Rooms = "#########\n"
                            "#@      #\n"
                            "# ##### #\n"
                            "#   #   #\n"
                            "### # ###\n"
                            "# $   . #\n"
                            "#########\n";

  // Room to push a block east and then south, round a corner, and a goal elsewhere.
  const char* const Yard = "########\n"
                           "#@     #\n"
                           "#  $   #\n"
                           "#      #\n"
                           "#.     #\n"
                           "########\n";

  // A corridor: the block stands between the player and the goal.
  const char* const Corridor = "#######\n"
                               "#@ $ .#\n"
                               "#######\n";

  class PointingTest : public PointingSession
  {
  };

  class PlanClickTest : public PointingSession, public ::testing::WithParamInterface<glm::ivec2>
  {
  protected:
    PlanClickTest() : PointingSession(GetParam().x, GetParam().y) {}
  };

  TEST_P(PlanClickTest, AClickWalksToTheCellUnderThePointerEvenAtItsEdges)
  {
    PlayCustomLevel(Rooms);
    ShowPlan();
    EXPECT_TRUE(SDL_CursorVisible()) << "the pointer shows with the plan";
    EXPECT_EQ(Hud().ShortcutsText().rfind("Click or Enter: go there", 0), 0u) << "the plan view's keys are named";
    // Near a corner of the cell and near the opposite one: the cell's own pixels, no neighbour's.
    const std::pair<glm::ivec2, glm::vec2> clicks[] = {
        {{7, 3}, {0.05f, 0.05f}}, {{3, 4}, {0.95f, 0.95f}}, {{5, 5}, {0.5f, 0.5f}}, {{1, 3}, {0.95f, 0.05f}},
        {{1, 1}, {0.05f, 0.95f}}};
    for (const auto& [cell, within] : clicks)
    {
      SCOPED_TRACE(testing::Message() << "cell " << cell.x << "," << cell.y);
      ClickCell(cell, within);
      EXPECT_TRUE(Play().IsWalkingPointedWay());
      WalkToTheEnd();
      EXPECT_EQ(PlayerCell(), cell);
      EXPECT_EQ(CurrentMap().GetPlayer()->GetPushes(), 0u) << "a walk never pushes";
    }
  }

  INSTANTIATE_TEST_SUITE_P(WindowSizes, PlanClickTest, ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(800, 600)),
                           [](const auto& size) { return std::to_string(size.param.x) + "x" + std::to_string(size.param.y); });

  class HeadingUpClickTest : public PlanClickTest
  {
  protected:
    HeadingUpClickTest() { services.GetFramework().mGameSettings->mapHeading = MapHeading::HeadingUp; }

    Rules::Direction Facing() { return Rules::DirectionOfCamera(CurrentMap().GetPlayer()->GetCameraDir()); }
    // The cell the player faces lies a cell above the player's on the screen.
    void ExpectFacingUp(const PlanLayout& layout)
    {
      const Rules::Step ahead = Rules::StepOf(Facing());
      EXPECT_EQ(layout.up, Facing());
      EXPECT_EQ(layout.PositionOf(PlayerCell() + glm::ivec2(ahead.dx, ahead.dy)),
                layout.PositionOf(PlayerCell()) - glm::vec2(0.0f, layout.cellSize));
    }
  };

  TEST_P(HeadingUpClickTest, ClicksInTheTurnedPlanAndMinimapLandOnTheCellUnderThePointer)
  {
    PlayCustomLevel(Rooms);
    ShowPlan();
    // Each walk ends facing another way, so each click meets the plan turned anew.
    const std::pair<glm::ivec2, glm::vec2> clicks[] = {
        {{7, 3}, {0.05f, 0.05f}}, {{3, 4}, {0.95f, 0.95f}}, {{1, 3}, {0.95f, 0.05f}}, {{5, 5}, {0.05f, 0.95f}}};
    std::set<int> facings;
    for (const auto& [cell, within] : clicks)
    {
      SCOPED_TRACE(testing::Message() << "cell " << cell.x << "," << cell.y);
      ExpectFacingUp(Hud().PlanViewLayout());
      facings.insert(Rules::IndexOf(Facing()));
      ClickCell(cell, within);
      WalkToTheEnd();
      EXPECT_EQ(PlayerCell(), cell);
    }
    EXPECT_GE(facings.size(), 3u) << "the plan was clicked turned three ways";

    // The up key moves the cursor the way the player faces, the right key to its right; the
    // first press puts it on the player.
    services.KeyDown(SDL_SCANCODE_ESCAPE);
    ShowPlan();
    const Rules::Direction facing = Facing();
    services.KeyDown(SDL_SCANCODE_UP);
    services.KeyDown(SDL_SCANCODE_UP);
    services.KeyDown(SDL_SCANCODE_RIGHT);
    const Rules::Step ahead = Rules::StepOf(facing);
    const Rules::Step right = Rules::StepOf(Rules::TurnRight(facing));
    EXPECT_EQ(Play().GetPlanPointer().GetPointed(),
              PlayerCell() + glm::ivec2(ahead.dx + right.dx, ahead.dy + right.dy));
    services.KeyDown(SDL_SCANCODE_ESCAPE);

    // The minimap turns too and takes clicks beside the open plan view.
    const glm::ivec2 target(7, 1);
    PlanLayout minimap = Hud().MinimapLayout();
    ExpectFacingUp(minimap);
    glm::vec2 pixel = minimap.PositionOf(target) + minimap.cellSize * glm::vec2(0.9f, 0.1f);
    ShowPlan();
    ASSERT_FALSE(Hud().PlanViewLayout().CellAt(pixel)) << "the plan view leaves the minimap free here";
    services.Click(pixel.x, pixel.y);
    WalkToTheEnd();
    EXPECT_EQ(PlayerCell(), target);

    // With the plan closed the minimap is pointed at all the same: the way is marked there
    // and a click asks for the walk to the cell under the pointer.
    services.KeyDown(SDL_SCANCODE_TAB);
    ASSERT_FALSE(Play().IsPlanShown());
    minimap = Hud().MinimapLayout();
    ExpectFacingUp(minimap);
    const glm::ivec2 back(1, 3);
    pixel = minimap.PositionOf(back) + minimap.cellSize * glm::vec2(0.1f, 0.9f);
    PlanPointer& pointer = Play().GetPlanPointer();
    EXPECT_EQ(pointer.CellAt(pixel), back);
    pointer.PointAt(pixel);
    services.Update();
    EXPECT_EQ(Hud().GetPointing().pointed, back);
    EXPECT_EQ(Hud().GetPointing().way.size(), WalkLetters(back).size());
    const std::optional<PointedWay> way = pointer.ClickCell(pointer.CellAt(pixel));
    ASSERT_TRUE(way);
    EXPECT_EQ(way->cells.back(), back);
    pointer.PointAt(minimap.origin - 1.0f);
    services.Update();
    EXPECT_FALSE(Hud().GetPointing().pointed) << "off the minimap the marks go";
  }

  INSTANTIATE_TEST_SUITE_P(WindowSizes, HeadingUpClickTest,
                           ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(800, 600)),
                           [](const auto& size) { return std::to_string(size.param.x) + "x" + std::to_string(size.param.y); });

  TEST_F(PointingTest, APointedWalkCountsAsTheSameStepsByKeysAndUndoesAndRedoesAsOne)
  {
    PlayCustomLevel(Rooms);
    const Pose start = PoseNow();
    const glm::ivec2 target(7, 3);
    const std::string letters = WalkLetters(target);
    ASSERT_EQ(letters.size(), 8u);

    ShowPlan();
    services.MouseMove(PixelOf(target).x, PixelOf(target).y);
    services.Update();
    EXPECT_EQ(Hud().GetPointing().pointed, target);
    EXPECT_EQ(Hud().GetPointing().way.size(), letters.size()) << "the way is drawn, from the player's next cell on";
    ClickCell(target);
    WalkToTheEnd();
    const Pose pointed = PoseNow();
    EXPECT_EQ(pointed.cell, target);
    EXPECT_EQ(pointed.moves, letters.size());
    EXPECT_EQ(Play().GetMoveHistory().UndoCount(), letters.size()) << "one record a step, as keys file them";

    Undo();
    EXPECT_EQ(PoseNow(), start) << "one undo takes the whole walk back, facing included";
    Redo();
    EXPECT_EQ(PoseNow(), pointed) << "one redo walks it again";
    Undo();

    PlayLetters(letters);
    EXPECT_EQ(PoseNow(), pointed) << "the same steps by keys end the same, with the same counts";
    Undo();
    EXPECT_NE(PoseNow(), start) << "keyboard steps undo one at a time";
  }

  TEST_F(PointingTest, ABlockIsPushedRoundACornerAndUndoneOnePushAtATime)
  {
    PlayCustomLevel(Yard);
    const Pose start = PoseNow();
    const glm::ivec2 block(3, 2);
    const glm::ivec2 target(5, 4);

    ShowPlan();
    ClickCell(block);
    services.Update();
    EXPECT_FALSE(Play().IsWalkingPointedWay()) << "a click on a block only chooses it";
    ASSERT_TRUE(Play().GetPlanPointer().HasChoice());
    const PointingMarks marks = Hud().GetPointing();
    EXPECT_EQ(marks.chosenBlock, block);
    EXPECT_TRUE(marks.IsTarget(target));
    EXPECT_FALSE(marks.IsTarget(block)) << "the block's own cell is no target";


    const auto board = SolverBoardOf(CurrentMap());
    Rules::PushPlanner planner(*board);
    planner.Start(Rules::Position(*board), Rules::DirectionOfCamera(CurrentMap().GetPlayer()->GetCameraDir()),
                  SolverCell(*board, block));
    planner.Run();
    EXPECT_EQ(marks.TargetCount(), planner.Targets().size());
    const int pushes = planner.PushesTo(SolverCell(*board, target));
    ASSERT_EQ(pushes, 4) << "two east, two south";

    ClickCell(target);
    WalkToTheEnd();
    const Pose pushed = PoseNow();
    EXPECT_EQ(pushed.blocks, std::vector<int>{SolverCell(*board, target)});
    EXPECT_EQ(pushed.pushes, static_cast<std::uint32_t>(pushes));
    EXPECT_EQ(pushed.moves, static_cast<std::uint32_t>(planner.MovesTo(SolverCell(*board, target))));
    EXPECT_FALSE(Play().GetPlanPointer().HasChoice()) << "the choice goes with the push";

    for (int push = pushes - 1; push >= 0; --push)
    {
      Undo();
      EXPECT_EQ(PoseNow().pushes, static_cast<std::uint32_t>(push));
    }
    EXPECT_EQ(PoseNow(), start) << "the walk before the first push goes with it";
    for (int push = 1; push <= pushes; ++push)
    {
      Redo();
      EXPECT_EQ(PoseNow().pushes, static_cast<std::uint32_t>(push));
    }
    EXPECT_EQ(PoseNow(), pushed);
  }

  TEST_F(PointingTest, WhatCannotBeDoneIsSaidAndAChoiceIsDroppedByEscapeRightClickOrElsewhere)
  {
    PlayCustomLevel(Corridor);
    ShowPlan();
    const Pose start = PoseNow();
    ClickCell({4, 1});
    services.Update();
    EXPECT_EQ(Hud().GetMessage(), "There is no way there from here.");
    EXPECT_FALSE(Play().IsWalkingPointedWay());

    ClickCell({3, 1});
    services.Update();
    ASSERT_TRUE(Play().GetPlanPointer().HasChoice());
    ASSERT_EQ(Hud().GetPointing().TargetCount(), 2u);
    EXPECT_EQ(*Hud().GetPointing().targets, (std::vector<glm::ivec2>{{4, 1}, {5, 1}}));
    ClickCell({2, 1});
    services.Update();
    EXPECT_EQ(Hud().GetMessage(), "The block cannot be pushed there.");
    EXPECT_FALSE(Play().GetPlanPointer().HasChoice());
    EXPECT_EQ(PoseNow(), start);

    ClickCell({3, 1});
    services.KeyDown(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(Play().GetPlanPointer().HasChoice());
    EXPECT_TRUE(Play().IsPlanShown()) << "Escape drops the choice before it closes the plan";
    ClickCell({3, 1});
    const glm::vec2 pixel = PixelOf({3, 1});
    SDL_Event right{};
    right.type = SDL_EVENT_MOUSE_BUTTON_DOWN;
    right.button.button = SDL_BUTTON_RIGHT;
    right.button.x = pixel.x;
    right.button.y = pixel.y;
    services.Send(right);
    EXPECT_FALSE(Play().GetPlanPointer().HasChoice());
    ClickCell({3, 1});
    ClickCell({0, 0});
    EXPECT_FALSE(Play().GetPlanPointer().HasChoice()) << "a click on a wall drops it";

    // Walls have no way and say nothing; the block pushed to the goal solves the level.
    ClickCell({3, 1});
    ClickCell({5, 1});
    WalkToTheEnd();
    EXPECT_TRUE(CurrentMap().MapCompleted());
  }

  TEST_F(PointingTest, AnyPressStopsAWalkAfterTheStepUnderWayAndDoesNothingElse)
  {
    PlayCustomLevel(Rooms);
    ShowPlan();
    ClickCell({7, 3});
    UpdateIntoAStep();
    services.KeyDown(SDL_SCANCODE_H);
    WalkToTheEnd();
    const glm::ivec2 stopped = PlayerCell();
    EXPECT_NE(stopped, glm::ivec2(1, 1));
    EXPECT_NE(stopped, glm::ivec2(7, 3));
    EXPECT_EQ(stopped.y, 1) << "stopped on the way";
    EXPECT_FALSE(Play().IsHintSearching()) << "the press only stopped the walk";
    const std::uint32_t moves = CurrentMap().GetPlayer()->GetMoves();
    for (int update = 0; update < 60; ++update)
      services.Update();
    EXPECT_EQ(CurrentMap().GetPlayer()->GetMoves(), moves) << "and the walk does not go on";

    // A click stops it too, and goes nowhere itself.
    ClickCell({1, 3});
    UpdateIntoAStep();
    ClickCell({7, 3});
    WalkToTheEnd();
    EXPECT_NE(PlayerCell(), glm::ivec2(1, 3));
    EXPECT_NE(PlayerCell(), glm::ivec2(7, 3));
  }

  TEST_F(PointingTest, TheKeysAndThePadMoveACursorAndGo)
  {
    PlayCustomLevel(Rooms);
    ShowPlan();
    for (int press = 0; press < 3; ++press)
      services.KeyDown(SDL_SCANCODE_RIGHT);
    services.Update();
    EXPECT_EQ(Hud().GetPointing().pointed, glm::ivec2(3, 1)) << "the first press puts the cursor on the player";
    services.KeyDown(SDL_SCANCODE_DOWN);
    services.KeyDown(SDL_SCANCODE_UP);
    services.KeyDown(SDL_SCANCODE_RIGHT);
    services.KeyDown(SDL_SCANCODE_RETURN);
    WalkToTheEnd();
    EXPECT_EQ(PlayerCell(), glm::ivec2(4, 1));

    services.ButtonDown(SDL_GAMEPAD_BUTTON_DPAD_RIGHT);
    // The stick moves a cell each time it is pushed out, however long it stays out.
    for (const Sint16 value : {Sint16(30000), Sint16(31000), Sint16(0), Sint16(30000)})
    {
      SDL_Event stick{};
      stick.type = SDL_EVENT_GAMEPAD_AXIS_MOTION;
      stick.gaxis.axis = SDL_GAMEPAD_AXIS_LEFTX;
      stick.gaxis.value = value;
      services.Send(stick);
    }
    services.ButtonDown(SDL_GAMEPAD_BUTTON_SOUTH);
    WalkToTheEnd();
    EXPECT_EQ(PlayerCell(), glm::ivec2(7, 1));
  }

  TEST_F(PointingTest, AtOnceWalksAStepEachUpdate)
  {
    services.GetFramework().mGameSettings->pointedWalkSpeed = PointedWalkSpeed::AtOnce;
    PlayCustomLevel(Rooms);
    const std::string letters = WalkLetters({7, 3});
    ShowPlan();
    ClickCell({7, 3});
    const int updates = WalkToTheEnd();
    EXPECT_EQ(PlayerCell(), glm::ivec2(7, 3));
    // Eight steps and a few turns, with a pause only at the start and the end.
    EXPECT_LE(updates, static_cast<int>(letters.size()) + 6);
    EXPECT_EQ(CurrentMap().GetPlayer()->GetMoves(), letters.size());
  }
}

namespace
{
  TEST_F(PointingTest, TheMinimapTakesClicksWithAndWithoutThePlan)
  {
    PlayCustomLevel(Rooms);
    const PlanLayout minimap = Hud().MinimapLayout();
    const auto pixelOf = [&minimap](glm::ivec2 cell) { return minimap.PositionOf(cell) + minimap.cellSize * 0.5f; };
    services.Click(pixelOf({5, 5}).x, pixelOf({5, 5}).y);
    WalkToTheEnd();
    EXPECT_EQ(PlayerCell(), glm::ivec2(5, 5)) << "the minimap is pointed at in play too";

    ShowPlan();
    const glm::vec2 pixel = pixelOf({3, 5});
    ASSERT_FALSE(Hud().PlanViewLayout().CellAt(pixel)) << "the plan view leaves the minimap free here";
    services.Click(pixel.x, pixel.y);
    WalkToTheEnd();
    EXPECT_EQ(PlayerCell(), glm::ivec2(3, 5));
  }

  // An open room of the size with the player near a corner, a block in the middle and a goal.
  std::string OpenRoom(int width, int height)
  {
    const auto wall = std::string(static_cast<std::size_t>(width + 2), '#') + "\n";
    std::string level = wall;
    for (int row = 0; row < height; ++row)
    {
      std::string line = "#" + std::string(static_cast<std::size_t>(width), ' ') + "#\n";
      if (row == 0)
        line[2] = '@';
      if (row == height / 2)
        line[static_cast<std::size_t>(width / 2)] = '$';
      if (row == height - 1)
        line[static_cast<std::size_t>(width - 1)] = '.';
      level += line;
    }
    return level + wall;
  }

  TEST_F(PointingTest, LargeRoomsAreSearchedBesideTheFramesAndADroppedSearchStops)
  {
    // One the search starts at once and a worker finishes, one a worker searches from the start.
    for (const glm::ivec2 room : {glm::ivec2(60, 60), glm::ivec2(100, 60)})
    {
      SCOPED_TRACE(testing::Message() << room.x << " x " << room.y);
      PlayCustomLevel(OpenRoom(room.x, room.y));
      ShowPlan();
      const glm::ivec2 block(room.x / 2, room.y / 2 + 1);
      const auto board = SolverBoardOf(CurrentMap());
      ASSERT_EQ(board->GetBlocks(), std::vector<int>{SolverCell(*board, block)});
      EXPECT_EQ(PushSearch::StartsAtOnce(*board), room.x == 60);
      Rules::PushPlanner planner(*board);
      planner.Start(Rules::Position(*board), Rules::DirectionOfCamera(CurrentMap().GetPlayer()->GetCameraDir()),
                    SolverCell(*board, block));
      ASSERT_FALSE(planner.Advance(PushSearch::FirstSlice)) << "the room should outlast the first slice";
      planner.Run();

      // Chosen and dropped at once: the search under way ends without being waited for.
      const glm::vec2 at = PixelOf(block);
      services.Click(at.x, at.y);
      services.KeyDown(SDL_SCANCODE_ESCAPE);
      EXPECT_FALSE(Play().GetPlanPointer().HasChoice());

      services.Click(at.x, at.y);
      for (int update = 0; update < 2000 && Play().GetPlanPointer().IsSearching(); ++update)
        services.Update();
      services.Update();
      EXPECT_FALSE(Play().GetPlanPointer().IsSearching());
      EXPECT_EQ(Hud().GetPointing().TargetCount(), planner.Targets().size());
      EXPECT_GT(planner.Targets().size(), 3000u);
      services.Manager().RequestStatePurge();
      services.Manager().ProcessPendingStateRequests();
    }
  }
}
