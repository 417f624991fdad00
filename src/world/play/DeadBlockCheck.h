// Tells which blocks can no longer be placed on a goal, with the level solver's own tests:
// the dead cells of the level (its tables), and the frozen blocks that hold each other
// against walls, judged by the solver's estimate of the pushes still needed. It warns only
// where the solver knows the position is lost. The level's starting position is judged when
// the check is made, so every start of the level finds its verdict ready.
#pragma once

#include "world/play/MapBlocks.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace Vellmarch
{
  class DeadBlockTables;

  class DeadBlockCheck
  {
  public:
    explicit DeadBlockCheck(std::shared_ptr<const DeadBlockTables> tables);
    ~DeadBlockCheck();

    DeadBlockCheck(const DeadBlockCheck&) = delete;
    DeadBlockCheck& operator=(const DeadBlockCheck&) = delete;

    // The blocks that can never be placed, in reading order; none while the position can
    // still be solved as far as the solver's tests see. pushed is the block moved last,
    // named when the position is lost without a block to blame alone.
    std::vector<glm::ivec2> DeadBlocks(const std::vector<PlacedBlock>& blocks, glm::ivec2 pushed) const;

    const std::shared_ptr<const DeadBlockTables>& GetTables() const { return mTables; }

  private:
    struct Verdict
    {
      bool lost = false;
      // The blocks that are lost themselves; none when only the whole position is.
      std::vector<glm::ivec2> blamed;
    };
    struct SolverParts;

    // The blocks as solver cells, each doubled and one added for a block on a goal that no
    // push has put there yet: in order, this names a position.
    std::vector<int> KeyOf(const std::vector<PlacedBlock>& blocks) const;
    Verdict Judge(const std::vector<int>& key) const;

    std::shared_ptr<const DeadBlockTables> mTables;
    std::unique_ptr<SolverParts> mParts;
    std::vector<int> mStartKey;
    Verdict mStartVerdict;
  };
}
