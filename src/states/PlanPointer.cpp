// Pointing at cells and blocks on the plan, and the ways it asks for.
#include "states/PlanPointer.h"

#include "states/PlayHelp.h"
#include "world/map/Map.h"
#include "world/play/MoveHistory.h"
#include "world/play/Player.h"
#include "world/play/PushSearch.h"
#include "world/play/SolverBoard.h"
#include "world/rules/Direction.h"
#include "world/level/LevelProblem.h"
#include "world/rules/Position.h"
#include "world/view/HUD.h"

namespace Vellmarch
{
  namespace
  {
    Rules::Direction FacingOf(const Map& map)
    {
      return Rules::DirectionOfCamera(map.GetPlayer()->GetCameraDir());
    }

    // The position is cut to ints, with x as the column and z as the row. For example, (3.7, 0,
    // 5.2) gives the cell (3, 5).
    glm::ivec2 PlayerCellOf(const Map& map)
    {
      const glm::vec3& position = map.GetPlayer()->GetPosition();
      return {static_cast<int>(position.x), static_cast<int>(position.z)};
    }
  }

  PlanPointer::PlanPointer() = default;

  PlanPointer::~PlanPointer() = default;

  // The board and its walks are read again lazily in Ready. Clearing mUnreadable lets the new map
  // be tried.
  void PlanPointer::StartMap(Map& map, HUD& hud, PlayHelp& help)
  {
    mMap = &map;
    mHUD = &hud;
    mHelp = &help;
    mPointed.reset();
    mWalks.reset();
    mBoard.reset();
    mBoardPose.reset();
    mUnreadable = false;
    mChoice.reset();
  }

  // The plan view wins while it is shown and the pixel lies on it; otherwise the minimap is asked.
  std::optional<glm::ivec2> PlanPointer::CellAt(glm::vec2 pixel) const
  {
    if (!mHUD)
      return std::nullopt;
    if (mHUD->IsPlanShown())
      if (const std::optional<glm::ivec2> cell = mHUD->PlanViewLayout().CellAt(pixel))
        return cell;
    return mHUD->MinimapLayout().CellAt(pixel);
  }

  void PlanPointer::PointAt(glm::vec2 pixel)
  {
    mPointed = CellAt(pixel);
  }

  void PlanPointer::MoveCursor(glm::ivec2 step)
  {
    if (!mMap)
      return;
    // The keys move the cursor as the plan view lies on the screen, turned or not.
    const glm::ivec2 planStep = mHUD ? mHUD->PlanViewLayout().PlanStep(step) : step;
    // The first press with nothing pointed at lands on the player's cell without stepping. For
    // example, with the player at (4, 6) and a step of (1, 0), the cursor goes to (4, 6), and the
    // next press moves it one cell along the plan step.
    glm::ivec2 cell = mPointed.value_or(PlayerCellOf(*mMap)) + (mPointed ? planStep : glm::ivec2(0));
    // The cursor is kept on the level only once a board has been read; before that it is not
    // clamped.
    if (mBoard)
      cell = glm::clamp(cell, glm::ivec2(0), glm::ivec2(mBoard->GetLevelWidth() - 1, mBoard->GetLevelHeight() - 1));
    mPointed = cell;
  }

  void PlanPointer::PointAtCell(std::optional<glm::ivec2> cell)
  {
    mPointed = cell;
  }

  std::optional<PointedWay> PlanPointer::ClickCell(std::optional<glm::ivec2> cell)
  {
    if (!cell)
    {
      mPointed.reset();
      DropChoice();
      return std::nullopt;
    }
    mPointed = cell;
    return Act(*cell);
  }

  std::optional<PointedWay> PlanPointer::HintedWay()
  {
    const Hint* hint = mHelp ? mHelp->HintedPush() : nullptr;
    // Ready must succeed first, because PushOnce needs mWalks and mBoard.
    if (!hint || !Ready())
      return std::nullopt;
    return PushOnce(hint->block, hint->target);
  }

  std::optional<PointedWay> PlanPointer::Go()
  {
    if (!mPointed)
    {
      // With nothing pointed at, the go key only places the cursor on the player.
      MoveCursor({0, 0});
      return std::nullopt;
    }
    return Act(*mPointed);
  }

