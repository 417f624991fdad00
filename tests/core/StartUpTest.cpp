// Runs the real game binary the way a player would, in a folder without the
// game's data, and checks that start-up fails with a clear message.
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <string>
#include <sys/wait.h>

using namespace Vellmarch::Test;

namespace
{
  struct RunResult
  {
    int exitStatus = -1;
    std::string output;
  };

  // Runs the program in the folder; `environment` is put before it ("env NAME=value ...").
  RunResult RunProgramIn(const std::filesystem::path& folder, const std::filesystem::path& program,
                         const std::string& environment = "")
  {
    const std::string command =
      "cd '" + folder.string() + "' && " + environment + " '" + program.string() + "' 2>/dev/null";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
      return result;
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
      result.output += buffer.data();
    const int status = pclose(pipe);
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
  }

  RunResult RunGameIn(const std::filesystem::path& folder)
  {
    return RunProgramIn(folder, VELLMARCH_GAME_BINARY);
  }
}

TEST(StartUp, BrokenDataEndsWithAnExceptionMessageAndAFailureStatus)
{
  const struct
  {
    const char* bindings;
    const char* expected;
  } cases[] = {
    // Without a bindings file (in an otherwise empty data folder) start-up goes on and
    // meets the missing icon.
    {nullptr, "Exception: Could not load window icon!\n"},
    {R"({"ID": 1})", "Exception: Could not load action bindings JSON file: Value is not an array!\n"},
    {R"([{"ID": 1}])", "Exception: Could not load action bindings JSON file: Key was not found in object!\n"},
  };
  for (const auto& entry : cases)
  {
    SCOPED_TRACE(entry.expected);
    TempDirectory folder;
    std::filesystem::create_directory(folder.Path() / "data");
    if (entry.bindings)
      folder.Write("data/base/action_bindings.json", entry.bindings);
    const RunResult result = RunGameIn(folder.Path());
    EXPECT_NE(result.output.find(entry.expected), std::string::npos) << result.output;
    EXPECT_NE(result.exitStatus, 0);
    EXPECT_NE(result.exitStatus, -1) << "the game must exit, not crash";
  }
}

