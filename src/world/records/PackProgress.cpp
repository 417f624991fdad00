// Solved levels of a pack and the one to play next.
#include "world/records/PackProgress.h"

#include <algorithm>

namespace Vellmarch::PackProgress
{
  std::optional<MapBests::Best> LevelBest(const MapBests& bests, const std::string& key, const std::string& formerKey)
  {
    // The former key is looked up only when the current key has no bests and the former key is not
    // empty.
    std::optional<MapBests::Best> best = bests.Find(key);
    if (!best && !formerKey.empty())
      best = bests.Find(formerKey);
    return best;
  }

  std::size_t NextLevel(const std::vector<bool>& solved, std::size_t current)
  {
    const std::size_t count = solved.size();
    if (count == 0)
      return 0;
    // The last step reaches current itself, so the only unsolved level is offered again: the flags
    // 1,0,1,1 give 1 from current 1 and also from current 2.
    for (std::size_t step = 1; step <= count; ++step)
    {
      const std::size_t index = (current + step) % count;
      if (!solved[index])
        return index;
    }
    return (current + 1) % count;
  }

  bool AllSolved(const std::vector<bool>& solved)
  {
    // An empty pack counts as all solved.
    return std::all_of(solved.begin(), solved.end(), [](bool done) { return done; });
  }

  std::string Write(const std::vector<bool>& solved)
  {
    std::string text;
    text.reserve(solved.size());
    for (const bool done : solved)
      text += done ? '1' : '0';
    return text;
  }

  std::vector<bool> Read(const std::string& text)
  {
    std::vector<bool> solved;
    solved.reserve(text.size());
    for (const char c : text)
      solved.push_back(c == '1');
    return solved;
  }
}
