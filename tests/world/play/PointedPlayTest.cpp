// Play by pointing alone: the hint carried out (by G, by the hint key or button again, by a
// click on its marked block), counted and undone as the same steps by keys, the messages
// when there is no hinted push, a shipped map finished by hints alone; and every shipped map
// solved by clicks on blocks and on the cells they go to.
#include "PointingSession.h"

#include "core/StateManager.h"
#include "framework/Framework.h"
#include "resources/ConfigHandle.h"
#include "resources/ResourceManager.h"
#include "states/MapCompletedState.h"
#include "states/PlanPointer.h"
#include "states/PlayState.h"
#include "world/map/Map.h"
#include "world/map/MapManager.h"
#include "world/play/HintSearch.h"
#include "world/play/MoveHistory.h"
#include "world/play/SolverBoard.h"
#include "world/records/ParTable.h"
#include "world/level/LevelText.h"
#include "world/rules/ActionPlan.h"
#include "world/rules/Direction.h"
#include "world/rules/Position.h"
#include "world/rules/PushPlanner.h"
#include "world/rules/WalkPlanner.h"
#include "world/solver/Solver.h"
#include "world/view/HUD.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <thread>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  // Two blocks over their goals: a hinted push never finishes the level alone, and the walk
  // to it bends.
  const char* const TwoBlocks = "########\n"
                                "#@     #\n"
                                "#      #\n"
                                "#  $ $ #\n"
                                "#  . . #\n"
                                "########\n";

  // A block in a corner: there is no solution.
  const char* const Stuck = "######\n"
                            "#$  .#\n"
                            "#   @#\n"
                            "######\n";

  class PointedPlaySession : public PointingSession
  {
  protected:
    PointedPlaySession()
    {
      // The keys and pad buttons the game ships with, which leave G and the hint button free.
      const int shippedKeys[] = {SDL_SCANCODE_W, SDL_SCANCODE_S, SDL_SCANCODE_Q, SDL_SCANCODE_E,
                                 SDL_SCANCODE_A, SDL_SCANCODE_D, SDL_SCANCODE_R};
      const int shippedButtons[] = {11, 12, 13, 14, 9, 10, 3};
      for (auto& [type, action] : StateManager::mPlayerActions)
      {
        action.key = shippedKeys[static_cast<int>(type)];
        action.button = shippedButtons[static_cast<int>(type)];
      }
      // A step an update: few updates, and no frame is drawn.
      services.GetFramework().mGameSettings->pointedWalkSpeed = PointedWalkSpeed::AtOnce;
    }

    Rules::Direction Facing() { return Rules::DirectionOfCamera(CurrentMap().GetPlayer()->GetCameraDir()); }
    // Asks for a hint with the key or the pad's button and lets its search end.
    void AskHint(bool withPad = false)
    {
      // A hint on a shipped map must be found, however slow the build.
      Play().SetHintTimeLimit(std::chrono::minutes(1));
      if (withPad)
        services.ButtonDown(SDL_GAMEPAD_BUTTON_LEFT_STICK);
      else
        services.KeyDown(SDL_SCANCODE_H);
      services.Update();
      // A small map may be solved within this update already.
      if (HintSearch* search = Play().GetHintSearch())
        search->Wait();
      services.Update();
      ASSERT_FALSE(Play().IsHintSearching());
    }
    void Undo()
    {
      services.KeyDown(SDL_SCANCODE_BACKSPACE);
      services.Update();
      UpdateUntilIdle();
    }
    // The letters of the walk to the cell, ending facing so, as the rules plan it.
    std::string WalkLetters(glm::ivec2 cell, Rules::Direction endFacing)
    {
      const auto board = SolverBoardOf(CurrentMap());
      const Rules::Position position(*board);
      Rules::WalkPlanner walks(*board);
      walks.Start(position, Facing());
      const Rules::WalkResult way = walks.WayTo(SolverCell(*board, cell), endFacing);
      EXPECT_EQ(way.outcome, Rules::WalkOutcome::Found);
      return Rules::MoveLetters(position, Facing(), way.plan.actions);
    }
  };

  class HintCarriedOutTest : public PointedPlaySession
  {
  };

  TEST_F(HintCarriedOutTest, GMakesTheHintedPushCountedAsTheSameStepsByKeysAndUndoneAsOne)
  {
    PlayCustomLevel(TwoBlocks);
    const Pose start = PoseNow();
    AskHint();
    const std::vector<glm::ivec2> marked = Hud().GetMarkedCells();
    ASSERT_EQ(marked.size(), 2u) << Hud().GetMessage();
    const glm::ivec2 block = marked[0];
    const glm::ivec2 step = marked[1] - block;
    EXPECT_TRUE(Play().BearsHintMark(block));
    EXPECT_FALSE(Play().BearsHintMark(marked[1])) << "only the block is clicked to make the push";
    EXPECT_FALSE(Play().BearsHintMark(PlayerCell()));
    const Rules::Direction push = Rules::DirectionOfStep(step.x, step.y);
    const std::string walk = WalkLetters(block - step, push);
    ASSERT_GE(walk.size(), 3u) << "the walk should take several steps";

    services.KeyDown(SDL_SCANCODE_G);
    EXPECT_TRUE(Play().IsWalkingPointedWay());
    WalkToTheEnd();
    const Pose pushed = PoseNow();
    EXPECT_EQ(pushed.cell, block);
    EXPECT_EQ(pushed.facing, Rules::CameraOf(push));
    EXPECT_EQ(pushed.moves, walk.size() + 1);
    EXPECT_EQ(pushed.pushes, 1u);
    std::vector<int> blocks = start.blocks;
    const auto board = SolverBoardOf(CurrentMap());
    std::replace(blocks.begin(), blocks.end(), SolverCell(*board, block), SolverCell(*board, block + step));
    std::sort(blocks.begin(), blocks.end());
    EXPECT_EQ(pushed.blocks, blocks) << "the hinted block, and only it, went one cell";
    EXPECT_EQ(Play().GetMoveHistory().UndoCount(), walk.size() + 1) << "one record a step, as keys file them";
    EXPECT_EQ(Hud().GetMessage(), "") << "the hint goes once it is carried out";
    EXPECT_FALSE(Play().BearsHintMark(block));

    Undo();
    EXPECT_EQ(PoseNow(), start) << "one undo takes the walk and the push back";
    PlayLetters(walk + Rules::PushLetter(push));
    EXPECT_EQ(PoseNow(), pushed) << "the same steps by keys end the same, with the same counts";
  }

  // Each of the other ways to carry the hint out makes the same push.
  enum class Way
  {
    HintKeyAgain,
    HintButtonAgain,
    ClickOnTheMarkedBlock,
    EnterOnTheMarkedBlock
  };

  class HintWaysTest : public PointedPlaySession, public ::testing::WithParamInterface<Way>
  {
  };

  TEST_P(HintWaysTest, TheHintKeyOrButtonAgainOrTheMarkedBlockPointedAtCarryItOut)
  {
    PlayCustomLevel(TwoBlocks);
    AskHint(GetParam() == Way::HintButtonAgain);
    const std::vector<glm::ivec2> marked = Hud().GetMarkedCells();
    ASSERT_EQ(marked.size(), 2u) << Hud().GetMessage();
    const auto board = SolverBoardOf(CurrentMap());
    switch (GetParam())
    {
    case Way::HintKeyAgain:
      services.KeyDown(SDL_SCANCODE_H);
      break;
    case Way::HintButtonAgain:
      services.ButtonDown(SDL_GAMEPAD_BUTTON_LEFT_STICK);
      break;
    case Way::ClickOnTheMarkedBlock:
    {
      services.KeyDown(SDL_SCANCODE_TAB);
      const PlanLayout layout = Hud().PlanViewLayout();
      const glm::vec2 pixel = layout.PositionOf(marked[0]) + 0.5f * layout.cellSize;
      services.Click(pixel.x, pixel.y);
      break;
    }
    case Way::EnterOnTheMarkedBlock:
      services.KeyDown(SDL_SCANCODE_TAB);
      // The cursor starts on the player, at (1, 1).
      services.KeyDown(SDL_SCANCODE_RIGHT);
      for (int column = 1; column < marked[0].x; ++column)
        services.KeyDown(SDL_SCANCODE_RIGHT);
      for (int row = 1; row < marked[0].y; ++row)
        services.KeyDown(SDL_SCANCODE_DOWN);
      services.KeyDown(SDL_SCANCODE_RETURN);
      break;
    }
    EXPECT_TRUE(Play().IsWalkingPointedWay());
    EXPECT_FALSE(Play().IsHintSearching()) << "no new search for the same position";
    WalkToTheEnd();
    EXPECT_EQ(PlayerCell(), marked[0]);
    EXPECT_EQ(CurrentMap().GetPlayer()->GetPushes(), 1u);
    const std::vector<int> blocks = SolverBoardOf(CurrentMap())->GetBlocks();
    EXPECT_NE(std::find(blocks.begin(), blocks.end(), SolverCell(*board, marked[1])), blocks.end());
    EXPECT_FALSE(Play().GetPlanPointer().HasChoice()) << "the marked block is not chosen for a push-to";
  }

  std::string WayName(const ::testing::TestParamInfo<Way>& way)
  {
    const char* const names[] = {"HintKeyAgain", "HintButtonAgain", "ClickOnTheMarkedBlock", "EnterOnTheMarkedBlock"};
    return names[static_cast<int>(way.param)];
  }

  INSTANTIATE_TEST_SUITE_P(Ways, HintWaysTest,
                           ::testing::Values(Way::HintKeyAgain, Way::HintButtonAgain, Way::ClickOnTheMarkedBlock,
                                             Way::EnterOnTheMarkedBlock),
                           WayName);

  TEST_F(HintCarriedOutTest, WithoutAHintedPushGSaysWhyAndNobodyMoves)
  {
    PlayCustomLevel(TwoBlocks);
    const Pose start = PoseNow();
    services.KeyDown(SDL_SCANCODE_G);
    EXPECT_EQ(Hud().GetMessage(), "No hint to carry out: ask for one with H first.");
    // Asked and not begun yet: the search starts with the next update.
    services.KeyDown(SDL_SCANCODE_H);
    services.KeyDown(SDL_SCANCODE_G);
    EXPECT_EQ(Hud().GetMessage(), "Looking for a hint...");
    services.Update();
    if (HintSearch* search = Play().GetHintSearch())
      search->Wait();
    services.Update();
    ASSERT_EQ(Hud().GetMarkedCells().size(), 2u);
    EXPECT_FALSE(Play().IsWalkingPointedWay());
    EXPECT_EQ(PoseNow(), start);

    // Once the player has moved, the hint is of another position.
    Act(Utils::PlayerActionType::TurnLeft);
    EXPECT_TRUE(Hud().GetMarkedCells().empty());
    const Pose turned = PoseNow();
    services.KeyDown(SDL_SCANCODE_G);
    services.Update();
    EXPECT_EQ(Hud().GetMessage(), "No hint to carry out: ask for one with H first.");
    EXPECT_FALSE(Play().IsWalkingPointedWay());
    EXPECT_EQ(PoseNow(), turned);

    // A search that found no push: G says what it found, not that none was asked for.
    services.Manager().RequestStatePurge();
    services.Manager().ProcessPendingStateRequests();
    PlayCustomLevel(Stuck);
    const Pose stuck = PoseNow();
    AskHint();
    EXPECT_EQ(Hud().GetMessage(), "No solution from here: undo or restart.");
    services.KeyDown(SDL_SCANCODE_G);
    services.Update();
    EXPECT_EQ(Hud().GetMessage(), "No solution from here: undo or restart.");
    EXPECT_FALSE(Play().IsWalkingPointedWay());
    EXPECT_EQ(PoseNow(), stuck);
  }
}

