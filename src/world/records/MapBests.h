// The fewest moves and the fewest pushes with which each map was completed, kept between
// runs in a BSON file beside the highscore (three lists of equal length: "Keys", "Moves",
// "Pushes"). Maps are named by a plain text key (a shipped
// map by its file name), so any kind of map can keep its bests here.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Vellmarch
{
  class MapBests
  {
  public:
    struct Best
    {
      std::uint32_t moves = 0;
      std::uint32_t pushes = 0;
    };

    // "high/bests.bson".
    static std::string DefaultPath();

    explicit MapBests(std::string path = DefaultPath());

    // Reads the file; a missing one is an empty list. The bests are extra data, so a file
    // that cannot be read never stops the game: it is renamed to path + ".corrupt" (kept for
    // the player) and reported with one line on the standard error stream; unusable entries
    // of a readable file are skipped and reported the same way.
    void Load();
    // Takes the completion into the bests and writes the file when one of them improved (or
    // the map had none); true when it did. A failed write is reported on the standard error
    // stream and the game goes on. A key holding a NUL character is refused (false).
    bool Record(const std::string& key, std::uint32_t moves, std::uint32_t pushes);
    // Moves the bests kept under a map's former key to its key, keeping the better of each
    // where both have some, and writes the file; nothing when the former key has none.
    void CarryOver(const std::string& formerKey, const std::string& key);
    std::optional<Best> Find(const std::string& key) const;

    // Writes every best atomically (temporary file, flush to disk, rename); false on failure.
    bool Save() const;

  private:
    std::string mPath;
    std::map<std::string, Best> mBests;
  };
}
