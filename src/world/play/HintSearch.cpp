// Running the solver on a worker thread for the next push.
#include "world/play/HintSearch.h"

#include "world/map/Map.h"
#include "world/play/Player.h"

#include "world/rules/Board.h"
#include "world/rules/Direction.h"
#include "world/rules/Level.h"
#include "world/rules/LevelError.h"
#include "world/solver/Solver.h"

#include <cctype>
#include <memory>
#include <system_error>
#include <string>

namespace Vellmarch
{
  namespace
  {
    // The map as a level in the solver's notation, row by row; blocks pushed onto goals are
    // settled on the board, as the game counts them.
    struct Snapshot
    {
      Rules::Level level;
      std::vector<glm::ivec2> settled;
    };

    Snapshot SnapshotOf(const Map& map)
    {
      Snapshot snapshot;
      const MapHandler& handler = map.GetMapHandler();
      const glm::vec3& position = map.GetPlayer()->GetPosition();
      const glm::ivec2 player(static_cast<int>(position.x), static_cast<int>(position.z));
      for (std::int32_t y = 0; y < handler.mHeight; ++y)
      {
        std::string row;
        for (std::int32_t x = 0; x < handler.mWidth; ++x)
        {
          const bool goal = map.IsGoal(x, y);
          if (map.IsBlock(x, y))
          {
            row.push_back(goal ? '*' : '$');
            if (goal && map.GetTile(1, x, y)->mOnTarget)
              snapshot.settled.emplace_back(x, y);
          }
          else if (map.GetTileIsBlocking(Map::WallGrid, x, y))
            row.push_back('#');
          else if (glm::ivec2(x, y) == player)
            row.push_back(goal ? '+' : '@');
          else
            row.push_back(goal ? '.' : ' ');
        }
        snapshot.level.rows.push_back(std::move(row));
      }
      return snapshot;
    }

    glm::ivec2 OffsetOf(Rules::Direction direction)
    {
      switch (direction)
      {
      case Rules::Direction::Up:
        return {0, -1};
      case Rules::Direction::Down:
        return {0, 1};
      case Rules::Direction::Left:
        return {-1, 0};
      default:
        return {1, 0};
      }
    }

    // The first push of a solution, walked from the player's cell.
    Hint FirstPush(glm::ivec2 player, const Rules::SolveResult& solved)
    {
      Hint hint;
      hint.pushesLeft = solved.pushes;
      for (const char letter : solved.solution)
      {
        const std::optional<Rules::Direction> direction = Rules::DirectionOfLetter(letter);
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

    Hint Search(const Rules::Board& board, glm::ivec2 player, Rules::SolveLimits limits)
    {
      const Rules::SolveResult solved = Rules::Solve(board, limits);
      switch (solved.outcome)
      {
      case Rules::SolveResult::Outcome::Solved:
        return FirstPush(player, solved);
      case Rules::SolveResult::Outcome::Unsolvable:
        return {Hint::Outcome::NoWay};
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
      const Snapshot snapshot = SnapshotOf(map);
      auto made = std::make_shared<Rules::Board>(snapshot.level);
      for (const glm::ivec2& cell : snapshot.settled)
        made->SettleBlock((cell.y + 1) * made->GetWidth() + cell.x + 1);
      board = std::move(made);
    }
    catch (const Rules::LevelError&)
    {
      // Not a level the solver knows how to read: no hint, and the game goes on.
      mResult = NoHint();
      return;
    }

    const glm::vec3& position = map.GetPlayer()->GetPosition();
    const glm::ivec2 player(static_cast<int>(position.x), static_cast<int>(position.z));
    Rules::SolveLimits limits;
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
