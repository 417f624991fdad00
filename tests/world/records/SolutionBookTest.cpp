// The solution book: the two solutions it keeps per level and its ties, the file it keeps
// them in across runs, a damaged file set aside with nothing else lost, and the play state
// writing the moves that solved a map into it.
#include "world/GameSession.h"

#include "states/PlayState.h"
#include "world/map/Map.h"
#include "support/TempDirectory.h"
#include "world/level/LevelIdentity.h"
#include "world/records/MapBests.h"
#include "world/records/RecordFile.h"
#include "world/records/SolutionBook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Vellmarch;
using namespace Vellmarch::Test;
namespace fs = std::filesystem;

namespace
{
  std::string Read(const fs::path& path)
  {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  struct RecordCase
  {
    const char* letters;
    bool fewestMoves; // expected improvements
    bool fewestPushes;
    const char* byMoves; // the book's two solutions after it
    const char* byPushes;
  };

  TEST(SolutionBookTest, KeepsTheFewestMovesAndTheFewestPushesWithTheirTies)
  {
    TempDirectory folder;
    const std::string path = (folder.Path() / "high" / "solutions.bson").string();
    SolutionBook book(path);
    book.Load();
    const std::vector<RecordCase> cases = {
        {"uuRR", true, true, "uuRR", "uuRR"},         // 4 moves, 2 pushes: the first of both
        {"rrrrR", false, true, "uuRR", "rrrrR"},      // 5, 1: fewer pushes only
        {"uRR", true, false, "uRR", "rrrrR"},         // 3, 2: fewer moves only
        {"RRu", false, false, "uRR", "rrrrR"},        // 3, 2: as good as both, nothing changes
        {"rRu", true, true, "rRu", "rRu"},            // 3, 1: a tie on moves with fewer pushes,
                                                      // a tie on pushes with fewer moves
        {"lllllllR", false, false, "rRu", "rRu"},     // 8, 1: worse on both
    };
    for (const RecordCase& c : cases)
    {
      SCOPED_TRACE(c.letters);
      const SolutionBook::Improvement improved = book.Record("hall.json", c.letters);
      EXPECT_EQ(improved.fewestMoves, c.fewestMoves);
      EXPECT_EQ(improved.fewestPushes, c.fewestPushes);
      const SolutionBook::Entry* entry = book.Find("hall.json");
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry->fewestMoves.letters, c.byMoves);
      EXPECT_EQ(entry->fewestPushes.letters, c.byPushes);
    }
    const SolutionBook::Entry& kept = *book.Find("hall.json");
    EXPECT_EQ(kept.fewestMoves.moves, 3u);
    EXPECT_EQ(kept.fewestMoves.pushes, 1u);

    // Another level and another run: both come back from the file.
    book.Record("level:00000000000000ff", "ddLLrrrrrrrU");
    book.Record("level:00000000000000ff", "dLLLLLLLLLLL");
    SolutionBook again(path);
    again.Load();
    EXPECT_EQ(again.Size(), 2u);
    ASSERT_NE(again.Find("hall.json"), nullptr);
    EXPECT_EQ(again.Find("hall.json")->fewestPushes.letters, "rRu");
    const SolutionBook::Entry* other = again.Find("level:00000000000000ff");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->fewestMoves.letters, "ddLLrrrrrrrU");
    EXPECT_EQ(other->fewestPushes.letters, "ddLLrrrrrrrU");
    EXPECT_EQ(again.Find("missing"), nullptr);
    EXPECT_FALSE(fs::exists(path + ".tmp")) << "written through a temporary file";
  }

  TEST(SolutionBookTest, RefusesWhatIsNotPlainLettersAndKeepsAnEmptySolution)
  {
    TempDirectory folder;
    SolutionBook book((folder.Path() / "solutions.bson").string());
    for (const std::string& refused : {std::string("r2R"), std::string("rR x"), std::string("rR\n")})
    {
      testing::internal::CaptureStderr();
      EXPECT_FALSE(book.Record("hall", refused).Any()) << refused;
      EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be kept"), std::string::npos);
    }
    testing::internal::CaptureStderr();
    EXPECT_FALSE(book.Record(std::string("ha\0ll", 5), "rR").Any());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("NUL"), std::string::npos);
    EXPECT_EQ(book.Size(), 0u);
    // A level that is solved before any move is solved in none.
    EXPECT_TRUE(book.Record("pocket", "").Any());
    SolutionBook again((folder.Path() / "solutions.bson").string());
    again.Load();
    ASSERT_NE(again.Find("pocket"), nullptr);
    EXPECT_EQ(again.Find("pocket")->fewestMoves.moves, 0u);
  }

  TEST(SolutionBookTest, ADamagedFileIsSetAsideAndAFreshOneStartedWithNothingElseLost)
  {
    TempDirectory folder;
    const fs::path high = folder.Path() / "high";
    const std::string path = (high / "solutions.bson").string();
    MapBests bests((high / "bests.bson").string());
    bests.Record("hall.json", 3, 2);
    const std::string bestsBytes = Read(high / "bests.bson");
    {
      SolutionBook book(path);
      book.Record("hall.json", "rRR");
    }
    const std::string whole = Read(path);
    const std::vector<std::string> damaged = {whole.substr(0, whole.size() / 2), "not a document", std::string(3, '\0')};
    for (const std::string& bytes : damaged)
    {
      std::ofstream(path, std::ios::binary) << bytes;
      SolutionBook book(path);
      testing::internal::CaptureStderr();
      book.Load();
      const std::string reported = testing::internal::GetCapturedStderr();
      EXPECT_NE(reported.find("The solutions in " + path + " could not be read; the file was kept as " + path +
                              ".corrupt."),
                std::string::npos)
        << reported;
      EXPECT_EQ(book.Size(), 0u);
      EXPECT_EQ(Read(path + ".corrupt"), bytes);
      EXPECT_FALSE(fs::exists(path));
      EXPECT_TRUE(book.Record("hall.json", "rRR").Any());
      SolutionBook fresh(path);
      fresh.Load();
      EXPECT_EQ(fresh.Size(), 1u);
    }
    EXPECT_EQ(Read(high / "bests.bson"), bestsBytes);
  }

  TEST(SolutionBookTest, UnusableEntriesAreSkippedAndAFailedWriteKeepsTheGameGoing)
  {
    TempDirectory folder;
    const std::string path = (folder.Path() / "solutions.bson").string();
    kelJSON::kelJSONData document(kelJSON::kelJSONDataType::Object);
    auto keys = RecordFile::NewList();
    auto byMoves = RecordFile::NewList();
    auto byPushes = RecordFile::NewList();
    for (const char* key : {"good", "bad letters", "no pushes"})
      RecordFile::Add(*keys, RecordFile::Text(key));
    for (const char* letters : {"rRR", "rXR", "uR"})
      RecordFile::Add(*byMoves, RecordFile::Text(letters));
    for (const char* letters : {"", "R"})
      RecordFile::Add(*byPushes, RecordFile::Text(letters));
    document.insert("Keys", keys);
    document.insert("FewestMoves", byMoves);
    document.insert("FewestPushes", byPushes);
    ASSERT_TRUE(RecordFile::Write(path, document));
    SolutionBook book(path);
    testing::internal::CaptureStderr();
    book.Load();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("2 unusable entries"), std::string::npos);
    ASSERT_EQ(book.Size(), 1u);
    EXPECT_EQ(book.Find("good")->fewestPushes.letters, "rRR") << "an empty second solution is the first";

    // A folder where the file should be: the write fails, the book in memory goes on.
    fs::create_directories(folder.Path() / "blocked" / "solutions.bson");
    SolutionBook blocked((folder.Path() / "blocked" / "solutions.bson").string());
    testing::internal::CaptureStderr();
    EXPECT_TRUE(blocked.Record("hall", "rR").Any());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("could not be written"), std::string::npos);
    EXPECT_NE(blocked.Find("hall"), nullptr);
  }

  class SolutionHookTest : public GameSession
  {
  };
}

