#include "support/BrokenDataFile.h"

#include <fstream>
#include <iterator>
#include <random>

namespace Vellmarch::Test
{
  namespace fs = std::filesystem;

  namespace
  {
    // A folder of links to what the real folder holds.
    void MakeLinkedFolder(const fs::path& folder, const fs::path& realFolder)
    {
      if (fs::is_symlink(folder))
        fs::remove(folder);
      if (fs::is_directory(folder))
        return;
      fs::create_directory(folder);
      for (const auto& entry : fs::directory_iterator(realFolder))
        fs::create_symlink(entry.path(), folder / entry.path().filename());
    }

    std::string Contents(const fs::path& path)
    {
      std::ifstream in(path, std::ios::binary);
      return {std::istreambuf_iterator<char>(in), {}};
    }

    std::string GarbageBytes()
    {
      std::mt19937 random(0x5EED);
      std::string bytes(512, '\0');
      for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
      return bytes;
    }

    // Half the file, as a download cut off midway. A JSON file is cut inside the first text
    // value past its half: a cut between two members would read as a shorter document (the
    // reader closes what is left open), and which one that is would change with every text
    // added to the file.
    std::size_t CutPoint(const std::string& original, const std::string& relativePath)
    {
      const std::size_t half = original.size() / 2;
      if (fs::path(relativePath).extension() != ".json")
        return half;
      const std::size_t value = original.find("\": \"", half);
      return value == std::string::npos ? half : value + 4;
    }
  }

  const char* BreakageName(Breakage breakage)
  {
    switch (breakage)
    {
    case Breakage::Missing:
      return "missing";
    case Breakage::Truncated:
      return "truncated";
    case Breakage::Garbage:
      return "garbage";
    }
    return "?";
  }

  void BreakDataFile(const fs::path& folder, const std::string& relativePath, Breakage breakage)
  {
    const fs::path realData = fs::path(VELLMARCH_SOURCE_DIR) / "data";
    fs::path linked = folder / "data";
    fs::path real = realData;
    MakeLinkedFolder(linked, real);
    for (const auto& part : fs::path(relativePath).parent_path())
    {
      linked /= part;
      real /= part;
      MakeLinkedFolder(linked, real);
    }
    const fs::path target = folder / "data" / relativePath;
    const std::string original = Contents(realData / relativePath);
    fs::remove(target);
    if (breakage == Breakage::Missing)
      return;
    std::ofstream out(target, std::ios::binary);
    if (breakage == Breakage::Truncated)
      out << original.substr(0, CutPoint(original, relativePath));
    else
      out << GarbageBytes();
  }
}