namespace
{
  class ShippedMapSession : public PointedPlaySession
  {
  protected:
    // The game's map list: the given one from the test data, or the shipped one.
    void UseMapList(const std::string& path)
    {
      auto* list = services.Context().resourceManager->GetResource<ConfigHandle>(ResourceType::ConfigFile,
                                                                                  "MapListConfigFile");
      list->Load(path);
    }
  };

  class HintRepeatedTest : public ShippedMapSession
  {
  };

  TEST_F(HintRepeatedTest, TheHintCarriedOutCompletesAShippedMapWhenRepeated)
  {
    UseMapList(std::string(VELLMARCH_TEST_DATA_DIR) + "/world/side_by_side_list.json");
    ParTable pars;
    pars.Load(std::string(VELLMARCH_SOURCE_DIR) + "/data/base/par.json");
    StartNewGame({"Hint"});
    for (const char* map : {"04_side_by_side.json", "06_the_old_stone.json"})
    {
      SCOPED_TRACE(map);
      const std::optional<std::uint32_t> par = pars.Find(map);
      ASSERT_TRUE(par);
      // Each hint is the first push of a fewest-push solution: par of them finish the map.
      for (std::uint32_t push = 0; push < *par; ++push)
      {
        ASSERT_FALSE(CurrentMap().MapCompleted());
        AskHint(push % 2 == 1);
        ASSERT_TRUE(Play().BearsHintMark(Hud().GetMarkedCells().at(0))) << Hud().GetMessage();
        if (push % 2 == 1)
          services.ButtonDown(SDL_GAMEPAD_BUTTON_LEFT_STICK);
        else
          services.KeyDown(SDL_SCANCODE_G);
        WalkToTheEnd();
        ASSERT_EQ(CurrentMap().GetPlayer()->GetPushes(), push + 1);
      }
      ASSERT_TRUE(CurrentMap().MapCompleted());
      services.Update();
      EXPECT_EQ(Top<MapCompletedState>().GetData().pushes, std::to_string(*par));
      services.KeyDown(SDL_SCANCODE_RETURN);
      services.Update();
    }
  }

