// Where the game reads its data and keeps the player's files, settled once at start-up.
// Installed, the data lies in "share/games/vellmarch" beside the program's own folder and
// the player's files live in the user's data folder. Anywhere else (the source tree) both
// are the working directory, which must then hold "data".
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace Vellmarch::FileLocations
{
  struct Roots
  {
    std::filesystem::path data;   // the folder that holds "data"
    std::filesystem::path player; // empty: the working directory
  };

  // The installed data folder as seen from the program's folder ("/usr/games" gives
  // "/usr/share/games/vellmarch").
  std::filesystem::path InstalledDataRoot(const std::filesystem::path& programFolder);

  // The player's folder by the XDG rules: "vellmarch" inside XDG_DATA_HOME when that is an
  // absolute path, else inside "<home>/.local/share". Unset, empty and relative all count as unset.
  std::filesystem::path UserFolderFor(const char* xdgDataHome, const std::filesystem::path& home);

  // Makes the player's folder and its parents when missing. Throws, naming the folder, when
  // it cannot be made.
  void MakeUserFolder(const std::filesystem::path& folder);

  // Chooses both roots. The user's folder is asked for only when the game runs installed.
  // Throws, naming every folder looked in, when neither place holds "data".
  Roots Find(const std::filesystem::path& workingFolder, const std::filesystem::path& programFolder,
             const std::function<std::filesystem::path()>& userFolder);

  // Finds the roots of this process, makes the data root the working directory (so data
  // paths stay "data/...") and remembers the player's folder for PlayerPath.
  void Settle();

  // Path of a player's file or folder ("config.ini", "save"): the name itself from the source
  // tree, inside the user's data folder when installed.
  std::string PlayerPath(const std::string& name);
}
