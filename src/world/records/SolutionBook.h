// The best solutions of each level, kept between runs: the one of fewest moves (fewer pushes
// on a tie) and the one of fewest pushes (fewer moves on a tie), both in plain move letters.
// A BSON file beside the bests holds three lists of equal length, "Keys", "FewestMoves" and
// "FewestPushes"; the second solution is written empty when it is the first. Levels are named
// by the keys the bests use (a shipped map by its file name, a custom level by its identity).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Vellmarch
{
  class SolutionBook
  {
  public:
    struct Solution
    {
      std::string letters;
      std::uint32_t moves = 0;
      std::uint32_t pushes = 0;
    };

    struct Entry
    {
      Solution fewestMoves;
      Solution fewestPushes;
    };

    // Which of a level's two solutions a recorded one replaced.
    struct Improvement
    {
      bool fewestMoves = false;
      bool fewestPushes = false;

      bool Any() const { return fewestMoves || fewestPushes; }
    };

    // "high/solutions.bson".
    static std::string DefaultPath();

    explicit SolutionBook(std::string path = DefaultPath());

    // Reads the file; a missing one is an empty book. A file that cannot be read never stops
    // the game: it is renamed to path + ".corrupt" and reported with one line on the standard
    // error stream, and the book starts empty; unusable entries are skipped and reported so.
    void Load();
    // Takes a solution in plain letters (small for steps, capitals for pushes) into the
    // level's two and writes the file when one of them improved. A key holding a NUL
    // character or letters of any other kind are refused with a line on the standard error
    // stream; a failed write is reported so and the game goes on.
    Improvement Record(const std::string& key, std::string_view letters);
    const Entry* Find(const std::string& key) const;
    std::size_t Size() const { return mEntries.size(); }

    // Writes every entry atomically (temporary file, flush to disk, rename); false on failure.
    bool Save() const;

  private:
    std::string mPath;
    std::map<std::string, Entry, std::less<>> mEntries;
  };
}
