// The level picker over a real "levels" folder: files and their levels in name order, the
// headings passed over, wrapping, scrolling in a long list, the messages of skipped levels,
// the chosen level handed to the play state with its map document and content key, an
// empty or missing folder that offers only the paste entry, and levels pasted from the
// clipboard (Ctrl+V or the entry) into a new file the picker opens on.
#include "StateTestSupport.h"

#include "kelJSON/kelJSONStream.h"

#include "states/CustomLevelsState.h"
#include "world/level/LevelIdentity.h"
#include "world/level/LevelText.h"

#include <SDL3/SDL_clipboard.h>

#include <algorithm>
#include <fstream>
#include <regex>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  const std::string Sound = "#####\n#@$.#\n#####\n";

  class CustomLevelsStateTest : public ScreenTest
  {
  protected:
    void WriteLevels(const std::string& name, const std::string& text)
    {
      std::filesystem::create_directories(services.Folder() / "levels");
      std::ofstream(services.Folder() / "levels" / name) << text;
    }

    CustomLevelsState& StartPicker()
    {
      services.Start(StateTypes::CustomLevels);
      return Newest<CustomLevelsState>();
    }
  };

  // A file of that many levels, each titled by its number.
  std::string ManyLevels(int count)
  {
    std::string text;
    for (int level = 1; level <= count; ++level)
      text += "Title: Number " + std::to_string(level) + "\n" + Sound + "\n";
    return text;
  }
}

TEST_F(CustomLevelsStateTest, TheCursorPassesOverTheFileHeadingsAndWraps)
{
  WriteLevels("b.sok", "Title: Lone\n" + Sound + "\n#####\n#@$.\n#####\n");
  WriteLevels("a.txt", "Title: One\n" + Sound + "\nTitle: Two\n" + Sound);
  CustomLevelsState& picker = StartPicker();
  ASSERT_EQ(picker.GetRows().size(), 6u) << "two headings, three levels and the paste entry";
  EXPECT_EQ(picker.GetLibrary().Files()[0].fileName, "a.txt");
  EXPECT_EQ(picker.GetRows()[3].level, -1) << "b.sok's heading";
  EXPECT_EQ(picker.GetMessages(),
            (std::vector<std::string>{"b.sok, level 2, line 7: the outer wall is open next to cell 3,1"}));

  std::vector<int> visited{picker.GetNavigator().GetCurrentMenuItem()};
  for (int press = 0; press < 3; ++press)
  {
    services.KeyDown(SDL_SCANCODE_DOWN);
    visited.push_back(picker.GetNavigator().GetCurrentMenuItem());
  }
  services.ButtonDown(SDL_GAMEPAD_BUTTON_DPAD_UP);
  visited.push_back(picker.GetNavigator().GetCurrentMenuItem());
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 4, 5, 4}));
  EXPECT_EQ(picker.GetRows()[5].level, CustomLevelsState::PasteRow);
  EXPECT_TRUE(SoundPlaying());
  services.Render();
}

TEST_F(CustomLevelsStateTest, TheChosenLevelGoesToThePlayStateWithItsMapAndKey)
{
  WriteLevels("a.txt", "Title: One\n" + Sound + "\nTitle: Two\n#######\n#@ $ .#\n#######\n");
  CustomLevelsState& picker = StartPicker();
  services.KeyDown(SDL_SCANCODE_DOWN);
  services.ButtonDown(SDL_GAMEPAD_BUTTON_SOUTH);
  ASSERT_EQ(log.created.back(), StateTypes::Play);
  ASSERT_EQ(log.entered.size(), 1u);
  ASSERT_TRUE(log.entered[0].has_value());
  kelJSON::kelJSONData& data = *log.entered[0];
  EXPECT_EQ(data["State"].toString(), "CustomLevel");
  // The level's records are kept under its identity; its bests kept under its former key
  // before identities are carried over to it.
  const TextLevel& chosen = picker.GetLibrary().Files()[0].levels[1];
  const LevelIdentity identity = LevelIdentity::Of(chosen);
  EXPECT_EQ(data["ContentKey"].toString(), identity.key);
  EXPECT_EQ(data["FormerKey"].toString(), LevelText::ContentKey(chosen));
  EXPECT_EQ(data["KeySymmetry"].toString(), std::to_string(identity.symmetry.Code()));
  // The map document comes as its text, which the play state reads each time it starts the level.
  kelJSON::kelJSONData document;
  ASSERT_TRUE(kelJSON::kelJSONStream().ParseContent(data["MapDocument"].toString(), document));
  EXPECT_EQ(document["Name"].toString(), "Two");
  EXPECT_EQ(document["Width"].toString(), "7");

  services.KeyDown(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(log.events, 1) << "the picker keeps no event from the screen above it";
}

TEST_F(CustomLevelsStateTest, ALongListScrollsWithTheCursor)
{
  WriteLevels("many.txt", ManyLevels(40));
  CustomLevelsState& picker = StartPicker();
  ASSERT_EQ(picker.GetRows().size(), 42u);
  EXPECT_EQ(picker.FirstVisibleRow(10), 0);
  for (int press = 0; press < 29; ++press)
    services.KeyDown(SDL_SCANCODE_DOWN);
  ASSERT_EQ(picker.GetNavigator().GetCurrentMenuItem(), 30);
  EXPECT_EQ(picker.FirstVisibleRow(10), 25);
  services.KeyDown(SDL_SCANCODE_UP);
  services.KeyDown(SDL_SCANCODE_UP);
  services.KeyDown(SDL_SCANCODE_UP);
  services.KeyDown(SDL_SCANCODE_DOWN);
  for (int press = 0; press < 12; ++press)
    services.KeyDown(SDL_SCANCODE_DOWN);
  EXPECT_EQ(picker.GetNavigator().GetCurrentMenuItem(), 40);
  EXPECT_EQ(picker.FirstVisibleRow(10), 32) << "the last rows fill the view";
  EXPECT_EQ(picker.FirstVisibleRow(50), 0) << "a list that fits does not scroll";
  services.Render();
}

TEST_F(CustomLevelsStateTest, WithoutLevelsOnlyPastingIsOfferedAndBackLeaves)
{
  SDL_SetClipboardText("");
  CustomLevelsState& picker = StartPicker();
  ASSERT_EQ(picker.GetRows().size(), 1u);
  EXPECT_EQ(picker.GetRows()[0].level, CustomLevelsState::PasteRow);
  EXPECT_TRUE(picker.GetMessages().empty()) << "a missing folder is no fault";
  services.Render();
  services.KeyDown(SDL_SCANCODE_DOWN);
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_EQ(log.created.back(), StateTypes::CustomLevels) << "nothing was started";
  ASSERT_EQ(picker.GetMessages().size(), 1u) << "an empty clipboard holds no level";
  EXPECT_EQ(picker.GetMessages()[0], "The clipboard holds no text");
  EXPECT_FALSE(std::filesystem::exists(services.Folder() / "levels")) << "nothing was stored";
  services.ButtonDown(SDL_GAMEPAD_BUTTON_EAST);
  EXPECT_TRUE(services.Manager().IsEmpty());
}

namespace
{
  // Ctrl+V pressed and let go, as a player does: a key still held when the picker reopens
  // waits for its release.
  void PressPaste(GameServices& services)
  {
    SDL_Event event{};
    event.type = SDL_EVENT_KEY_DOWN;
    event.key.scancode = SDL_SCANCODE_V;
    event.key.key = SDLK_V;
    event.key.mod = SDL_KMOD_LCTRL;
    event.key.down = true;
    services.Send(event);
    event.type = SDL_EVENT_KEY_UP;
    event.key.down = false;
    services.Send(event);
  }

  std::vector<std::filesystem::path> PastedFiles(const std::filesystem::path& folder)
  {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(folder))
      for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("pasted-"))
          files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
  }
}

