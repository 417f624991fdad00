// The level picker over a real "levels" folder: files as packs in name order, folding and
// unfolding, wrapping, scrolling in a long list and the fast moves, the messages of skipped
// levels, the chosen level handed to the play state with its map document, key and pack,
// solved marks by the levels' identities, opening on the last level played, an empty or
// missing folder that offers only the paste entry, levels pasted from the clipboard (Ctrl+V
// or the entry) into a new file the picker opens on, solutions pasted and checked, Ctrl+C
// copying a level with its best solution, and the preview of the highlighted level.
#include "StateTestSupport.h"

#include "kelJSON/kelJSONStream.h"

#include "states/CustomLevelsState.h"
#include "states/SolutionCheckText.h"
#include "text/LocalizationManager.h"
#include "world/level/LevelIdentity.h"
#include "world/level/LevelShare.h"
#include "world/level/LevelText.h"
#include "world/records/LastPlayedLevel.h"
#include "world/records/MapBests.h"
#include "world/records/SolutionBook.h"
#include "world/rules/Board.h"
#include "world/view/PlanTexture.h"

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

TEST_F(CustomLevelsStateTest, EachFileIsAPackThatFoldsAndUnfolds)
{
  WriteLevels("b.sok", "Title: Lone\n" + Sound + "\n#####\n#@$.\n#####\n");
  WriteLevels("a.txt", "Two Rooms\n\nTitle: One\n" + Sound + "\nTitle: Two\n" + Sound);
  CustomLevelsState& picker = StartPicker();
  ASSERT_EQ(picker.GetLibrary().Files().size(), 2u);
  EXPECT_EQ(picker.GetLibrary().Files()[0].title, "Two Rooms");
  EXPECT_EQ(picker.GetLibrary().Files()[1].title, "b.sok") << "without a title line, the file's name";
  EXPECT_EQ(picker.CountText(0), "0 / 2");
  EXPECT_EQ(picker.CountText(1), "0 / 1") << "the skipped level is not counted";
  EXPECT_EQ(picker.GetMessages(),
            (std::vector<std::string>{"b.sok, level 2, line 7: the outer wall is open next to cell 3,1"}));
  // With no level played yet, the first pack is open on its first level.
  EXPECT_TRUE(picker.IsUnfolded(0));
  EXPECT_FALSE(picker.IsUnfolded(1));
  ASSERT_EQ(picker.GetRows().size(), 5u) << "two headings, a's two levels and the paste entry";
  EXPECT_EQ(picker.GetNavigator().GetCurrentMenuItem(), 1);

  std::vector<int> visited{picker.GetNavigator().GetCurrentMenuItem()};
  for (int press = 0; press < 3; ++press)
  {
    services.KeyDown(SDL_SCANCODE_DOWN);
    visited.push_back(picker.GetNavigator().GetCurrentMenuItem());
  }
  services.ButtonDown(SDL_GAMEPAD_BUTTON_DPAD_UP);
  visited.push_back(picker.GetNavigator().GetCurrentMenuItem());
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 3})) << "the headings are rows of their own";
  EXPECT_EQ(picker.GetRows()[4].level, CustomLevelsState::PasteRow);
  EXPECT_TRUE(SoundPlaying());

  // Return on a heading, Right and Left, keys and D-pad alike.
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(picker.IsUnfolded(1));
  ASSERT_EQ(picker.GetRows().size(), 6u);
  EXPECT_EQ(picker.GetRows()[4].file, 1u);
  EXPECT_EQ(picker.GetRows()[4].level, 0);
  EXPECT_EQ(picker.GetNavigator().GetCurrentMenuItem(), 3) << "the cursor stays on the heading";
  services.KeyDown(SDL_SCANCODE_DOWN);
  services.ButtonDown(SDL_GAMEPAD_BUTTON_DPAD_LEFT);
  EXPECT_FALSE(picker.IsUnfolded(1)) << "Left on a level folds its pack";
  EXPECT_EQ(picker.GetNavigator().GetCurrentMenuItem(), 3) << "onto its heading";
  services.KeyDown(SDL_SCANCODE_RIGHT);
  EXPECT_TRUE(picker.IsUnfolded(1));
  services.KeyDown(SDL_SCANCODE_HOME);
  services.KeyDown(SDL_SCANCODE_LEFT);
  EXPECT_FALSE(picker.IsUnfolded(0));
  EXPECT_EQ(picker.GetRows().size(), 4u);
  services.ButtonDown(SDL_GAMEPAD_BUTTON_SOUTH);
  EXPECT_TRUE(picker.IsUnfolded(0));
  EXPECT_EQ(log.created.back(), StateTypes::CustomLevels) << "a heading starts no level";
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
  // The pack goes along for the map-completed screen: which levels are solved, and this one.
  EXPECT_EQ(data["Pack"]["Solved"].toString(), "00");
  EXPECT_EQ(data["Pack"]["Level"].toString(), "1");
  // The map document comes as its text, which the play state reads each time it starts the level.
  kelJSON::kelJSONData document;
  ASSERT_TRUE(kelJSON::kelJSONStream().ParseContent(data["MapDocument"].toString(), document));
  EXPECT_EQ(document["Name"].toString(), "Two");
  EXPECT_EQ(document["Width"].toString(), "7");

  services.KeyDown(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(log.events, 1) << "the picker keeps no event from the screen above it";
}

