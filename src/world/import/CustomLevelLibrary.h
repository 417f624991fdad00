// The players' own levels: every ".txt" or ".sok" file of the folder "levels" in the
// player's folder beside "config.ini" (FileLocations::PlayerPath), read in name order. Levels that cannot be played are
// skipped with a message each; a missing folder simply holds no levels.
#pragma once

#include "core/FileLocations.h"
#include "world/level/LevelText.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Vellmarch
{
  // A file of levels, shown to the player as a pack.
  struct CustomLevelFile
  {
    std::string fileName;
    // The title line the file begins with, else the file's name.
    std::string title;
    std::vector<TextLevel> levels;
    // Each level's identity key (LevelIdentity) and its key from before identities
    // (LevelText::ContentKey), under which its progress is found.
    std::vector<std::string> keys;
    std::vector<std::string> formerKeys;
  };

  class CustomLevelLibrary
  {
  public:
    static constexpr const char* FolderName = "levels";
    // Larger files are skipped unread, so that no file can stall the game.
    static constexpr std::uintmax_t MaxFileBytes = 4u * 1024u * 1024u;

    static CustomLevelLibrary Read(const std::filesystem::path& folder = FileLocations::PlayerPath(FolderName));

    // Only files with at least one playable level.
    const std::vector<CustomLevelFile>& Files() const { return mFiles; }
    // The title a file's text gives its pack: its first line when that is a title of its
    // own ("Title:" or a bare line, set apart from the first level by a blank line).
    static std::optional<std::string> PackTitle(const std::string& text);

    // One line per skipped file or level, in file order.
    const std::vector<std::string>& Messages() const { return mMessages; }

  private:
    void ReadFile(const std::filesystem::path& path);

    std::vector<CustomLevelFile> mFiles;
    std::vector<std::string> mMessages;
  };
}