// A custom level solved in the game leaves its moves in the book, under its identity and in
// the identity's orientation; undone steps are left out; its bests from before levels were
// named by their identity are carried over.
TEST_F(SolutionHookTest, ASolvedLevelLeavesItsMovesInTheBook)
{
  const std::string text = "Title: Hook Hall\n#######\n#.$ @ #\n#     #\n#######\n";
  const TextLevel level = LevelText::Parse(text, "level.txt").levels.at(0);
  const LevelIdentity identity = LevelIdentity::Of(level);
  {
    MapBests former;
    former.Record(LevelText::ContentKey(level), 40, 5);
  }
  PlayCustomLevel(text);
  EXPECT_EQ(Play().GetCustomLevelKey(), identity.key);
  PlayLetters("d");
  services.KeyDown(SDL_SCANCODE_BACKSPACE);
  services.Update();
  UpdateUntilIdle();
  PlayLetters("rlLL");
  ASSERT_TRUE(CurrentMap().MapCompleted());
  services.Update();

  SolutionBook book;
  book.Load();
  const SolutionBook::Entry* entry = book.Find(identity.key);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(identity.FromKeyOrientation(entry->fewestMoves.letters), "rllL") << "the letters' case as played";
  EXPECT_EQ(entry->fewestMoves.pushes, 1u);
  MapBests bests;
  bests.Load();
  EXPECT_FALSE(bests.Find(LevelText::ContentKey(level)).has_value());
  ASSERT_TRUE(bests.Find(identity.key).has_value());
  EXPECT_EQ(bests.Find(identity.key)->moves, 4u);
  EXPECT_EQ(bests.Find(identity.key)->pushes, 1u);
}

// A shipped map keeps its solution under its file name, as its bests.
TEST_F(SolutionHookTest, AShippedMapKeepsItsSolutionUnderItsFileName)
{
  StartNewGame({"Ann"});
  const MapSolution first = Solve(1);
  PlayLetters(first.letters);
  services.Update();
  SolutionBook book;
  book.Load();
  const SolutionBook::Entry* entry = book.Find(Play().CurrentMapKey());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->fewestPushes.letters, first.letters);
  EXPECT_EQ(entry->fewestPushes.pushes, first.pushes);
}