// W (or the pad's North) plays the highlighted level by watching its kept solution of fewest
// moves, Shift+W that of fewest pushes; on a pack's heading there is nothing to watch.
TEST_F(CustomLevelsStateTest, WatchingALevelHandsItToThePlayStateWithTheSolutionToShow)
{
  WriteLevels("a.txt", "Title: One\n" + Sound);
  StartPicker();
  services.KeyDown(SDL_SCANCODE_HOME);
  services.KeyDown(SDL_SCANCODE_W);
  EXPECT_TRUE(log.entered.empty()) << "a heading is no level";

  services.KeyDown(SDL_SCANCODE_DOWN);
  // The stand-in play state goes after each press and the picker is on top again.
  const auto backToThePicker = [this] {
    services.Manager().RequestStateRemoval();
    services.Manager().ProcessPendingStateRequests();
  };
  services.KeyDown(SDL_SCANCODE_W);
  backToThePicker();
  services.KeyDownWith(SDL_SCANCODE_W, SDL_KMOD_LSHIFT, SDLK_W);
  backToThePicker();
  services.ButtonDown(SDL_GAMEPAD_BUTTON_NORTH);
  ASSERT_EQ(log.entered.size(), 3u);
  const char* const watched[] = {"Moves", "Pushes", "Moves"};
  for (std::size_t press = 0; press < 3; ++press)
  {
    ASSERT_TRUE(log.entered[press].has_value());
    EXPECT_EQ((*log.entered[press])["State"].toString(), "CustomLevel");
    EXPECT_EQ((*log.entered[press])["Watch"].toString(), watched[press]) << "press " << press;
  }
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
    services.KeyDownWith(SDL_SCANCODE_V, SDL_KMOD_LCTRL, SDLK_V);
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
    // The paste entry is the last row.
    services.KeyDown(SDL_SCANCODE_END);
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

namespace
{
  const std::string Corridor = "#######\n#@ $ .#\n#######\n";
  // The corridor drawn mirrored: the same level by its identity.
  const std::string CorridorMirrored = "#######\n#. $ @#\n#######\n";

  void PressControl(GameServices& services, SDL_Scancode scancode, SDL_Keycode key)
  {
    services.KeyDownWith(scancode, SDL_KMOD_LCTRL, key);
  }

  std::string Key(const std::string& text)
  {
    return LevelIdentity::Of(LevelText::Parse(text, "x.txt").levels.at(0)).key;
  }
}

TEST_F(CustomLevelsStateTest, SolvedMarksBelongToTheLevelWhereverItStands)
{
  // The corridor solved, as the play state keeps it: bests under its identity.
  MapBests bests;
  bests.Record(Key(Corridor), 3, 2);
  // A level solved before identities existed: found by its former key.
  const TextLevel old = LevelText::Parse(Sound, "x.txt").levels.at(0);
  bests.Record(LevelText::ContentKey(old), 2, 1);

  WriteLevels("a.txt", "Pack\n\nSound\n" + Sound + "\nCorridor\n" + Corridor + "\nFresh\n#######\n#@$  .#\n#######\n");
  {
    CustomLevelsState& picker = StartPicker();
    EXPECT_EQ(picker.CountText(0), "2 / 3");
    EXPECT_TRUE(picker.IsSolved(0, 0));
    EXPECT_TRUE(picker.IsSolved(0, 1));
    EXPECT_FALSE(picker.IsSolved(0, 2));
    ASSERT_TRUE(picker.BestOf(0, 1).has_value());
    EXPECT_EQ(picker.BestOf(0, 1)->moves, 3u);
    EXPECT_EQ(picker.BestOf(0, 1)->pushes, 2u);
    services.Render();
    services.KeyDown(SDL_SCANCODE_ESCAPE);
  }

  // The pack renamed and re-ordered, the corridor drawn mirrored, and the corridor in a
  // second pack too.
  std::filesystem::remove(services.Folder() / "levels" / "a.txt");
  WriteLevels("renamed.sok", "Pack Renamed\n\nFresh\n#######\n#@$  .#\n#######\n\nMirror\n" + CorridorMirrored);
  WriteLevels("other.txt", "Title: Again\n" + Corridor);
  CustomLevelsState& picker = StartPicker();
  ASSERT_EQ(picker.GetLibrary().Files().size(), 2u);
  EXPECT_EQ(picker.GetLibrary().Files()[1].title, "Pack Renamed");
  EXPECT_EQ(picker.CountText(0), "1 / 1");
  EXPECT_EQ(picker.CountText(1), "1 / 2");
  EXPECT_TRUE(picker.IsSolved(0, 0));
  EXPECT_FALSE(picker.IsSolved(1, 0));
  EXPECT_TRUE(picker.IsSolved(1, 1));
  EXPECT_EQ(picker.BestOf(1, 1)->moves, 3u);
}

TEST_F(CustomLevelsStateTest, HomeEndPagesShouldersAndTheWheelMoveFast)
{
  WriteLevels("many.txt", ManyLevels(60));
  CustomLevelsState& picker = StartPicker();
  ASSERT_EQ(picker.GetRows().size(), 62u);
  services.Render();
  const auto at = [&picker] { return picker.GetNavigator().GetCurrentMenuItem(); };
  services.KeyDown(SDL_SCANCODE_END);
  EXPECT_EQ(at(), 61);
  services.KeyDown(SDL_SCANCODE_HOME);
  EXPECT_EQ(at(), 0);
  services.KeyDown(SDL_SCANCODE_PAGEDOWN);
  const int pageRows = at();
  EXPECT_GT(pageRows, 3) << "a page moves several rows";
  services.KeyDown(SDL_SCANCODE_PAGEDOWN, true);
  EXPECT_EQ(at(), 2 * pageRows) << "held, the page key repeats";
  services.KeyUp(SDL_SCANCODE_PAGEDOWN);
  services.KeyDown(SDL_SCANCODE_PAGEUP);
  EXPECT_EQ(at(), pageRows);
  services.ButtonDown(SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER);
  EXPECT_EQ(at(), 2 * pageRows);
  services.ButtonDown(SDL_GAMEPAD_BUTTON_LEFT_SHOULDER);
  services.ButtonDown(SDL_GAMEPAD_BUTTON_LEFT_SHOULDER);
  EXPECT_EQ(at(), 0) << "pages stop at the ends";
  services.KeyDown(SDL_SCANCODE_PAGEUP);
  EXPECT_EQ(at(), 0);
  services.KeyDown(SDL_SCANCODE_END);
  services.KeyDown(SDL_SCANCODE_PAGEDOWN);
  EXPECT_EQ(at(), 61);
  // The wheel, beside the list, moves a row a notch.
  services.Wheel(5.0f, 5.0f, 1.0f);
  services.Wheel(5.0f, 5.0f, 1.0f);
  EXPECT_EQ(at(), 59);
  services.Render();
  EXPECT_EQ(picker.FirstVisibleRow(pageRows + 1), 62 - (pageRows + 1)) << "the end of the list in view";
}

TEST_F(CustomLevelsStateTest, ThePickerOpensOnTheLastLevelPlayed)
{
  WriteLevels("a.txt", ManyLevels(3));
  WriteLevels("b.txt", "Title: First\n" + Sound + "\nTitle: Corridor\n" + Corridor);
  {
    CustomLevelsState& picker = StartPicker();
    services.KeyDown(SDL_SCANCODE_END);
    services.KeyDown(SDL_SCANCODE_UP);
    services.KeyDown(SDL_SCANCODE_RETURN);
    services.KeyDown(SDL_SCANCODE_DOWN);
    services.KeyDown(SDL_SCANCODE_DOWN);
    ASSERT_EQ(picker.CurrentRow().file, 1u);
    ASSERT_EQ(picker.CurrentRow().level, 1);
    services.KeyDown(SDL_SCANCODE_RETURN);
    ASSERT_EQ(log.created.back(), StateTypes::Play);
  }
  const std::optional<LastPlayedLevel> last = LastPlayedLevel::Load();
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->key, Key(Corridor));
  EXPECT_EQ(last->fileName, "b.txt");

  services.Manager().RequestStatePurge();
  services.Manager().ProcessPendingStateRequests();
  {
    CustomLevelsState& picker = StartPicker();
    EXPECT_FALSE(picker.IsUnfolded(0));
    EXPECT_TRUE(picker.IsUnfolded(1));
    EXPECT_EQ(picker.CurrentRow().file, 1u);
    EXPECT_EQ(picker.CurrentRow().level, 1);
  }
  // The file renamed and its levels re-ordered: the level is found all the same.
  services.Manager().RequestStatePurge();
  services.Manager().ProcessPendingStateRequests();
  std::filesystem::remove(services.Folder() / "levels" / "b.txt");
  WriteLevels("0.txt", "Title: Corridor\n" + Corridor + "\nTitle: First\n" + Sound);
  CustomLevelsState& picker = StartPicker();
  EXPECT_EQ(picker.GetLibrary().Files()[picker.CurrentRow().file].fileName, "0.txt");
  EXPECT_EQ(picker.CurrentRow().level, 0);
}

