// Running the solver on a worker thread for a level's par.
#include "world/play/ParSearch.h"

#include "world/solver/Solver.h"

#include <system_error>

namespace Vellmarch
{
  namespace
  {
    // Solved gives Proven with the solver's push count, and Unsolvable stays Unsolvable. GaveUp,
    // or any other outcome, falls past the switch to NotProven.
    ParOutcome Search(const Rules::Board& board, const Rules::SolveLimits& limits)
    {
      const Rules::SolveResult solved = Rules::Solve(board, limits);
      switch (solved.outcome)
      {
      case Rules::SolveResult::Outcome::Solved:
        return {ParOutcome::Kind::Proven, static_cast<std::uint32_t>(solved.pushes)};
      case Rules::SolveResult::Outcome::Unsolvable:
        return {ParOutcome::Kind::Unsolvable};
      case Rules::SolveResult::Outcome::GaveUp:
        break;
      }
      return {ParOutcome::Kind::NotProven};
    }
  }

  // The deadline counts from construction, not from when the worker starts. The lambda takes the
  // shared board by value, so the board stays alive for the worker even if the caller drops it.
  // limits.cancel points at mCancel, which the destructor keeps valid by waiting for the worker.
  ParSearch::ParSearch(std::shared_ptr<const Rules::Board> board, std::chrono::milliseconds timeLimit)
  {
    Rules::SolveLimits limits;
    limits.maxStates = MaxPositions;
    limits.cancel = &mCancel;
    limits.deadline = std::chrono::steady_clock::now() + timeLimit;
    try
    {
      // std::async throws std::system_error when it cannot start a thread.
      mResult = std::async(std::launch::async, [board, limits] { return Search(*board, limits); });
    }
    catch (const std::system_error&)
    {
      // No thread to be had: no par this time, and the game goes on.
      std::promise<ParOutcome> none;
      none.set_value({ParOutcome::Kind::NoSearch});
      // A future made ready at once lets Poll and Wait treat this case like a finished search.
      mResult = none.get_future();
    }
  }

  // The cancel flag is raised before the wait, so the solver can stop early instead of running to
  // its limit.
  ParSearch::~ParSearch()
  {
    mCancel = true;
    if (mResult.valid())
      mResult.wait();
  }

  // get can be called only once on a future, so the first ready result is cached in mOutcome and
  // returned on every later poll.
  std::optional<ParOutcome> ParSearch::Poll()
  {
    if (!mOutcome && mResult.valid() && mResult.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
      mOutcome = mResult.get();
    return mOutcome;
  }

  // Blocks until the worker ends, unless Poll has already cached the outcome.
  ParOutcome ParSearch::Wait()
  {
    if (!mOutcome)
      mOutcome = mResult.get();
    return *mOutcome;
  }
}
