#include "core/Game.h"

#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  // A game folder whose data lacks only the font: start-up must stop with the
  // font's message instead of running on without text.
  TEST(FontStartUp, AMissingFontEndsStartUpWithItsMessage)
  {
    TempDirectory game;
    const std::filesystem::path source = std::filesystem::path(VELLMARCH_SOURCE_DIR) / "data";
    std::filesystem::create_directory(game.Path() / "data");
    for (const auto& entry : std::filesystem::directory_iterator(source))
      if (entry.path().filename() != "pixilate.ttf")
        std::filesystem::create_directory_symlink(entry.path(), game.Path() / "data" / entry.path().filename());
    ScopedWorkingDirectory inGame(game.Path());

    std::string message;
    {
      Game vellmarch;
      try
      {
        vellmarch.Init();
      }
      catch (const std::runtime_error& error)
      {
        message = error.what();
      }
    }
    EXPECT_EQ(message, "Could not load font!");
  }
}