  // One push of the solver's solution: the block's cell before it and the way it goes.
  struct SolutionPush
  {
    glm::ivec2 block;
    glm::ivec2 step;
  };

  std::vector<SolutionPush> PushesOf(glm::ivec2 player, const std::string& solution)
  {
    std::vector<SolutionPush> pushes;
    for (const char letter : solution)
    {
      const std::optional<Rules::Direction> direction = Rules::DirectionOfLetter(letter);
      if (!direction)
        continue;
      const Rules::Step step = Rules::StepOf(*direction);
      const glm::ivec2 offset(step.dx, step.dy);
      if (std::isupper(static_cast<unsigned char>(letter)))
        pushes.push_back({player + offset, offset});
      player += offset;
    }
    return pushes;
  }

  class ShippedMapsByPointingTest : public ShippedMapSession, public ::testing::WithParamInterface<std::uint32_t>
  {
  protected:
    // Clicks the block, waits for its push search, and clicks the cell it is to go to.
    void PushByClicks(glm::ivec2 block, glm::ivec2 target)
    {
      Play().ClickCell(block);
      ASSERT_TRUE(Play().GetPlanPointer().HasChoice());
      for (int wait = 0; Play().GetPlanPointer().IsSearching(); ++wait)
      {
        ASSERT_LT(wait, 10000) << "the push search does not end";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      Play().ClickCell(target);
      ASSERT_TRUE(Play().IsWalkingPointedWay());
      WalkToTheEnd();
    }
  };

