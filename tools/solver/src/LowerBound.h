#pragma once
// An admissible and consistent estimate of the pushes still needed, or the verdict that the
// position can never be completed (frozen blocks in the wrong place, goals no block can reach).
#include "Assignment.h"
#include "Board.h"
#include "FreezeDetector.h"
#include "Position.h"
#include "PushDistances.h"

#include <vector>

namespace Vellmarch::Tools
{
	class LowerBound
	{
	public:
		static constexpr int kDeadlock = -1;

		LowerBound(const Board& board, const PushDistances& distances);

		// blockCells lists the cells of the position's blocks.
		int Estimate(const Position& position, const std::vector<int>& blockCells);

	private:
		const Board& mBoard;
		const PushDistances& mDistances;
		FreezeDetector mFreeze;
		Assignment mAssignment;
		std::vector<uint8_t> mFrozen;
		std::vector<int64_t> mCosts;
	};
}