TEST_F(CustomLevelsStateTest, CopyingGivesTheLevelWithItsBestSolutionAsTheOneReaderReadsIt)
{
  WriteLevels("a.txt", "Title: Corridor\n" + Corridor);
  // The best solution kept in the key's orientation, as the play state keeps it.
  const TextLevel level = LevelText::Parse(Corridor, "x.txt").levels.at(0);
  const LevelIdentity identity = LevelIdentity::Of(level);
  SolutionBook book;
  book.Record(identity.key, identity.ToKeyOrientation("rRR"));

  CustomLevelsState& picker = StartPicker();
  ASSERT_TRUE(SDL_SetClipboardText("nothing yet"));
  PressControl(services, SDL_SCANCODE_C, SDLK_C);
  EXPECT_EQ(picker.GetNotice(), services.Context().localizationManager->GetString("CustomLevels", "Copied"));
  char* copied = SDL_GetClipboardText();
  const std::string text = copied ? copied : "";
  SDL_free(copied);

  const SharedText shared = LevelShare::Read(text, "copied.txt");
  ASSERT_EQ(shared.levels.size(), 1u) << text;
  EXPECT_EQ(shared.levels[0].level.title, "Corridor");
  EXPECT_EQ(LevelIdentity::Of(shared.levels[0].level).key, identity.key);
  const Rules::SolutionCheck check =
    Rules::CheckSolution(Rules::Board(shared.levels[0].level), shared.levels[0].solution);
  EXPECT_TRUE(check.Solved()) << shared.levels[0].solution;
  EXPECT_EQ(check.moves, 3);

  // On a heading there is no level to copy; the clipboard keeps what it held.
  services.KeyDown(SDL_SCANCODE_HOME);
  PressControl(services, SDL_SCANCODE_C, SDLK_C);
  EXPECT_EQ(picker.GetNotice(), services.Context().localizationManager->GetString("CustomLevels", "NothingToCopy"));
  copied = SDL_GetClipboardText();
  EXPECT_EQ(std::string(copied ? copied : ""), text);
  SDL_free(copied);
}

