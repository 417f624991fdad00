// Where the game looks for its data and where it keeps the player's files, with real
// folders: an installed layout beside the program, a source tree as working directory,
// and neither.
#include "core/FileLocations.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

using namespace Vellmarch;
using namespace Vellmarch::Test;
namespace fs = std::filesystem;

namespace
{
  // A scratch machine: a program folder "usr/games", an installed data folder beside it
  // when wanted, a working directory with or without "data", and a user folder.
  struct Machine
  {
    // Declared first because members are built in declaration order, so root already exists when
    // the paths below are formed from root.Path().
    TempDirectory root;
    fs::path program = root.Path() / "usr" / "games";
    fs::path installed = root.Path() / "usr" / "share" / "games" / "vellmarch";
    fs::path working = root.Path() / "work";
    fs::path user = root.Path() / "home" / ".local" / "share" / "vellmarch";
    // Counts the calls to the user-folder callback, so a test can check whether Find asked for
    // that folder at all.
    int userAsked = 0;

    // The program and working folders are always made, the two data folders only when their flags
    // ask, and the user folder never.
    Machine(bool installedData, bool workingData)
    {
      fs::create_directories(program);
      fs::create_directories(working);
      if (installedData)
        fs::create_directories(installed / "data");
      if (workingData)
        fs::create_directories(working / "data");
    }

    // The callback captures this and bumps userAsked on each call, so the Machine must outlive the
    // call to Find.
    FileLocations::Roots Find()
    {
      return FileLocations::Find(working, program, [this] {
        ++userAsked;
        return user;
      });
    }
  };
}

TEST(FileLocations, InstalledDataWinsAndThePlayerFilesGoToTheUserFolder)
{
  // The installed root is taken from the program folder: "/usr/games/" with its trailing slash
  // maps to "/usr/share/games/vellmarch".
  EXPECT_EQ(FileLocations::InstalledDataRoot("/usr/games/"), fs::path("/usr/share/games/vellmarch"));
  // Started from a folder that happens to hold "data", the installed game still reads its own.
  for (const bool workingData : {false, true})
  {
    SCOPED_TRACE(workingData);
    Machine machine(true, workingData);
    const FileLocations::Roots roots = machine.Find();
    EXPECT_EQ(roots.data, machine.installed);
    EXPECT_EQ(roots.player, machine.user);
    // Exactly one request: the user folder is asked for once per Find, not once per file.
    EXPECT_EQ(machine.userAsked, 1);
  }
}

TEST(FileLocations, TheSourceTreeKeepsEverythingInTheWorkingDirectory)
{
  Machine machine(false, true);
  const FileLocations::Roots roots = machine.Find();
  EXPECT_EQ(roots.data, machine.working);
  // An empty player root is how Find reports that no user folder applies.
  EXPECT_TRUE(roots.player.empty());
  EXPECT_EQ(machine.userAsked, 0) << "the user folder must not be made for a source-tree start";
  // Without a remembered user folder the player's files keep their plain relative names.
  EXPECT_EQ(FileLocations::PlayerPath("config.ini"), "config.ini");
  EXPECT_EQ(FileLocations::PlayerPath("save/game.vlms"), "save/game.vlms");
}

TEST(FileLocations, NoDataAnywhereNamesEveryFolderLookedIn)
{
  // Without a program folder an empty path is passed, and the error then names only the working
  // directory's "data".
  for (const bool programKnown : {true, false})
  {
    SCOPED_TRACE(programKnown);
    Machine machine(false, false);
    // A "data" that is a file is no data folder.
    fs::create_directories(machine.installed);
    // The file fills the installed "data" path, so only its being a directory can decide; if Find
    // accepted any existing path, it would not throw.
    std::ofstream(machine.installed / "data") << "not a folder";
    try
    {
      FileLocations::Find(machine.working, programKnown ? machine.program : fs::path(), [] { return fs::path(); });
      FAIL() << "no error";
    }
    catch (const std::runtime_error& error)
    {
      // The message is compared whole, with the working-directory candidate first and each path in
      // double quotes.
      std::string expected =
          "Could not find the game's data folder; looked in \"" + (machine.working / "data").string() + "\"";
      if (programKnown)
        expected += " and \"" + (machine.installed / "data").string() + "\"";
      EXPECT_EQ(error.what(), expected);
    }
  }
}

TEST(FileLocations, ThePlayerFolderFollowsTheXdgRules)
{
  // A fixed home keeps every expected path independent of the machine running the test.
  const fs::path home = "/home/player";
  const fs::path fallback = home / ".local" / "share" / "vellmarch";
  // An unset, empty or relative XDG_DATA_HOME ("relative/share", "./share") falls back to
  // home/.local/share/vellmarch; only an absolute value is used, so "/" gives "/vellmarch".
  const struct
  {
    const char* xdgDataHome;
    fs::path expected;
  } cases[] = {
      {nullptr, fallback},
      {"", fallback},
      {"relative/share", fallback},
      {"./share", fallback},
      {"/data/player", fs::path("/data/player") / "vellmarch"},
      {"/", fs::path("/vellmarch")},
  };
  for (const auto& entry : cases)
  {
    SCOPED_TRACE(entry.xdgDataHome ? entry.xdgDataHome : "unset");
    EXPECT_EQ(FileLocations::UserFolderFor(entry.xdgDataHome, home), entry.expected);
  }
}

TEST(FileLocations, ThePlayerFolderIsMadeWithItsParentsOrTheErrorNamesIt)
{
  TempDirectory root;
  const fs::path folder = root.Path() / "home" / ".local" / "share" / "vellmarch";
  // None of home/.local/share exists yet under root, so this passes only if the missing parents
  // are made too.
  FileLocations::MakeUserFolder(folder);
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_NO_THROW(FileLocations::MakeUserFolder(folder)) << "an existing folder is kept";

  const struct
  {
    const char* name;
    fs::path folder;
    // Null when only the prefix is compared and the system's own wording is left unchecked.
    const char* reason;
  } blocked[] = {
      {"a file where a parent folder should be", root.Path() / "file" / "vellmarch", "Not a directory"},
      {"a file where the folder should be", root.Path() / "taken" / "vellmarch", nullptr},
  };
  // The blockers are made after the table because the paths it builds need not exist to be formed.
  std::ofstream(root.Path() / "file") << "not a folder";
  fs::create_directories(root.Path() / "taken");
  std::ofstream(root.Path() / "taken" / "vellmarch") << "not a folder";
  for (const auto& entry : blocked)
  {
    SCOPED_TRACE(entry.name);
    try
    {
      FileLocations::MakeUserFolder(entry.folder);
      FAIL() << "no error";
    }
    catch (const std::runtime_error& error)
    {
      const std::string message = error.what();
      const std::string named = "Could not make the folder for your files \"" + entry.folder.string() + "\": ";
      // Only the fixed start is compared exactly, since the rest after ": " comes from the system
      // error.
      EXPECT_EQ(message.substr(0, named.size()), named);
      if (entry.reason)
      {
        EXPECT_EQ(message.substr(named.size()), entry.reason);
      }
    }
  }
}