TEST_F(CustomLevelsStateTest, APastedLevelIsStoredInANewFileAndThePickerOpensOnIt)
{
  WriteLevels("a.txt", "Title: One\n" + Sound);
  const std::string pasted = "Title: From the Clipboard\r\n-#####\r\n-#@$.#\r\n-#####";
  StartPicker();
  for (int paste = 0; paste < 2; ++paste)
  {
    SCOPED_TRACE(paste);
    ASSERT_TRUE(SDL_SetClipboardText(pasted.c_str()));
    PressPaste(services);
    services.Update();
    const std::vector<std::filesystem::path> files = PastedFiles(services.Folder() / "levels");
    ASSERT_EQ(files.size(), static_cast<std::size_t>(paste + 1)) << "a new name each time";
    std::ifstream stored(files.back(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stored), {}), pasted) << "kept as pasted";

    // The picker read anew, its cursor on the pasted level.
    CustomLevelsState& reopened = Newest<CustomLevelsState>();
    EXPECT_EQ(log.created.back(), StateTypes::CustomLevels);
    const CustomLevelsState::Row& row =
      reopened.GetRows()[static_cast<std::size_t>(reopened.GetNavigator().GetCurrentMenuItem())];
    ASSERT_GE(row.level, 0);
    EXPECT_EQ(reopened.GetLibrary().Files()[row.file].fileName, files.back().filename().string());
    EXPECT_EQ(reopened.GetLibrary().Files()[row.file].levels[0].title, "From the Clipboard");
    services.Render();
  }
}

TEST_F(CustomLevelsStateTest, PastedTextWithoutAPlayableLevelGivesTheFilesMessages)
{
  CustomLevelsState& picker = StartPicker();
  const struct
  {
    const char* text;
    std::string reason;
  } cases[] = {
    {"just some words", ": no level found"},
    {"#####\n#@$.\n#####\n", ", level 1, line 2: the outer wall is open next to cell 3,1"},
    {"#####\n# $.#\n#####\n", ", level 1, line 1: no player"},
  };
  for (const auto& badCase : cases)
  {
    SCOPED_TRACE(badCase.text);
    ASSERT_TRUE(SDL_SetClipboardText(badCase.text));
    // The paste entry is the last row: one step up from the first.
    services.KeyDown(SDL_SCANCODE_UP);
    ASSERT_EQ(picker.GetRows()[static_cast<std::size_t>(picker.GetNavigator().GetCurrentMenuItem())].level,
              CustomLevelsState::PasteRow);
    services.KeyDown(SDL_SCANCODE_RETURN);
    services.Update();
    ASSERT_FALSE(picker.GetMessages().empty());
    const std::string& message = picker.GetMessages()[0];
    EXPECT_TRUE(std::regex_match(message.substr(0, message.find(".txt") + 4),
                                 std::regex("pasted-[0-9]{8}-[0-9]{6}-1\\.txt")))
      << message;
    EXPECT_TRUE(message.ends_with(badCase.reason)) << message;
    EXPECT_EQ(&Newest<CustomLevelsState>(), &picker) << "the picker stays";
  }
  // Blanks alone are no text to paste.
  ASSERT_TRUE(SDL_SetClipboardText(" \r\n\t "));
  PressPaste(services);
  ASSERT_FALSE(picker.GetMessages().empty());
  EXPECT_EQ(picker.GetMessages()[0], "The clipboard holds no text");
  EXPECT_TRUE(PastedFiles(services.Folder() / "levels").empty()) << "nothing was stored";
}
