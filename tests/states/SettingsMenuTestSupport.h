// Shared by the settings menu tests: the hub opened the way the main and in-game menus
// open it, the settings file as written, and menu files replaced for one test.
#pragma once

#include "StateTestSupport.h"

#include "kelJSON/kelJSONData.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace Vellmarch::Test
{
  // The data the main menu ("theme.ogg") and the in-game menu ("ingame.ogg") open the hub with.
  inline kelJSON::kelJSONData MusicData(const std::string& musicFileName)
  {
    kelJSON::kelJSONData data(kelJSON::kelJSONDataType::Object);
    data.insert("MusicFileName", std::make_shared<kelJSON::kelJSONData>(
                                     kelJSON::kelJSONDataType::String,
                                     std::in_place_index<kelJSON::kelJSONValueIndex::Text>, musicFileName));
    return data;
  }

  inline std::string ReadSettingsFile()
  {
    std::ifstream file("config.ini", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  // Makes data/ below the working folder a tree of links to the real data in which only
  // the given file is replaced by the content.
  inline void ReplaceDataFile(const std::string& relativePath, const std::string& content)
  {
    std::filesystem::path folder = "data";
    std::filesystem::path realFolder = std::filesystem::path(VELLMARCH_SOURCE_DIR) / "data";
    const std::filesystem::path parent = std::filesystem::path(relativePath).parent_path();
    auto part = parent.begin();
    while (true)
    {
      // A linked folder on the way becomes a folder of links to what it holds.
      if (std::filesystem::is_symlink(folder))
      {
        std::filesystem::remove(folder);
        std::filesystem::create_directory(folder);
        for (const auto& entry : std::filesystem::directory_iterator(realFolder))
          std::filesystem::create_symlink(entry.path(), folder / entry.path().filename());
      }
      if (part == parent.end())
        break;
      folder /= *part;
      realFolder /= *part;
      ++part;
    }
    const std::filesystem::path target = std::filesystem::path("data") / relativePath;
    std::filesystem::remove(target);
    std::ofstream(target, std::ios::binary) << content;
  }

  // The screens of the game with the settings hub opened over a stand-in for the menu
  // that opens it.
  class SettingsMenuTest : public ScreenTest
  {
  protected:
    // The hub as the main menu opens it, with the music it plays.
    void OpenSettings(const std::string& musicFileName = "theme.ogg")
    {
      services.Manager().RequestStateCreation(StateTypes::Settings, MusicData(musicFileName));
      services.Manager().ProcessPendingStateRequests();
    }

    // Presses Down until the screen's selection is at the position.
    template <typename Screen> void MoveTo(const Screen& screen, int position)
    {
      for (int press = 0; press < 16 && screen.GetNavigator().GetCurrentMenuItem() != position; ++press)
        services.KeyDown(SDL_SCANCODE_DOWN);
      ASSERT_EQ(screen.GetNavigator().GetCurrentMenuItem(), position);
    }

    Framework& GetFramework() { return services.GetFramework(); }
    GameSettings& Settings() { return *services.GetFramework().mGameSettings; }
  };
}
