// How far the player has come in a pack of levels: a level counts as solved when it has
// bests under its identity key (or under the key it had before identities), so a renamed or
// re-ordered pack, or a level found in two packs, keeps its marks.
#pragma once

#include "world/records/MapBests.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Vellmarch::PackProgress
{
  std::optional<MapBests::Best> LevelBest(const MapBests& bests, const std::string& key,
                                          const std::string& formerKey);

  // The level to play after the one at current: the next unsolved one after it, wrapping to
  // the pack's start; when every level is solved, simply the next one, wrapping too.
  std::size_t NextLevel(const std::vector<bool>& solved, std::size_t current);

  bool AllSolved(const std::vector<bool>& solved);

  // The flags as one text of "1" (solved) and "0", to pass on with the state data, and back;
  // any character but "1" reads as unsolved.
  std::string Write(const std::vector<bool>& solved);
  std::vector<bool> Read(const std::string& text);
}
