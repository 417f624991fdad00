#pragma once
// Where the blocks and the player are, and the game's rules for walking, pushing and completing.
#include "world/rules/Board.h"
#include "world/rules/PushRule.h"

#include <cstdint>
#include <vector>

namespace Vellmarch::Rules
{
  class Position
  {
  public:
    // A block that starts on a goal is not on target until a push puts it (or another block) there.
    enum class Block : uint8_t
    {
      None,
      Pushable,
      UnpushedOnGoal
    };

    // A step taken by Step, with what TakeBack needs to undo it.
    struct StepTaken
    {
      StepOutcome outcome = StepOutcome::Blocked;
      Direction direction = Direction::North;
      int playerBefore = 0;
      // For a push: what the block was before it moved (it is Pushable after).
      Block blockBefore = Block::None;
    };

    explicit Position(const Board& board);

    int GetPlayer() const { return mPlayer; }
    Block BlockAt(int cell) const { return mBlocks[cell]; }
    bool HasBlock(int cell) const { return mBlocks[cell] != Block::None; }
    // Floor without a block: the player may step there and a block may be pushed there.
    bool IsFree(int cell) const { return mBoard->IsFloor(cell) && !HasBlock(cell); }
    CellContent ContentAt(int cell) const;
    bool CanPush(int blockCell, Direction direction) const;
    // What a step of the player in the direction would do.
    StepOutcome OutcomeOf(Direction direction) const;
    // Walks or pushes as the rule allows; a blocked step changes nothing.
    StepTaken Step(Direction direction);
    // Undoes the last step that Step took, which must be the given one.
    void TakeBack(const StepTaken& step);

    void MovePlayer(int cell) { mPlayer = cell; }
    // Moves the block one cell on and the player into the cell it left.
    void Push(int blockCell, Direction direction);
    void PlaceBlock(int cell, Block block) { mBlocks[cell] = block; }
    void RemoveBlock(int cell) { mBlocks[cell] = Block::None; }

    // Every goal holds a block that was pushed onto it.
    bool IsComplete() const;

    // Flags in reach (resized to the board) the cells the player can walk to without pushing;
    // returns the lowest of them, which names the player's region.
    int Reachable(std::vector<uint8_t>& reach) const;

  private:
    const Board* mBoard;
    std::vector<Block> mBlocks;
    int mPlayer;
    mutable std::vector<int> mOpen; // scratch for Reachable, kept to spare an allocation per call
  };
}
