// Asks the level solver, on a worker thread, for the next push from the map's present
// position, so the game keeps running while it searches. The search gives up after a time
// limit, and stops at once when the hint is dropped (map restarted, left or finished).
#pragma once

#include <glm/glm.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <optional>

namespace Vellmarch
{
  class Map;

  struct Hint
  {
    enum class Outcome : std::uint8_t
    {
      Push,     // push the block at block towards target
      NotFound,     // no solution within the limits
      NoWay,        // no solution at all from here: only undo or restart help
      CannotSearch  // no search ran: the map is no level the solver takes, or no thread was had
    };

    Outcome outcome = Outcome::NotFound;
    glm::ivec2 block{0, 0};
    glm::ivec2 target{0, 0};
    // The push solves the map in pushesLeft pushes, this one included.
    int pushesLeft = 0;
  };

  class HintSearch
  {
  public:
    static constexpr std::chrono::milliseconds DefaultTimeLimit{2000};
    // Positions kept before the search gives up, whatever the time: bounds its memory.
    static constexpr std::uint64_t MaxPositions = 3'000'000;

    // Reads the map's walls, goals, blocks and player at once (the map must be at rest)
    // and starts the search. A map the solver cannot take gives CannotSearch at once.
    HintSearch(const Map& map, std::chrono::milliseconds timeLimit = DefaultTimeLimit);
    // Stops the search and waits for the worker to end.
    ~HintSearch();

    HintSearch(const HintSearch&) = delete;
    HintSearch& operator=(const HintSearch&) = delete;

    // The hint once the search has ended; empty while it runs.
    std::optional<Hint> Poll();
    // Waits for the end of the search; for tests and tools.
    Hint Wait();

  private:
    std::atomic<bool> mCancel{false};
    std::future<Hint> mResult;
    std::optional<Hint> mHint;
  };
}
