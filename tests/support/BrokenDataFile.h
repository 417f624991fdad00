// One of the game's data files made unusable in a scratch folder, the rest of data/ left
// as it is (linked), for tests that show each broken file ends in a clear message.
#pragma once

#include <filesystem>
#include <string>

namespace Vellmarch::Test
{
  enum class Breakage
  {
    Missing,
    // The first half of the real file.
    Truncated,
    // Bytes that are no file of any kind.
    Garbage,
  };

  const char* BreakageName(Breakage breakage);

  // `folder`/data becomes (or stays) a tree of links to the real data in which the file at
  // the path below data/ is broken. Folders on the way are made real, so nothing in the
  // source tree changes.
  void BreakDataFile(const std::filesystem::path& folder, const std::string& relativePath, Breakage breakage);
}