  bool PlanPointer::DropChoice()
  {
    const bool chosen = mChoice != nullptr;
    mChoice.reset();
    return chosen;
  }

  void PlanPointer::Clear()
  {
    mPointed.reset();
    mChoice.reset();
    if (mHUD)
      mHUD->SetPointing({});
  }

  bool PlanPointer::IsSearching() const
  {
    return mChoice && !mChoice->IsDone();
  }

  bool PlanPointer::Ready()
  {
    // The board is read at most once per pose; repeated calls at the same pose return the cached
    // board.
    if (!mMap || mUnreadable || !MoveHistory::IsAtRest(*mMap))
      return false;
    const PlayerPose pose = PoseOf(*mMap);
    if (mBoard && mBoardPose == pose)
      return true;
    // The position changed: a block chosen before is judged afresh only when chosen again.
    mChoice.reset();
    mWalks.reset();
    try
    {
      // Reading a level the rules cannot handle throws LevelProblem.
      mBoard = SolverBoardOf(*mMap);
    }
    catch (const LevelProblem&)
    {
      // Not a level the rules can read: there is nothing to point at.
      mUnreadable = true;
      mBoard.reset();
      return false;
    }
    mBoardPose = pose;
    mWalks = std::make_unique<Rules::WalkPlanner>(*mBoard);
    // Walks are planned from the present position and facing, so turns count toward a way.
    mWalks->Start(Rules::Position(*mBoard), FacingOf(*mMap));
    return true;
  }

  int PlanPointer::BoardCell(glm::ivec2 cell) const
  {
    // Any cell off the board gives -1.
    if (cell.x < 0 || cell.y < 0 || cell.x >= mBoard->GetLevelWidth() || cell.y >= mBoard->GetLevelHeight())
      return -1;
    return mBoard->CellAt(cell.x, cell.y);
  }

  glm::ivec2 PlanPointer::MapCell(int boardCell) const
  {
    // This needs mBoard, so it is called only after Ready has succeeded.
    return {mBoard->ColumnOf(boardCell), mBoard->RowOf(boardCell)};
  }

  std::vector<glm::ivec2> PlanPointer::MapCells(const std::vector<int>& cells) const
  {
    std::vector<glm::ivec2> mapCells;
    mapCells.reserve(cells.size());
    for (const int cell : cells)
      mapCells.push_back(MapCell(cell));
    return mapCells;
  }

  std::vector<glm::ivec2> PlanPointer::WayMarks(const std::vector<int>& cells) const
  {
    // The first cell is where the player or the block stands, marked already.
    std::vector<glm::ivec2> marks = MapCells(cells);
    // For example, the cells [player, a, b] give the marks [a, b]; an empty way stays empty.
    if (!marks.empty())
      marks.erase(marks.begin());
    return marks;
  }

  std::optional<PointedWay> PlanPointer::Act(glm::ivec2 cell)
  {
    if (!Ready())
      return std::nullopt;
    // A click on the hinted block takes precedence over any choice and makes the hinted push.
    if (mHelp->IsHintedBlock(cell))
    {
      DropChoice();
      return HintedWay();
    }
    const int target = BoardCell(cell);
    const Rules::Position position(*mBoard);
    const bool block = target >= 0 && position.HasBlock(target);
    // With a block chosen, clicking it again drops it, clicking a target of a finished search
    // pushes there, and clicking a cell without a block drops the choice. Clicking another block
    // falls through and chooses that block instead.
    if (mChoice)
    {
      if (target == mChoice->BlockCell())
      {
        DropChoice();
        return std::nullopt;
      }
      if (mChoice->IsDone() && mChoice->Planner().CanPushTo(target))
      {
        std::optional<Rules::ActionPlan> plan = mChoice->Planner().PlanTo(target);
        DropChoice();
        if (!plan)
          return std::nullopt;
        PointedWay way{std::move(*plan), {}, true};
        way.cells = MapCells(way.plan.cells);
        return way;
      }
      if (!block)
      {
        // The message is given only when the search has finished and the cell is floor; walls and
        // cells clicked while the search runs drop the choice silently.
        if (mChoice->IsDone() && target >= 0 && mBoard->IsFloor(target))
          Say("PointCannotPush");
        DropChoice();
        return std::nullopt;
      }
    }
    if (block)
    {
      Choose(target);
      return std::nullopt;
    }
    Rules::WalkResult walk = mWalks->WayTo(target);
    // Only an unreachable cell is reported. Other outcomes, and an empty plan from clicking the
    // player's own cell, return nothing silently.
    if (walk.outcome == Rules::WalkOutcome::Unreachable)
      Say("PointUnreachable");
    if (walk.outcome != Rules::WalkOutcome::Found || walk.plan.actions.empty())
      return std::nullopt;
    PointedWay way{std::move(walk.plan), {}, false};
    way.cells = MapCells(way.plan.cells);
    return way;
  }