  // The solver's solution as clicks: each run of pushes of one block is a click on the block
  // and one on the cell where the run ends, played at once. The push planner takes the
  // fewest pushes, then the fewest moves, and may go round another way than the solver did;
  // a run is cut short where its end alone would not force the solver's own pushes.
  TEST_P(ShippedMapsByPointingTest, EveryShippedMapIsSolvedByPointingAlone)
  {
    UseMapList(std::string(VELLMARCH_SOURCE_DIR) + "/data/base/maplist.json");
    StartNewGame({"Pointer"});
    if (GetParam() != 1)
      Play().ResetMap(CurrentMap().GetPlayer()->mName, 0, GetParam());
    ASSERT_EQ(Play().GetCurrentMapID(), GetParam());
    const std::string levelFile = std::string(VELLMARCH_SOURCE_DIR) + "/tools/levels/" +
                                  std::filesystem::path(Play().CurrentMapKey()).stem().string() + ".txt";
    SCOPED_TRACE(levelFile);
    const Rules::Board level(LevelText::LoadSingle(levelFile));
    const Rules::SolveResult solved = Rules::Solve(level);
    ASSERT_EQ(solved.outcome, Rules::SolveResult::Outcome::Solved);
    const std::vector<SolutionPush> pushes = PushesOf(PlayerCell(), solved.solution);
    ASSERT_EQ(pushes.size(), static_cast<std::size_t>(solved.pushes));

    std::size_t done = 0;
    int clickPairs = 0;
    while (done < pushes.size())
    {
      ASSERT_FALSE(CurrentMap().MapCompleted()) << "after " << done << " pushes";
      // The run of pushes of the same block, as the block's cells, its start first.
      std::vector<glm::ivec2> run = {pushes[done].block};
      for (std::size_t next = done; next < pushes.size() && pushes[next].block == run.back(); ++next)
        run.push_back(run.back() + pushes[next].step);

      const auto board = SolverBoardOf(CurrentMap());
      Rules::PushPlanner planner(*board);
      planner.Start(Rules::Position(*board), Facing(), SolverCell(*board, run.front()));
      planner.Run();
      std::vector<int> runCells;
      for (const glm::ivec2 cell : run)
        runCells.push_back(SolverCell(*board, cell));
      // The longest start of the run the planner pushes the solver's way; one push always is.
      std::size_t length = run.size() - 1;
      for (; length > 0; --length)
      {
        const std::vector<int> forced(runCells.begin(), runCells.begin() + static_cast<std::ptrdiff_t>(length) + 1);
        if (planner.BlockCellsTo(forced.back()) == forced)
          break;
      }
      ASSERT_GT(length, 0u) << "the planner cannot make the solver's push " << done + 1;
      PushByClicks(run.front(), run[length]);
      ++clickPairs;
      done += length;
      ASSERT_EQ(CurrentMap().GetPlayer()->GetPushes(), done);
      ASSERT_EQ(PlayerCell(), run[length] - pushes[done - 1].step) << "behind the block after its last push";
    }
    RecordProperty("ClickPairs", clickPairs);
    EXPECT_TRUE(CurrentMap().MapCompleted());
    EXPECT_EQ(CurrentMap().GetPlayer()->GetPushes(), static_cast<std::uint32_t>(solved.pushes));
    EXPECT_EQ(CurrentMap().GetPlayer()->GetMoves(), static_cast<std::uint32_t>(solved.moves))
        << "the solver's moves, as its letters by keys make them";
  }

  INSTANTIATE_TEST_SUITE_P(EveryMap, ShippedMapsByPointingTest, ::testing::Range(1u, 25u),
                           [](const auto& map) { return "Map" + std::to_string(map.param); });
}
