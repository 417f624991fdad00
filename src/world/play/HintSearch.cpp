#include "world/play/HintSearch.h"

#include "world/map/Map.h"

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
    bool IsBlock(const Map& map, std::int32_t x, std::int32_t y)
    {
      const Tile* tile = map.GetTile(1, x, y);
      if (!tile || tile->mParams.empty())
        return false;
      const auto texture =
          tile->GetParam<unsigned char>(MapHandler::GetTileParams(1), "Texture", TParamType::Texture, "");
      return texture == 1 || texture == 2;
    }

    bool IsGoal(const Map& map, std::int32_t x, std::int32_t y)
    {
      const Tile* floor = map.GetTile(0, x, y);
      return floor && !floor->mParams.empty() &&
             floor->GetParam<unsigned char>(MapHandler::GetTileParams(0), "Decal", TParamType::FloorDecal, "") == 1;
    }

    // The map as a level in the solver's notation, row by row; blocks pushed onto goals are
    // settled on the board, as the game counts them.
    struct Snapshot
    {
      Tools::Level level;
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
          const bool goal = IsGoal(map, x, y);
          if (IsBlock(map, x, y))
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
      const Snapshot snapshot = SnapshotOf(map);
      auto made = std::make_shared<Tools::Board>(snapshot.level);
      for (const glm::ivec2& cell : snapshot.settled)
        made->SettleBlock((cell.y + 1) * made->GetWidth() + cell.x + 1);
      board = std::move(made);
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
