#include "world/rules/Position.h"

namespace Vellmarch::Rules
{
	Position::Position(const Board& board) : mBoard(&board), mBlocks(board.GetCellCount(), Block::None), mPlayer(board.GetPlayerStart())
	{
		for (int cell : board.GetBlocks())
			mBlocks[cell] = board.StartsUnpushedOnGoal(cell) ? Block::UnpushedOnGoal : Block::Pushable;
	}

	bool Position::CanPush(int blockCell, Direction direction) const
	{
		return HasBlock(blockCell) && IsFree(mBoard->Neighbour(blockCell, direction));
	}

	void Position::Push(int blockCell, Direction direction)
	{
		mBlocks[mBoard->Neighbour(blockCell, direction)] = Block::Pushable;
		mBlocks[blockCell] = Block::None;
		mPlayer = blockCell;
	}

	bool Position::IsComplete() const
	{
		for (int goal : mBoard->GetGoals())
			if (mBlocks[goal] != Block::Pushable)
				return false;
		return true;
	}

	int Position::Reachable(std::vector<uint8_t>& reach) const
	{
		int lowest = mPlayer;
		reach.assign(mBlocks.size(), 0);
		mOpen.assign(1, mPlayer);
		reach[mPlayer] = 1;
		while (!mOpen.empty())
		{
			const int cell = mOpen.back();
			mOpen.pop_back();
			for (Direction direction : kDirections)
			{
				const int next = mBoard->Neighbour(cell, direction);
				if (!reach[next] && IsFree(next))
				{
					reach[next] = 1;
					mOpen.push_back(next);
					if (next < lowest)
						lowest = next;
				}
			}
		}
		return lowest;
	}
}