TEST_F(CustomLevelsStateTest, PastedSolutionsAreCheckedAndKeptOnlyWhenTheySolve)
{
  const LocalizationManager& texts = *services.Context().localizationManager;
  const std::string key = Key(Corridor);
  StartPicker();
  // A level with a wrong solution: the level is stored, the solution says where it fails.
  ASSERT_TRUE(SDL_SetClipboardText(("Title: Corridor\n" + Corridor + "\nSolution\nrRuR\n").c_str()));
  PressPaste(services);
  services.Update();
  CustomLevelsState& afterWrong = Newest<CustomLevelsState>();
  ASSERT_EQ(afterWrong.GetLibrary().Files().size(), 1u) << "the level is stored as ever";
  Rules::SolutionCheck wrong;
  wrong.fault = Rules::SolutionFault::Wall;
  wrong.faultMove = 3;
  EXPECT_EQ(afterWrong.GetNotice(), SolutionCheckText(texts, wrong));
  EXPECT_EQ(afterWrong.GetNotice(), "The solution fails at move 3: it walks into a wall.");
  {
    MapBests bests;
    bests.Load();
    EXPECT_FALSE(bests.Find(key).has_value()) << "nothing kept";
    SolutionBook book;
    book.Load();
    EXPECT_EQ(book.Find(key), nullptr);
  }
  EXPECT_FALSE(afterWrong.IsSolved(0, 0));

  // The same level with a solution in run counts: checked, kept, and the level marked.
  ASSERT_TRUE(SDL_SetClipboardText(("Title: Corridor\n" + Corridor + "\nSolution\nr2R\n").c_str()));
  PressPaste(services);
  services.Update();
  CustomLevelsState& afterRight = Newest<CustomLevelsState>();
  EXPECT_EQ(afterRight.GetNotice(), "Solution checked: 3 moves, 2 pushes");
  ASSERT_EQ(afterRight.GetLibrary().Files().size(), 2u);
  EXPECT_EQ(afterRight.CountText(0), "1 / 1");
  EXPECT_EQ(afterRight.CountText(1), "1 / 1") << "the same level in both pasted packs";
  {
    MapBests bests;
    bests.Load();
    ASSERT_TRUE(bests.Find(key).has_value());
    EXPECT_EQ(bests.Find(key)->moves, 3u);
    SolutionBook book;
    book.Load();
    ASSERT_NE(book.Find(key), nullptr);
  }

  // A solution alone goes to the highlighted level: a worse one changes no best, a wrong one
  // keeps nothing, and on a heading there is no level to check it against.
  const std::size_t files = PastedFiles(services.Folder() / "levels").size();
  ASSERT_TRUE(SDL_SetClipboardText("rlrRR"));
  PressPaste(services);
  EXPECT_EQ(afterRight.GetNotice(), "Solution checked: 5 moves, 2 pushes");
  EXPECT_EQ(&Newest<CustomLevelsState>(), &afterRight) << "no file is stored for a solution";
  EXPECT_EQ(PastedFiles(services.Folder() / "levels").size(), files);
  ASSERT_TRUE(SDL_SetClipboardText("RRRR"));
  PressPaste(services);
  EXPECT_EQ(afterRight.GetNotice(), "The solution fails at move 4: the level is already solved.");
  services.KeyDown(SDL_SCANCODE_HOME);
  PressPaste(services);
  EXPECT_EQ(afterRight.GetNotice(), texts.GetString("CustomLevels", "ChooseLevelForSolution"));
  MapBests bests;
  bests.Load();
  EXPECT_EQ(bests.Find(key)->moves, 3u);
  services.Render();
}

