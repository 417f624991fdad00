// Works out a level's par, the fewest pushes that solve it, with the level solver on a
// worker thread while the level is played. It gives up after a time limit, and stops at
// once when the level is left.
#pragma once

#include "world/rules/Board.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>

namespace Vellmarch
{
  struct ParOutcome
  {
    enum class Kind : std::uint8_t
    {
      Proven,     // pushes is the fewest
      NotProven,  // the limit ran out first
      Unsolvable, // no solution at all
      NoSearch    // no thread was had
    };

    Kind kind = Kind::NotProven;
    std::uint32_t pushes = 0;
  };

  class ParSearch
  {
  public:
    static constexpr std::chrono::milliseconds DefaultTimeLimit{10'000};
    // Positions kept before the search gives up, whatever the time: bounds its memory.
    static constexpr std::uint64_t MaxPositions = 3'000'000;

    ParSearch(std::shared_ptr<const Rules::Board> board, std::chrono::milliseconds timeLimit = DefaultTimeLimit);
    // Stops the search and waits for the worker, which notices within a few positions.
    ~ParSearch();

    ParSearch(const ParSearch&) = delete;
    ParSearch& operator=(const ParSearch&) = delete;

    // The outcome once the search has ended; empty while it runs.
    std::optional<ParOutcome> Poll();
    // Waits for the end of the search; for tests.
    ParOutcome Wait();

  private:
    std::atomic<bool> mCancel{false};
    std::future<ParOutcome> mResult;
    std::optional<ParOutcome> mOutcome;
  };
}