  std::optional<PointedWay> PlanPointer::PushOnce(glm::ivec2 block, glm::ivec2 target)
  {
    // For example, a block at (5, 3) with its target at (6, 3) gives a step of (1, 0), so the
    // player walks to (4, 3) facing the push and then steps forward once.
    const glm::ivec2 step = target - block;
    const Rules::Direction push = Rules::DirectionOfStep(step.x, step.y);
    Rules::WalkResult walk = mWalks->WayTo(BoardCell(block - step), push);
    if (walk.outcome != Rules::WalkOutcome::Found)
    {
      Say("PointUnreachable");
      return std::nullopt;
    }
    PointedWay way{std::move(walk.plan), {}, true};
    // The forward step ends on the block's old cell and counts as one move and one push.
    way.plan.actions.push_back(Rules::PlanAction::Forward);
    way.plan.cells.push_back(BoardCell(block));
    ++way.plan.moves;
    ++way.plan.pushes;
    way.cells = MapCells(way.plan.cells);
    return way;
  }

  void PlanPointer::Choose(int blockCell)
  {
    mChoice = std::make_unique<PushSearch>(mBoard, FacingOf(*mMap), blockCell);
    // Clearing mChoiceTold lets Update read the targets once the new search has finished.
    mChoiceTold = false;
  }

  void PlanPointer::Say(const std::string& id)
  {
    mHelp->ShowMessage("PlayHelp", id);
  }

  void PlanPointer::Update()
  {
    if (!mHUD)
      return;
    // Without the plan view and nothing pointed at in the view, no board is read after each step.
    if (!mHUD->IsPlanShown() && !mPointed && !mChoice)
    {
      mHUD->SetPointing({});
      return;
    }
    PointingMarks marks;
    marks.pointed = mPointed;
    // Until the board is ready, only the pointed cell is marked.
    if (!Ready())
    {
      // While the player walks only the pointed cell shows; the way is drawn again at rest.
      mHUD->SetPointing(std::move(marks));
      return;
    }
    if (mChoice)
    {
      // The chosen block is marked even while its search still runs.
      marks.chosenBlock = MapCell(mChoice->BlockCell());
      if (mChoice->IsDone())
      {
        Rules::PushPlanner& planner = mChoice->Planner();
        if (!mChoiceTold)
        {
          // Read once: a large room has thousands of targets.
          mTargets = std::make_shared<const std::vector<glm::ivec2>>(MapCells(planner.Targets()));
          if (mTargets->empty())
            Say("PointNoTargets");
          mChoiceTold = true;
        }
        marks.targets = mTargets;
        // -1 stands for nothing pointed at.
        const int pointed = mPointed ? BoardCell(*mPointed) : -1;
        if (planner.CanPushTo(pointed))
          marks.way = WayMarks(planner.BlockCellsTo(pointed));
      }
    }
    else if (mPointed)
    {
      // The walk to the pointed cell is planned again on each update.
      const Rules::WalkResult walk = mWalks->WayTo(BoardCell(*mPointed));
      if (walk.outcome == Rules::WalkOutcome::Found)
        marks.way = WayMarks(walk.plan.cells);
    }
    mHUD->SetPointing(std::move(marks));
  }
}
