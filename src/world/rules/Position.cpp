// Blocks and player on a board: steps and pushes by the push rule, completion, reach.
#include "world/rules/Position.h"

#include <algorithm>

namespace Vellmarch::Rules
{
  // mBlocks spans the whole padded grid, indexed by cell. A starting block is UnpushedOnGoal only
  // when it is on a goal and not settled; every other starting block is Pushable.
  Position::Position(const Board& board)
      : mBoard(&board), mBlocks(board.GetCellCount(), Block::None), mPlayer(board.GetPlayerStart())
  {
    for (int cell : board.GetBlocks())
      mBlocks[cell] = board.StartsUnpushedOnGoal(cell) ? Block::UnpushedOnGoal : Block::Pushable;
  }

  CellContent Position::ContentAt(int cell) const
  {
    // The void padding is not floor, so every cell off the level reads as a wall.
    if (!mBoard->IsFloor(cell))
      return CellContent::Wall;
    return HasBlock(cell) ? CellContent::Block : CellContent::Free;
  }

  bool Position::CanPush(int blockCell, Direction direction) const
  {
    // StepInto is given what is at the block cell and whether the cell beyond is free. Where the
    // player stands is not checked.
    return StepInto(ContentAt(blockCell), IsFree(mBoard->Neighbour(blockCell, direction))) == StepOutcome::Pushed;
  }

  StepOutcome Position::OutcomeOf(Direction direction) const
  {
    const int ahead = mBoard->Neighbour(mPlayer, direction);
    return StepInto(ContentAt(ahead), IsFree(mBoard->Neighbour(ahead, direction)));
  }

  Position::StepTaken Position::Step(Direction direction)
  {
    // The outcome is computed before anything moves. playerBefore and direction are kept so
    // TakeBack can rebuild the cells.
    StepTaken step{OutcomeOf(direction), direction, mPlayer, Block::None};
    const int ahead = mBoard->Neighbour(mPlayer, direction);
    if (step.outcome == StepOutcome::Moved)
      mPlayer = ahead;
    else if (step.outcome == StepOutcome::Pushed)
    {
      // blockBefore is saved because Push always leaves a Pushable block. Undoing a push of an
      // UnpushedOnGoal block must restore that state.
      step.blockBefore = mBlocks[ahead];
      Push(ahead, direction);
    }
    return step;
  }

  void Position::TakeBack(const StepTaken& step)
  {
    if (step.outcome == StepOutcome::Pushed)
    {
      // The block was one cell ahead of playerBefore and now sits two ahead. This holds only if
      // steps are taken back in reverse order.
      const int blockCell = mBoard->Neighbour(step.playerBefore, step.direction);
      mBlocks[mBoard->Neighbour(blockCell, step.direction)] = Block::None;
      mBlocks[blockCell] = step.blockBefore;
    }
    mPlayer = step.playerBefore;
  }

  void Position::Push(int blockCell, Direction direction)
  {
    // The block becomes Pushable at its new cell whatever it was before, and the player takes the
    // cell it left.
    mBlocks[mBoard->Neighbour(blockCell, direction)] = Block::Pushable;
    mBlocks[blockCell] = Block::None;
    mPlayer = blockCell;
  }

  bool Position::IsComplete() const
  {
    const std::vector<int>& goals = mBoard->GetGoals();
    const auto covered = static_cast<std::size_t>(
        std::count_if(goals.begin(), goals.end(), [this](int goal) { return mBlocks[goal] == Block::Pushable; }));
    return Rules::IsComplete(goals.size(), covered);
  }

  int Position::Reachable(std::vector<uint8_t>& reach) const
  {
    int lowest = mPlayer;
    reach.assign(mBlocks.size(), 0);
    // mOpen is used as a stack, so the walk is depth-first. reach marks each cell once, so no cell
    // is pushed twice.
    mOpen.assign(1, mPlayer);
    reach[mPlayer] = 1;
    while (!mOpen.empty())
    {
      const int cell = mOpen.back();
      mOpen.pop_back();
      for (Direction direction : kDirections)
      {
        const int next = mBoard->Neighbour(cell, direction);
        // IsFree excludes walls and blocks, and the padding is not floor, so the walk never leaves
        // the grid.
        if (!reach[next] && IsFree(next))
        {
          reach[next] = 1;
          mOpen.push_back(next);
          if (next < lowest)
            lowest = next;
        }
      }
    }
    // The lowest index is the same whichever cell of the region the walk starts from, so it can
    // name the region.
    return lowest;
  }
}