TEST_F(CustomLevelsStateTest, ThePreviewShowsTheHighlightedLevelsPlanBesideTheList)
{
  WriteLevels("a.txt", "Title: Corridor\n" + Corridor + "\nTitle: Hall\n#########\n#@     .#\n#   $   #\n#########\n");
  CustomLevelsState& picker = StartPicker();
  services.Render();
  const PlanTexture* preview = picker.GetPreview();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->SizeInCells(), glm::ivec2(7, 3));
  const PlanLayout layout = picker.GetPreviewLayout();
  EXPECT_GT(layout.origin.x, 1280.0f * 0.6f) << "beside the list";
  EXPECT_GE(layout.cellSize, static_cast<float>(preview->SymbolSize())) << "a small level drawn large";

  const std::vector<std::uint8_t> frame = services.ReadFrame();
  // The mean colour of a cell's pixels on the screen.
  const auto colourAt = [&frame, &layout](glm::ivec2 cell)
  {
    const glm::ivec2 corner(layout.PositionOf(cell));
    const int size = static_cast<int>(layout.cellSize);
    glm::ivec3 sum(0);
    for (int y = corner.y; y < corner.y + size; ++y)
      for (int x = corner.x; x < corner.x + size; ++x)
      {
        const std::size_t offset = (static_cast<std::size_t>(y) * 1280u + static_cast<std::size_t>(x)) * 4u;
        sum += glm::ivec3(frame[offset], frame[offset + 1], frame[offset + 2]);
      }
    return sum / (size * size);
  };
  // Wall, floor, block, goal and the player each look their own, and none is the window's black.
  const std::vector<glm::ivec3> shown{colourAt({1, 0}), colourAt({2, 1}), colourAt({3, 1}), colourAt({5, 1}),
                                      colourAt({1, 1})};
  for (std::size_t a = 0; a < shown.size(); ++a)
  {
    EXPECT_NE(shown[a], glm::ivec3(0)) << a;
    for (std::size_t b = a + 1; b < shown.size(); ++b)
      EXPECT_NE(shown[a], shown[b]) << a << " and " << b;
  }

  // Kept while the same level stays highlighted, made anew for another.
  services.Render();
  EXPECT_EQ(picker.GetPreview(), preview);
  services.KeyDown(SDL_SCANCODE_DOWN);
  services.Render();
  ASSERT_NE(picker.GetPreview(), nullptr);
  EXPECT_EQ(picker.GetPreview()->SizeInCells(), glm::ivec2(9, 4));
  services.KeyDown(SDL_SCANCODE_HOME);
  services.Render();
  EXPECT_EQ(picker.GetPreview(), nullptr) << "a heading shows no plan";
}

