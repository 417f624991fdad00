// The assignment problem by the Hungarian method.
#include "world/solver/Assignment.h"

#include <cstddef>
#include <limits>

namespace Vellmarch::Rules
{
  // Column 0 and row 0 are the method's sentinel; real rows and columns count from 1.
  int64_t Assignment::Solve(const std::vector<int64_t>& costs, int rows, int columns)
  {
    // A quarter of the int64 range leaves headroom, so adding delta to potentials or subtracting
    // it from minima cannot overflow.
    constexpr int64_t infinity = std::numeric_limits<int64_t>::max() / 4;
    mRowPotential.assign(rows + 1, 0);
    mColumnPotential.assign(columns + 1, 0);
    mRowOfColumn.assign(columns + 1, 0);
    mPrevious.assign(columns + 1, 0);
    // Maps 1-based indices onto the row-major array: with 5 columns, row 2 column 3 reads costs[1
    // * 5 + 2] = costs[7].
    auto cost = [&](int row, int column) { return costs[static_cast<std::size_t>(row - 1) * columns + (column - 1)]; };

    for (int row = 1; row <= rows; ++row)
    {
      // The new row is parked on sentinel column 0, where the search for a free column starts.
      mRowOfColumn[0] = row;
      int column = 0;
      mMinimum.assign(columns + 1, infinity);
      mUsed.assign(columns + 1, 0);
      do
      {
        mUsed[column] = 1;
        const int currentRow = mRowOfColumn[column];
        int64_t delta = infinity;
        int nextColumn = 0;
        for (int candidate = 1; candidate <= columns; ++candidate)
        {
          if (mUsed[candidate])
            continue;
          const int64_t reduced = cost(currentRow, candidate) - mRowPotential[currentRow] - mColumnPotential[candidate];
          if (reduced < mMinimum[candidate])
          {
            mMinimum[candidate] = reduced;
            mPrevious[candidate] = column;
          }
          if (mMinimum[candidate] < delta)
          {
            delta = mMinimum[candidate];
            nextColumn = candidate;
          }
        }
        // Rows and columns already in the tree shift their potentials by delta, which keeps their
        // reduced costs unchanged. Every other column's slack drops by delta, so nextColumn
        // reaches zero slack.
        for (int candidate = 0; candidate <= columns; ++candidate)
        {
          if (mUsed[candidate])
          {
            mRowPotential[mRowOfColumn[candidate]] += delta;
            mColumnPotential[candidate] -= delta;
          }
          else
            mMinimum[candidate] -= delta;
        }
        // The search ends at a column that no row holds yet.
        column = nextColumn;
      } while (mRowOfColumn[column] != 0);
      // Walks back along mPrevious, moving each row one column along the path, until the first
      // column takes the new row from the sentinel.
      do
      {
        const int previous = mPrevious[column];
        mRowOfColumn[column] = mRowOfColumn[previous];
        column = previous;
      } while (column != 0);
    }
    // With the sentinel kept this way, the negated potential of column 0 equals the total cost of
    // the assignment found.
    return -mColumnPotential[0];
  }
}
