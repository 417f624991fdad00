// Level text taken from the clipboard, kept as a new file of the levels folder so that it
// is found there like any other: only text that holds a playable level is kept.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Vellmarch
{
  struct PastedLevels
  {
    // The file written, when the text held a playable level.
    std::optional<std::filesystem::path> file;
    // The messages the text gives as a file of that name, and any failure to write it; text
    // of blanks alone gives "The clipboard holds no text".
    std::vector<std::string> messages;
  };

  namespace LevelPaste
  {
    // Stores the text as "pasted-<date>-<time>-<n>.txt" in the folder (made when missing),
    // a name never used before.
    PastedLevels Store(const std::string& text, const std::filesystem::path& folder);
  }
}
