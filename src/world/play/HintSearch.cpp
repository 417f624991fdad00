#include "world/play/HintSearch.h"

#include "world/map/Map.h"
#include "world/play/SolverBoard.h"

#include "Board.h"
#include "Direction.h"
#include "Level.h"
#include "LevelError.h"
#include "Solver.h"

#include <cctype>
#include <memory>
#include <system_error>
#include <string>

namespace Vellmarch
{
  namespace
  {
    glm::ivec2 OffsetOf(Tools::Direction direction)
    {
      switch (direction)
      {
      case Tools::Direction::Up:
        return {0, -1};
      case Tools::Direction::Down:
        return {0, 1};
      case Tools::Direction::Left:
        return {-1, 0};
      default:
        return {1, 0};
      }
    }

    // The first push of a solution, walked from the player's cell.
    Hint FirstPush(glm::ivec2 player, const Tools::SolveResult& solved)
    {
      Hint hint;
      hint.pushesLeft = solved.pushes;
      for (const char letter : solved.solution)
      {
        const std::optional<Tools::Direction> direction = Tools::DirectionOfLetter(letter);
        if (!direction)
          continue;
        const glm::ivec2 offset = OffsetOf(*direction);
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

    std::future<Hint> NoHint()
    {
      std::promise<Hint> none;
      none.set_value({Hint::Outcome::NotFound});
      return none.get_future();
    }

    Hint Search(const Tools::Board& board, glm::ivec2 player, Tools::SolveLimits limits)
    {
      const Tools::SolveResult solved = Tools::Solve(board, limits);
      switch (solved.outcome)
      {
      case Tools::SolveResult::Outcome::Solved:
        return FirstPush(player, solved);
      case Tools::SolveResult::Outcome::Unsolvable:
        return {Hint::Outcome::NoWay};
      default:
        return {Hint::Outcome::NotFound};
      }
    }
  }

  HintSearch::HintSearch(const Map& map, std::chrono::milliseconds timeLimit)
  {
    std::shared_ptr<const Tools::Board> board;
    try
    {
      board = SolverBoardOf(map);
    }
    catch (const Tools::LevelError&)
    {
      // Not a level the solver knows how to read: no hint, and the game goes on.
      mResult = NoHint();
      return;
    }

    const glm::vec3& position = map.GetPlayer()->GetPosition();
    const glm::ivec2 player(static_cast<int>(position.x), static_cast<int>(position.z));
    Tools::SolveLimits limits;
    limits.maxStates = MaxPositions;
    limits.cancel = &mCancel;
    limits.deadline = std::chrono::steady_clock::now() + timeLimit;
    try
    {
      mResult = std::async(std::launch::async, [board, player, limits] { return Search(*board, player, limits); });
    }
    catch (const std::system_error&)
    {
      // No thread to be had: no hint, and the game goes on.
      mResult = NoHint();
    }
  }

  HintSearch::~HintSearch()
  {
    mCancel = true;
    if (mResult.valid())
      mResult.wait();
  }

  std::optional<Hint> HintSearch::Poll()
  {
    if (!mHint && mResult.valid() && mResult.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
      mHint = mResult.get();
    return mHint;
  }

  Hint HintSearch::Wait()
  {
    if (!mHint)
      mHint = mResult.get();
    return *mHint;
  }
}
