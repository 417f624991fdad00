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

    fs::path UserFolder()
    {
      // Makes "$XDG_DATA_HOME/vellmarch" (by default ~/.local/share/vellmarch) when missing.
      char* folder = SDL_GetPrefPath("", GameName);
      if (!folder)
        throw std::runtime_error(std::string("Could not make the folder for your files: ") + SDL_GetError());
      fs::path path(folder);
      SDL_free(folder);
      return path;
    }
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