TEST(StartUp, NoDataFolderEndsTheStartNamingTheFoldersLookedIn)
{
  // The built game is not installed, so it looks in the working directory and in the
  // installed place beside its own folder, and writes nothing.
  TempDirectory folder;
  const RunResult result = RunGameIn(folder.Path());
  const std::filesystem::path program = std::filesystem::path(VELLMARCH_GAME_BINARY).parent_path();
  const std::string expected = "Exception: Could not find the game's data folder; looked in \"" +
                               (folder.Path() / "data").string() + "\" and \"" +
                               (program / ".." / "share" / "games" / "vellmarch" / "data").lexically_normal().string() +
                               "\"\n";
  EXPECT_EQ(result.output, expected);
  EXPECT_NE(result.exitStatus, 0);
  EXPECT_NE(result.exitStatus, -1) << "the game must exit, not crash";
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

namespace
{
  // The game's data, with one file replaced (or left out when the content is null).
  void LinkDataExcept(const std::filesystem::path& folder, const std::filesystem::path& replaced, const char* content)
  {
    namespace fs = std::filesystem;
    const fs::path source = fs::path(VELLMARCH_SOURCE_DIR) / "data";
    // Real folders along the replaced file's path, links for everything beside it.
    fs::path relative;
    for (const auto& part : replaced.parent_path())
    {
      fs::create_directories(folder / "data" / relative / part);
      for (const auto& entry : fs::directory_iterator(source / relative))
        if (entry.path().filename() != part && !fs::exists(folder / "data" / relative / entry.path().filename()))
          fs::create_symlink(entry.path(), folder / "data" / relative / entry.path().filename());
      relative /= part;
    }
    for (const auto& entry : fs::directory_iterator(source / relative))
      if (entry.path().filename() != replaced.filename())
        fs::create_symlink(entry.path(), folder / "data" / relative / entry.path().filename());
    if (content)
      std::ofstream(folder / "data" / replaced) << content;
  }
}

TEST(StartUp, ABrokenOrMissingHintFileStopsTheStart)
{
  const struct
  {
    const char* content;
    const char* expected;
  } cases[] = {
      {R"({"Items": []})", "Exception: TextureID property not defined!\n"},
      {R"({"TextureID": "ScreenHelperIcons", "Items": [{"ID": "S"}]})", "Exception: Key was not found in object!\n"},
      {nullptr, "Exception: Screen helper file could not be loaded: data/base/menus/screen_helpers.json\n"},
  };
  for (const auto& entry : cases)
  {
    SCOPED_TRACE(entry.expected);
    TempDirectory folder;
    LinkDataExcept(folder.Path(), "base/menus/screen_helpers.json", entry.content);
    const RunResult result = RunGameIn(folder.Path());
    EXPECT_NE(result.output.find(entry.expected), std::string::npos) << result.output;
    EXPECT_NE(result.exitStatus, 0);
    EXPECT_NE(result.exitStatus, -1) << "the game must exit, not crash";
  }
}

namespace
{
  // The game as a package installs it: the program in "usr/games", its data in
  // "usr/share/games/vellmarch" (an empty data folder, so the start ends at the missing
  // icon, after the player's folder is settled), a scratch home and a working directory.
  struct InstalledGame
  {
    TempDirectory root;
    std::filesystem::path program = root.Path() / "usr" / "games" / "vellmarch";
    std::filesystem::path home = root.Path() / "home";
    std::filesystem::path working = root.Path() / "work";

    InstalledGame()
    {
      namespace fs = std::filesystem;
      fs::create_directories(program.parent_path());
      fs::create_directories(root.Path() / "usr" / "share" / "games" / "vellmarch" / "data");
      fs::create_directories(home);
      fs::create_directories(working);
      // The game finds its data from its own path, which a symbolic link would hide.
      std::error_code linkError;
      fs::create_hard_link(VELLMARCH_GAME_BINARY, program, linkError);
      if (linkError)
        fs::copy_file(VELLMARCH_GAME_BINARY, program);
    }

    // Starts the game with the scratch home; `xdgSetting` is env's word for XDG_DATA_HOME
    // ("-u XDG_DATA_HOME", "XDG_DATA_HOME=...").
    RunResult Run(const std::string& xdgSetting) const
    {
      return RunProgramIn(working, program, "env " + xdgSetting + " HOME='" + home.string() + "'");
    }
  };
}

TEST(StartUp, InstalledThePlayerFilesGoToTheXdgFolderAndAnEmptyOneCountsAsUnset)
{
  InstalledGame game;
  const std::filesystem::path otherData = game.root.Path() / "elsewhere";
  const struct
  {
    std::string environment;
    std::filesystem::path expected;
  } cases[] = {
      {"-u XDG_DATA_HOME", game.home / ".local" / "share" / "vellmarch"},
      {"XDG_DATA_HOME=", game.home / ".local" / "share" / "vellmarch"},
      {"XDG_DATA_HOME=relative", game.home / ".local" / "share" / "vellmarch"},
      {"XDG_DATA_HOME='" + otherData.string() + "'", otherData / "vellmarch"},
  };
  for (const auto& entry : cases)
  {
    SCOPED_TRACE(entry.environment);
    std::filesystem::remove_all(game.home / ".local");
    const RunResult result = game.Run(entry.environment);
    EXPECT_NE(result.output.find("Exception: Could not load window icon!\n"), std::string::npos) << result.output;
    EXPECT_TRUE(std::filesystem::is_directory(entry.expected)) << result.output;
    EXPECT_TRUE(std::filesystem::is_empty(game.working)) << "nothing of the player's lands in the working directory";
  }
}

TEST(StartUp, InstalledAPlayerFolderThatCannotBeMadeEndsTheStartNamingIt)
{
  InstalledGame game;
  // A file where the data home should be a folder.
  const std::filesystem::path blocked = game.root.Path() / "blocked";
  std::ofstream(blocked) << "not a folder";
  const RunResult result = game.Run("XDG_DATA_HOME='" + blocked.string() + "'");
  EXPECT_EQ(result.output, "Exception: Could not make the folder for your files \"" + (blocked / "vellmarch").string() +
                               "\": Not a directory\n");
  EXPECT_NE(result.exitStatus, 0);
  EXPECT_NE(result.exitStatus, -1) << "the game must exit, not crash";
}
