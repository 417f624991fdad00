// The pars the solver proved for the player's own levels, kept between runs beside the bests
// in a BSON file of two lists of equal length, "Keys" (the levels' identities) and "Pushes".
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Vellmarch
{
  class LevelPars
  {
  public:
    // "high/par.bson".
    static std::string DefaultPath();

    explicit LevelPars(std::string path = DefaultPath());

    // Reads the file; a missing one holds no par. A file that cannot be read never stops the
    // game: it is renamed to path + ".corrupt" and reported with one line on the standard
    // error stream; unusable entries are skipped and reported so.
    void Load();
    // Keeps the level's par and writes the file; a failed write is reported on the standard
    // error stream and the par is still known until the game ends. A key holding a NUL
    // character is refused.
    void Record(const std::string& key, std::uint32_t pushes);
    std::optional<std::uint32_t> Find(const std::string& key) const;

    // Writes every par atomically (temporary file, flush to disk, rename); false on failure.
    bool Save() const;

  private:
    std::string mPath;
    std::map<std::string, std::uint32_t> mPars;
  };
}
