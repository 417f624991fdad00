// Finding the data folder and the player's folder, and remembering the latter for the run.
#include "core/FileLocations.h"

#include <SDL3/SDL_error.h>
#include <SDL3/SDL_filesystem.h>
#include <SDL3/SDL_stdinc.h>

#include <stdexcept>

namespace Vellmarch::FileLocations
{
  namespace
  {
    namespace fs = std::filesystem;

    constexpr const char* DataFolderName = "data";
    constexpr const char* GameName = "vellmarch";

    fs::path gPlayerRoot;

    bool HoldsData(const fs::path& root)
    {
      std::error_code error;
      return fs::is_directory(root / DataFolderName, error);
    }

    fs::path ProgramFolder()
    {
      const char* base = SDL_GetBasePath();
      return base ? fs::path(base) : fs::path();
    }

    // Asked only when the game runs installed, so a start from the source tree makes nothing.
    fs::path UserFolder()
    {
      const char* xdgDataHome = SDL_getenv("XDG_DATA_HOME");
      const char* home = SDL_GetUserFolder(SDL_FOLDER_HOME);
      const fs::path folder = UserFolderFor(xdgDataHome, home ? fs::path(home) : fs::path());
      if (folder.is_relative())
        throw std::runtime_error(std::string("Could not find your home folder for your files: ") + SDL_GetError());
      MakeUserFolder(folder);
      return folder;
    }
  }

  fs::path UserFolderFor(const char* xdgDataHome, const fs::path& home)
  {
    // The XDG rules ignore a relative path as well as an empty one.
    if (xdgDataHome && fs::path(xdgDataHome).is_absolute())
      return fs::path(xdgDataHome) / GameName;
    return home / ".local" / "share" / GameName;
  }

  void MakeUserFolder(const fs::path& folder)
  {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder))
      throw std::runtime_error("Could not make the folder for your files \"" + folder.string() +
                               "\": " + (error ? error.message() : "it is not a folder"));
  }

  fs::path InstalledDataRoot(const fs::path& programFolder)
  {
    return (programFolder / ".." / "share" / "games" / GameName).lexically_normal();
  }

  Roots Find(const fs::path& workingFolder, const fs::path& programFolder, const std::function<fs::path()>& userFolder)
  {
    // The program's own place decides first: an installed game started from a folder that
    // happens to hold something called "data" must still read its own data.
    const fs::path installed = InstalledDataRoot(programFolder);
    if (!programFolder.empty() && HoldsData(installed))
      return {installed, userFolder()};
    if (HoldsData(workingFolder))
      return {workingFolder, {}};
    std::string message = "Could not find the game's data folder; looked in \"" +
                          (workingFolder / DataFolderName).string() + "\"";
    if (!programFolder.empty())
      message += " and \"" + (installed / DataFolderName).string() + "\"";
    throw std::runtime_error(message);
  }

  void Settle()
  {
    const fs::path working = fs::current_path();
    const Roots roots = Find(working, ProgramFolder(), UserFolder);
    if (roots.data != working)
      fs::current_path(roots.data);
    gPlayerRoot = roots.player;
  }

  std::string PlayerPath(const std::string& name)
  {
    return gPlayerRoot.empty() ? name : (gPlayerRoot / name).string();
  }
}
