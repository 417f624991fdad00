// Running the solver on a worker thread for the next push.
#include "world/play/HintSearch.h"

#include "world/map/Map.h"
#include "world/play/Player.h"
#include "world/play/SolverBoard.h"

#include "world/rules/Board.h"
#include "world/rules/Direction.h"
#include "world/level/LevelProblem.h"
#include "world/solver/Solver.h"

#include <cctype>
#include <memory>
#include <system_error>
#include <string>

namespace Vellmarch
{
  namespace
  {
    // The first push of a solution, walked from the player's cell.
    Hint FirstPush(glm::ivec2 player, const Rules::SolveResult& solved)
    {
      // Moves without a push advance the player; the first push, an upper-case letter, names the
      // block one step ahead and its target two steps ahead. Example: player (3,4), a move by
      // (1,0) to (4,4), then a push by (0,-1) gives block (4,3) and target (4,2). Letters with no
      // direction are skipped, and a solution without a push returns the hint with only pushesLeft
      // set.
      Hint hint;
      hint.pushesLeft = solved.pushes;
      for (const char letter : solved.solution)
      {
        const std::optional<Rules::Direction> direction = Rules::DirectionOfLetter(letter);
        if (!direction)
          continue;
        const Rules::Step step = Rules::StepOf(*direction);
        const glm::ivec2 offset(step.dx, step.dy);
        if (std::isupper(static_cast<unsigned char>(letter)))
        {
          hint.outcome = Hint::Outcome::Push;
          hint.block = player + offset;
          hint.target = player + 2 * offset;
          return hint;
        }
        player += offset;
      }
      return hint;
    }

    // A future that is ready at once, so Poll and Wait treat a search that could not start like a
    // finished one.
    std::future<Hint> NoSearch()
    {
      std::promise<Hint> none;
      none.set_value({Hint::Outcome::CannotSearch});
      return none.get_future();
    }

    Hint Search(const Rules::Board& board, glm::ivec2 player, Rules::SolveLimits limits)
    {
      const Rules::SolveResult solved = Rules::Solve(board, limits);
      switch (solved.outcome)
      {
      case Rules::SolveResult::Outcome::Solved:
        return FirstPush(player, solved);
      case Rules::SolveResult::Outcome::Unsolvable:
        return {Hint::Outcome::NoWay};
      // Any outcome besides Solved and Unsolvable gives NotFound.
      default:
        return {Hint::Outcome::NotFound};
      }
    }
  }

  HintSearch::HintSearch(const Map& map, std::chrono::milliseconds timeLimit)
  {
    std::shared_ptr<const Rules::Board> board;
    try
    {
      board = SolverBoardOf(map);
    }
    catch (const LevelProblem&)
    {
      // Not a level the solver can take: no hint, and the game goes on.
      mResult = NoSearch();
      return;
    }

    // The map's x and z give the column and row the solution is walked from.
    const glm::vec3& position = map.GetPlayer()->GetPosition();
    const glm::ivec2 player(static_cast<int>(position.x), static_cast<int>(position.z));
    Rules::SolveLimits limits;
    limits.maxStates = MaxPositions;
    // The worker reads mCancel through this pointer, so the destructor must wait for the worker
    // before the member goes away.
    limits.cancel = &mCancel;
    limits.deadline = std::chrono::steady_clock::now() + timeLimit;
    try
    {
      // The lambda copies the board pointer and the limits, which keeps the board alive while the
      // worker runs; std::async throws std::system_error when it cannot start a thread.
      mResult = std::async(std::launch::async, [board, player, limits] { return Search(*board, player, limits); });
    }
    catch (const std::system_error&)
    {
      // No thread to be had: no hint, and the game goes on.
      mResult = NoSearch();
    }
  }

  HintSearch::~HintSearch()
  {
    // Cancels first so the solver stops early, then waits so the worker never reads mCancel after
    // it is destroyed.
    mCancel = true;
    if (mResult.valid())
      mResult.wait();
  }

  std::optional<Hint> HintSearch::Poll()
  {
    // get() leaves the future invalid, so the hint is kept in mHint and later calls return it
    // without touching the future; nullopt means the search is still running.
    if (!mHint && mResult.valid() && mResult.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
      mHint = mResult.get();
    return mHint;
  }

  Hint HintSearch::Wait()
  {
    // Blocks until the worker finishes; a hint already taken by Poll is returned from mHint, since
    // a second get() is not allowed.
    if (!mHint)
      mHint = mResult.get();
    return *mHint;
  }
}
