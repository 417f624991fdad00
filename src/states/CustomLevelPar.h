// The par of the custom level being played: read from the pars the solver proved before, or
// worked out in the background the first time the level is played and kept with the
// player's files. The search goes with the level: leaving it cancels the search.
#pragma once

#include "world/play/ParSearch.h"
#include "world/records/LevelPars.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace Vellmarch
{
  class CustomLevelPar
  {
  public:
    CustomLevelPar();
    ~CustomLevelPar();

    // The level's key and its start; a search starts when no par is kept for it.
    void StartLevel(const std::string& key, std::shared_ptr<const Rules::Board> board);
    // Once per update: takes a finished search's par into the kept ones.
    void Update();
    // How long a search may run; a search under way starts again with the new limit.
    void SetTimeLimit(std::chrono::milliseconds limit);

    std::optional<std::uint32_t> Par() const;
    // The search ran out of time (or room) before it proved the par.
    bool NotProven() const { return mNotProven; }
    bool IsSearching() const { return mSearch != nullptr; }

  private:
    void StartSearch();

    LevelPars mPars;
    std::unique_ptr<ParSearch> mSearch;
    std::string mKey;
    std::shared_ptr<const Rules::Board> mBoard;
    std::chrono::milliseconds mTimeLimit = ParSearch::DefaultTimeLimit;
    bool mNotProven = false;
  };
}
