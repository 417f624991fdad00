// The par of each shipped map: the fewest pushes that solve it, as the level solver proved.
// Read from "data/base/par.json", an object of map file name to push count.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Vellmarch
{
  class ParTable
  {
  public:
    static constexpr const char* DefaultPath = "data/base/par.json";

    // A par is a courtesy: a missing or damaged file gives no par at all, reported with one
    // line on the standard error stream, and entries that are no counts are skipped.
    void Load(const std::string& path = DefaultPath);
    std::optional<std::uint32_t> Find(const std::string& mapFileName) const;
    std::size_t Size() const { return mPars.size(); }

  private:
    std::map<std::string, std::uint32_t> mPars;
  };
}
