// Each data file the game reads at start-up, missing, cut in half or replaced by garbage,
// ends the real game binary with its clear message and a failure status: no signal, no
// hang, no sanitizer report.
#include "support/BrokenDataFile.h"
#include "support/GameServices.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using namespace Vellmarch;
using namespace Vellmarch::Test;
namespace fs = std::filesystem;

namespace
{
  struct BrokenFile
  {
    const char* path;
    // Each way of breaking it with the message the game ends with.
    std::vector<std::pair<Breakage, const char*>> cases;
    // The language the settings choose.
    const char* language = "english";
  };

  std::string Contents(const fs::path& path)
  {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  struct GameRun
  {
    std::string output;
    std::string errors;
    int status = -1;
  };

  // The game binary in the folder, stopped if it is still running after two minutes. Under
  // the sanitizers, leaks are not looked for: the system's OpenGL driver unloads before its
  // own leaks can be named and told apart, as the test programs do in-process.
  GameRun RunGame(const fs::path& folder)
  {
    const std::string command = "cd '" + folder.string() +
                                "' && ASAN_OPTIONS=detect_leaks=0 timeout -s KILL 120 '" VELLMARCH_GAME_BINARY
                                "' 2>errors.txt";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
      return run;
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
      run.output += buffer.data();
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.errors = Contents(folder / "errors.txt");
    return run;
  }

  template <typename Case> std::string NamedAfterTheFile(const ::testing::TestParamInfo<Case>& tested)
  {
    std::string name = fs::path(tested.param.path).stem().string();
    for (char& c : name)
      if (!std::isalnum(static_cast<unsigned char>(c)))
        c = '_';
    return name;
  }

  class BrokenStartUpFileTest : public ::testing::TestWithParam<BrokenFile>
  {
  };

  TEST_P(BrokenStartUpFileTest, EndsTheGameWithItsMessage)
  {
    for (const auto& [breakage, message] : GetParam().cases)
    {
      SCOPED_TRACE(std::string(GetParam().path) + ", " + BreakageName(breakage));
      TempDirectory folder;
      // A player's folder: the data and a settings file for a small window.
      PrepareGameFolder(folder.Path(), 320, 200);
      std::ofstream(folder.Path() / "config.ini", std::ios::app)
          << "[Audio]\r\nLanguageID=" << GetParam().language << "\r\n";
      BreakDataFile(folder.Path(), GetParam().path, breakage);
      const GameRun run = RunGame(folder.Path());
      // 124 and above: stopped by a signal or by the time limit.
      EXPECT_TRUE(run.status > 0 && run.status < 124) << "status " << run.status << "\n" << run.errors;
      EXPECT_EQ(run.errors.find("Sanitizer"), std::string::npos) << run.errors;
      EXPECT_EQ(run.errors.find("runtime error"), std::string::npos) << run.errors;
      const std::size_t exception = run.output.find("Exception: ");
      EXPECT_NE(exception, std::string::npos) << run.output;
      if (exception != std::string::npos)
      {
        // Where a cut-off file fails depends on its text, so those cases give only the stable start.
        const std::string expected = std::string("Exception: ") + message;
        const std::string shown = run.output.substr(exception);
        EXPECT_EQ(shown.substr(0, breakage == Breakage::Truncated ? expected.size() : std::string::npos),
                  breakage == Breakage::Truncated ? expected : expected + "\n");
      }
    }
  }

  constexpr Breakage Missing = Breakage::Missing;
  constexpr Breakage Truncated = Breakage::Truncated;
  constexpr Breakage Garbage = Breakage::Garbage;

  const char* const NoEnglishMenu = "Section with the name \"MainMenu\" (Language ID: \"english\") could not be found!";

  INSTANTIATE_TEST_SUITE_P(
      DataFiles, BrokenStartUpFileTest,
      ::testing::Values(
          BrokenFile{"base/resources.json",
                     {{Missing, "The resource of type \"ConfigFile\" with the internal name "
                                "\"MenuScreenHelpersConfigFile\" was not found!"},
                      // Where the cut falls in the list decides the reader's own words after this.
                      {Truncated, "Could not load resource list \"data/base/resources.json\": "},
                      {Garbage, "Could not load resource list \"data/base/resources.json\": stod"}}},
          BrokenFile{"base/localizations/languages.json", {{Missing, NoEnglishMenu}}},
          BrokenFile{"base/localizations/english.json",
                     {{Missing, NoEnglishMenu},
                      {Truncated, "Error while parsing language definition JSON file: Error while parsing language "
                                  "JSON file (english.json): "},
                      {Garbage, "Error while parsing language definition JSON file: Error while parsing language "
                                "JSON file (english.json): stod"}}},
          BrokenFile{"base/localizations/german.json",
                     {{Missing, "Section with the name \"MainMenu\" (Language ID: \"german\") could not be found!"},
                      {Truncated, "Error while parsing language definition JSON file: Error while parsing language "
                                  "JSON file (german.json): "},
                      {Garbage, "Error while parsing language definition JSON file: Error while parsing language "
                                "JSON file (german.json): stod"}},
                     "german"},
          BrokenFile{"base/menus/screen_helpers.json",
                     {{Missing, "Screen helper file could not be loaded: data/base/menus/screen_helpers.json"},
                      {Truncated, "Could not load JSON file: "},
                      {Garbage, "Could not load JSON file: stod"}}},
          BrokenFile{"base/menus/main_menu.json",
                     {{Missing, "Main menu definition file could not be loaded!"},
                      {Truncated, "Invalid string value!"},
                      {Garbage, "stod"}}},
          BrokenFile{"gfx/icon.png",
                     {{Missing, "Could not load window icon!"},
                      {Truncated, "Could not load window icon!"},
                      {Garbage, "Could not load window icon!"}}},
          BrokenFile{"gfx/walls.png",
                     {{Missing, "Could not load image called \"data/gfx/walls.png\"!"},
                      {Truncated, "Could not load image called \"data/gfx/walls.png\"!"},
                      {Garbage, "Could not load image called \"data/gfx/walls.png\"!"}}},
          BrokenFile{"gfx/menu_dialog.png",
                     {{Missing, "Could not load image called \"data/gfx/menu_dialog.png\"!"},
                      {Truncated, "Could not load image called \"data/gfx/menu_dialog.png\"!"},
                      {Garbage, "Could not load image called \"data/gfx/menu_dialog.png\"!"}}},
          BrokenFile{"sfx/push.wav",
                     {{Missing, "Could not load sound called \"data/sfx/push.wav\"!"},
                      {Garbage, "Could not load sound called \"data/sfx/push.wav\"!"}}},
          BrokenFile{"music/theme.ogg",
                     {{Missing, "Could not load music called \"data/music/theme.ogg\"! Couldn't open "
                                "data/music/theme.ogg: No such file or directory"},
                      {Garbage, "Could not load music called \"data/music/theme.ogg\"! Not an Ogg Vorbis stream "
                                "(decoder error 30)"}}},
          BrokenFile{"pixilate.ttf", {{Missing, "Could not load font!"}, {Garbage, "Could not load font!"}}}),
      NamedAfterTheFile<BrokenFile>);
}
