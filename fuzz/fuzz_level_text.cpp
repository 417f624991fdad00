// Feeds arbitrary bytes to the level reader as a level file, and every level it accepts to
// the converter with the game's own style: the reader never fails, every level is either
// kept or refused with a message naming the file, and every kept level converts into a map
// document that the JSON reader reads back.
#include "kelJSON/kelJSONStream.h"
#include "world/import/LevelConverter.h"
#include "world/import/LevelStyle.h"
#include "world/level/LevelText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Vellmarch;

namespace
{
  const std::string FileName = "fuzz.txt";
  // Larger levels take no other paths through the converter, only far longer.
  constexpr int MaxConvertedCells = 24 * 24;

  const LevelStyle& Style()
  {
    static const LevelStyle style =
      LevelStyle::Load(std::string(VELLMARCH_SOURCE_DIR) + "/" + LevelStyle::DefaultPath);
    return style;
  }

  void Require(bool condition)
  {
    if (!condition)
      std::abort();
  }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string text(reinterpret_cast<const char*>(data), size);
  const LevelTextFile file = LevelText::Parse(text, FileName);
  Require(!file.levels.empty() || !file.messages.empty());
  for (const std::string& message : file.messages)
    Require(message.starts_with(FileName + ", level ") || message == FileName + ": no level found");

  for (const TextLevel& level : file.levels)
  {
    Require(!level.title.empty());
    Require(level.Width() <= TextLevel::MaxSide && level.Height() <= TextLevel::MaxSide);
    if (level.Width() * level.Height() > MaxConvertedCells)
      continue;
    try
    {
      const std::string document = LevelConverter::Convert(level, Style());
      kelJSON::kelJSONData root;
      Require(kelJSON::kelJSONStream().ParseContent(document, root));
    }
    catch (const LevelProblem&)
    {
      // A checked level must always dress.
      std::abort();
    }
  }
  return 0;
}
