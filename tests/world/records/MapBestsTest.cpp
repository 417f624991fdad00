// The per-map bests file: what it keeps, how it survives damaged files and failed writes,
// and the map-completed screen that shows the bests and the par in a played game.
#include "world/GameSession.h"

#include "states/MapCompletedState.h"
#include "states/PlayState.h"
#include "support/TempDirectory.h"
#include "kelJSON/kelJSONStream.h"
#include "world/records/MapBests.h"
#include "world/records/ParTable.h"
#include "world/records/SaveGameFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Vellmarch;
using namespace Vellmarch::Test;
namespace fs = std::filesystem;

namespace
{
  // Creates the parent folders first, so a file can go into a folder that does not exist yet. The
  // stream is a temporary that is destroyed at the end of the statement, which closes and flushes
  // the file before the caller reads it.
  void WriteBytes(const fs::path& path, const std::string& bytes)
  {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // Turns a found best into a moves-and-pushes pair, so that one EXPECT_EQ compares both and
  // prints both on failure. A key that is not found gives nullopt, which never equals a pair.
  std::optional<std::pair<std::uint32_t, std::uint32_t>> BestOf(const MapBests& bests, const std::string& key)
  {
    const auto best = bests.Find(key);
    if (!best)
      return std::nullopt;
    return std::make_pair(best->moves, best->pushes);
  }

  // Moves and pushes are kept as separate bests. After 12/3 and then 14/2, the kept bests are 12
  // moves and 2 pushes. A later 12/2 therefore beats neither, and it is not a new best.
  TEST(MapBestsTest, KeepsTheFewestMovesAndPushesApartAcrossRuns)
  {
    TempDirectory folder;
    // The "high" folder is not created here, so the first write has to make it.
    const fs::path path = folder.Path() / "high" / "bests.bson";
    // Keys are plain texts: a file name, or a level's contents with line ends and letters.
    const std::string content = "#####\n#@$.#\n#####\xC3\xA4";
    {
      // This scope ends the first instance before a fresh one reads the file back.
      MapBests bests(path.string());
      bests.Load();
      EXPECT_FALSE(bests.Find("01_first_steps.json"));
      EXPECT_TRUE(bests.Record("01_first_steps.json", 12, 3));
      EXPECT_TRUE(bests.Record("01_first_steps.json", 14, 2)) << "fewer pushes is a new best";
      EXPECT_FALSE(bests.Record("01_first_steps.json", 12, 2));
      EXPECT_FALSE(bests.Record("01_first_steps.json", 40, 9));
      EXPECT_TRUE(bests.Record(content, 0, 0));
      // 4294967295 is the largest 32-bit unsigned count. It checks that the full range comes back
      // unchanged.
      EXPECT_TRUE(bests.Record("big", 4294967295u, 4294967295u));
      // The length 10 is given so that the NUL stays inside the key. Without it, the literal would
      // stop at the NUL. Such a key is refused with a message that names NUL.
      testing::internal::CaptureStderr();
      EXPECT_FALSE(bests.Record(std::string("nul\0inside", 10), 1, 1));
      EXPECT_NE(testing::internal::GetCapturedStderr().find("NUL"), std::string::npos);
    }
    // The writes leave no temporary file beside the bests.
    EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
    MapBests again(path.string());
    again.Load();
    EXPECT_EQ(BestOf(again, "01_first_steps.json"), std::make_pair(12u, 2u));
    EXPECT_EQ(BestOf(again, content), std::make_pair(0u, 0u));
    EXPECT_EQ(BestOf(again, "big"), std::make_pair(4294967295u, 4294967295u));
    // The first 11 characters are a prefix of the stored key, and a prefix must not match.
    EXPECT_FALSE(again.Find(content.substr(0, 11))) << "a key ends only where it ends";
    EXPECT_FALSE(again.Find(std::string("nul\0inside", 10)));
  }

  // Parses JSON text into a document and prints the text if tokenizing or parsing fails.
  kelJSON::kelJSONData EntryDocument(const std::string& members)
  {
    kelJSON::kelJSONData document;
    kelJSON::kelJSONStream stream;
    EXPECT_TRUE(stream.Tokenization(members) && stream.ParseJSONContents(document)) << members;
    return document;
  }

  TEST(MapBestsTest, ADamagedFileIsSetAsideReportedOnceAndNeverStopsTheGame)
  {
    struct Case
    {
      const char* name;
      std::string bytes;
    };
    const Case cases[] = {
      {"empty", ""},
      {"not BSON", "this is no bson file at all"},
      {"length beyond the end", std::string("\xff\x00\x00\x00\x10\x61\x00\x01\x00\x00\x00\x00", 12)},
      {"length below the minimum", std::string("\x03\x00\x00\x00", 4)},
    };
    for (const Case& test : cases)
    {
      // Labels any failure with the case's name.
      SCOPED_TRACE(test.name);
      // Each case gets its own folder, so a ".corrupt" file from an earlier case cannot satisfy a
      // later one.
      TempDirectory folder;
      const fs::path path = folder.Path() / "bests.bson";
      WriteBytes(path, test.bytes);
      MapBests bests(path.string());
      testing::internal::CaptureStderr();
      bests.Load();
      const std::string reported = testing::internal::GetCapturedStderr();
      EXPECT_NE(reported.find("could not be read"), std::string::npos) << reported;
      // Exactly one line on stderr means the damage is reported once.
      EXPECT_EQ(std::count(reported.begin(), reported.end(), '\n'), 1);
      // The damaged file is kept for the player beside the new one.
      std::ifstream kept(path.string() + ".corrupt", std::ios::binary);
      // Reading an empty kept file gives an empty string, so the "empty" case is checked too.
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), test.bytes);
      // After a damaged load, recording still writes a new file, and a fresh instance reads it
      // back.
      EXPECT_TRUE(bests.Record("map", 3, 1));
      MapBests again(path.string());
      again.Load();
      EXPECT_EQ(BestOf(again, "map"), std::make_pair(3u, 1u));
    }
  }

  TEST(MapBestsTest, UnusableEntriesAreSkippedAndTheGoodOnesKept)
  {
    TempDirectory folder;
    const fs::path path = folder.Path() / "bests.bson";
    // The game's own writer, with the counts as the 64-bit numbers the bests use.
    const auto write = [&path](const std::string& text)
    {
      kelJSON::kelJSONData document = EntryDocument(text);
      // The parser gives small numbers as Int, so only the Int counts are rebuilt as LongLong. A
      // count written as text, such as "1", is left as text.
      for (const char* list : {"Moves", "Pushes"})
        if (document.contains(list) && document[list].mType == kelJSON::kelJSONDataType::Array)
          for (auto& count : std::get<kelJSON::kelJSONValueIndex::Array>(document[list].mValue))
            if (count->mType == kelJSON::kelJSONDataType::Int)
              *count = kelJSON::kelJSONData(kelJSON::kelJSONDataType::LongLong,
                                            std::in_place_index<kelJSON::kelJSONValueIndex::LongLong>,
                                            std::stoll(count->toString()));
      // ASSERT_TRUE works here because the lambda returns void.
      ASSERT_TRUE(SaveGameFiles::WriteDocument(path.string(), document));
    };
    // A key that is no text, a count given as text, lists of unequal length.
    write(R"({"Keys": ["good", 5, "text", "no pushes"], "Moves": [7, 1, "1", 1], "Pushes": [2, 1, 1]})");
    // Of the four keys, 5 is not text, "text" has a text count, and "no pushes" has no Pushes
    // item. That makes 3 unusable entries, while "good" keeps 7 and 2.
    MapBests bests(path.string());
    testing::internal::CaptureStderr();
    bests.Load();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("3 unusable entries"), std::string::npos);
    EXPECT_EQ(BestOf(bests, "good"), std::make_pair(7u, 2u));
    EXPECT_FALSE(bests.Find("no pushes"));
    // Skipping bad entries does not set the file aside.
    EXPECT_FALSE(fs::exists(path.string() + ".corrupt"));

    // When Keys is not a list, the whole file is unreadable.
    write(R"({"Keys": "not a list", "Moves": [], "Pushes": []})");
    testing::internal::CaptureStderr();
    bests.Load();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("could not be read"), std::string::npos);
    // A second Load on the same instance replaces what it held, so "good" is gone.
    EXPECT_FALSE(bests.Find("good"));
  }

  TEST(MapBestsTest, AFailedWriteIsReportedAndKeepsTheBestsInMemory)
  {
    TempDirectory folder;
    // A folder where the file should be: no write can replace it.
    const fs::path path = folder.Path() / "bests.bson";
    // The path is a folder with something inside, so no write can replace it.
    fs::create_directories(path / "in the way");
    MapBests bests(path.string());
    testing::internal::CaptureStderr();
    // Record still reports a new best, even though the write fails.
    EXPECT_TRUE(bests.Record("map", 5, 1));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("could not be written"), std::string::npos);
    EXPECT_EQ(BestOf(bests, "map"), std::make_pair(5u, 1u));
    EXPECT_TRUE(fs::is_directory(path / "in the way"));
  }

  TEST(ParTableTest, ReadsCountsAndSurvivesDamagedFiles)
  {
    TempDirectory folder;
    const fs::path path = folder.Path() / "par.json";
    // Only 12 and 0 are usable. The other four are skipped: -1 is negative, "7" is text, 1.5 is
    // fractional, and 4294967296 is one past the 32-bit range. So "4 entries" are reported and
    // Size is 2.
    WriteBytes(path, R"({"a.json": 12, "b.json": 0, "c.json": -1, "d.json": "7", "e.json": 1.5, "f.json": 4294967296})");
    ParTable pars;
    testing::internal::CaptureStderr();
    pars.Load(path.string());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("4 entries"), std::string::npos);
    EXPECT_EQ(pars.Find("a.json"), 12u);
    EXPECT_EQ(pars.Find("b.json"), 0u);
    EXPECT_EQ(pars.Size(), 2u);

    // The damaged inputs are an empty file, a list instead of an object, a cut-off object, and
    // bytes that are not JSON text.
    for (const char* damaged : {"", "[1, 2]", "{\"a.json\": ", "\xff\xfe\x00"})
    {
      WriteBytes(path, damaged);
      testing::internal::CaptureStderr();
      pars.Load(path.string());
      EXPECT_NE(testing::internal::GetCapturedStderr().find("could not be read"), std::string::npos) << damaged;
      // Each failed Load empties the table, including the 2 entries from before.
      EXPECT_EQ(pars.Size(), 0u);
    }
    testing::internal::CaptureStderr();
    // A missing file is reported the same way as a damaged one.
    pars.Load((folder.Path() / "missing.json").string());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("could not be read"), std::string::npos);
  }

  class MapBestsGameTest : public GameSession
  {
  protected:
    // Plays map 1 with a detour of two steps (back and forth) before the solution, and
    // answers what the map-completed screen got.
    MapCompletedState& CompleteFirstMap(bool detour)
    {
      // Stepping back and then forward returns the player to the start. That adds 2 moves and no
      // push.
      if (detour)
      {
        Act(Utils::PlayerActionType::MoveBackward);
        Act(Utils::PlayerActionType::MoveForward);
      }
      PlayLetters(Solve(1).letters);
      // This Update lets the game move from the solved map to the completed screen.
      services.Update();
      return Top<MapCompletedState>();
    }

    // Return closes the completed screen, and then the main menu is started for the next game.
    void QuitToMainMenu()
    {
      services.KeyDown(SDL_SCANCODE_RETURN);
      services.Update();
      services.Start(StateTypes::MainMenu);
    }
  };

  TEST_F(MapBestsGameTest, TheCompletedScreenShowsTheParAndTheBestsOfEveryGame)
  {
    const MapSolution solution = Solve(1);
    StartNewGame({"Best"});
    const MapCompletedState& first = CompleteFirstMap(true);
    // The par is the solution's push count. The pushes line shows the player's pushes with the par
    // in brackets.
    EXPECT_EQ(first.GetData().par, std::to_string(solution.pushes));
    EXPECT_EQ(first.PushesShown(), std::to_string(solution.pushes) + " (par " + std::to_string(solution.pushes) + ")");
    // With the detour, the best is the solution's moves plus 2.
    EXPECT_EQ(first.GetData().bestMoves, std::to_string(solution.moves + 2));
    EXPECT_TRUE(first.GetData().newBest);
    EXPECT_TRUE(SaveScreenshot("map_completed_with_bests"));
    QuitToMainMenu();

    // A second game: the slower run keeps the first best, the faster run beats it.
    StartNewGame({"Best"});
    // Two detours here add 4 moves. That is slower than the earlier best of moves plus 2, so that
    // best stays.
    Act(Utils::PlayerActionType::MoveBackward);
    Act(Utils::PlayerActionType::MoveForward);
    Act(Utils::PlayerActionType::MoveBackward);
    Act(Utils::PlayerActionType::MoveForward);
    const MapCompletedState& slower = CompleteFirstMap(false);
    EXPECT_EQ(slower.GetData().moves, std::to_string(solution.moves + 4));
    EXPECT_EQ(slower.GetData().bestMoves, std::to_string(solution.moves + 2));
    EXPECT_FALSE(slower.GetData().newBest);
    QuitToMainMenu();

    StartNewGame({"Best"});
    // Without a detour, the run ties the solution's moves and is a new best.
    const MapCompletedState& faster = CompleteFirstMap(false);
    EXPECT_EQ(faster.GetData().bestMoves, std::to_string(solution.moves));
    EXPECT_TRUE(faster.GetData().newBest);

    // A MapBests built without a path finds what the played games recorded.
    MapBests stored;
    stored.Load();
    ASSERT_TRUE(stored.Find("01_first_steps.json"));
    EXPECT_EQ(stored.Find("01_first_steps.json")->moves, solution.moves);
  }
}