TEST_F(CustomLevelsStateTest, ALargeLevelsPreviewKeepsNoMoreTexelsThanItShows)
{
  std::string room = std::string(120, '#') + "\n#@$." + std::string(115, ' ') + "#\n";
  for (int row = 2; row < 119; ++row)
    room += "#" + std::string(118, ' ') + "#\n";
  room += std::string(120, '#') + "\n";
  WriteLevels("room.txt", "Title: Great Room\n" + room);
  CustomLevelsState& picker = StartPicker();
  services.Render();
  const PlanTexture* preview = picker.GetPreview();
  ASSERT_NE(preview, nullptr);
  const PlanLayout& layout = picker.GetPreviewLayout();
  EXPECT_EQ(layout.cells, glm::ivec2(120, 120)) << "the whole level in view";
  EXPECT_LT(preview->SymbolSize(), 8) << "fewer texels a cell than the symbols have";
  EXPECT_GE(static_cast<float>(preview->SymbolSize()), layout.cellSize) << "but no fewer than it is drawn with";

  // The wall around the room drawn on every side (a few of its stones in accent colours),
  // apart from the floor and brighter than the dark ground around the plan.
  const std::vector<std::uint8_t> frame = services.ReadFrame();
  const auto colourAt = [&frame, &layout](glm::ivec2 cell)
  {
    const glm::ivec2 pixel(layout.PositionOf(cell));
    const std::size_t offset = (static_cast<std::size_t>(pixel.y) * 1280u + static_cast<std::size_t>(pixel.x)) * 4u;
    return glm::ivec3(frame[offset], frame[offset + 1], frame[offset + 2]);
  };
  const glm::ivec3 floor = colourAt({60, 60});
  for (const glm::ivec2 cell : {glm::ivec2(60, 0), glm::ivec2(0, 60), glm::ivec2(119, 60), glm::ivec2(60, 119)})
  {
    const glm::ivec3 wall = colourAt(cell);
    EXPECT_NE(wall, floor) << cell.x << "," << cell.y;
    EXPECT_GT(wall.r + wall.g + wall.b, 3 * 40) << cell.x << "," << cell.y;
  }
}
