// The save game and the highscore: the documents the play state's end writes, reading them
// back, the atomic replacement that keeps the old file when a write fails, and a check of
// the files with an independent BSON reader.
#include "kelJSON/ExpectThrowMessage.h"
#include "kelJSON/kelJSONStream.h"
#include "support/FileSizeLimit.h"
#include "support/PythonBSON.h"
#include "support/TempDirectory.h"
#include "world/records/SaveGameFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace Vellmarch;
using namespace Vellmarch::Test;
namespace fs = std::filesystem;

namespace
{
  class SaveGameFilesTest : public ::testing::Test
  {
  protected:
    void MakeFolders()
    {
      fs::create_directory(folder.Path() / "save");
      fs::create_directory(folder.Path() / "high");
    }

    static std::string Contents(const fs::path& path)
    {
      std::ifstream in(path, std::ios::binary);
      return {std::istreambuf_iterator<char>(in), {}};
    }

    GameProgress Progress(unsigned mapID, unsigned moves, unsigned pushes, unsigned currentMoves = 0,
                          unsigned currentPushes = 0, bool completed = false)
    {
      return {mapID, "J\\u00fcrgen ^C", moves, pushes, currentMoves, currentPushes, completed};
    }

    TempDirectory folder;
    ScopedWorkingDirectory inFolder{folder.Path()};
  };
}

TEST_F(SaveGameFilesTest, GameEndWritesSaveAndHighscoreAsTheRulesSay)
{
  MakeFolders();
  const struct
  {
    GameProgress progress;
    const char* save;
    const char* highscore;
  } cases[] = {
      // Left during map 3 after maps 1 and 2.
      {Progress(3, 40, 12, 7, 2),
       "MapID=i64:3;PlayerName=str:J\xC3\xBCrgen ^C;State=str:ContinueGame;"
       "TotalMoves=i64:40;TotalPushes=i64:12",
       "Highscore=u64:55;MapID=u64:3;PlayerName=str:J\xC3\xBCrgen ^C;TotalMoves=u64:40;TotalPushes=u64:12"},
      // The last of three maps completed: the save continues at its start.
      {Progress(3, 100, 30, 20, 5, true),
       "MapID=i64:3;PlayerName=str:J\xC3\xBCrgen ^C;State=str:ContinueGame;"
       "TotalMoves=i64:80;TotalPushes=i64:25",
       "Highscore=u64:133;MapID=u64:3;PlayerName=str:J\xC3\xBCrgen ^C;TotalMoves=u64:100;TotalPushes=u64:30"},
  };
  for (const auto& entry : cases)
  {
    SaveGameFiles::WriteProgress(entry.progress);
    EXPECT_EQ(ReadBSONWithPython("save/game.vlms"), entry.save);
    EXPECT_EQ(ReadBSONWithPython("high/score.vlmhs"), entry.highscore);
  }

  // Left during map 1: a save, but the highscore of the earlier game stays.
  const std::string highscore = Contents("high/score.vlmhs");
  SaveGameFiles::WriteProgress(Progress(1, 0, 0, 3, 1));
  EXPECT_EQ(ReadBSONWithPython("save/game.vlms"),
            "MapID=i64:1;PlayerName=str:J\xC3\xBCrgen ^C;State=str:ContinueGame;TotalMoves=i64:0;TotalPushes=i64:0");
  EXPECT_EQ(Contents("high/score.vlmhs"), highscore);
}

TEST_F(SaveGameFilesTest, DocumentsUseTheirNumberKinds)
{
  const kelJSON::kelJSONData save = SaveGameFiles::SaveGameDocument(Progress(2, 5, 6));
  EXPECT_EQ(save["MapID"].mType, kelJSON::kelJSONDataType::LongLong);
  EXPECT_EQ(save["TotalMoves"].mType, kelJSON::kelJSONDataType::LongLong);
  EXPECT_EQ(save["PlayerName"].toString(), "J\xC3\xBCrgen ^C");
  const kelJSON::kelJSONData highscore = SaveGameFiles::HighscoreDocument(Progress(2, 5, 6));
  for (const char* key : {"Highscore", "MapID", "TotalMoves", "TotalPushes"})
    EXPECT_EQ(highscore[key].mType, kelJSON::kelJSONDataType::ULongLong) << key;
}

TEST_F(SaveGameFilesTest, FilesReadBackAsTheyWereWritten)
{
  MakeFolders();
  SaveGameFiles::WriteProgress(Progress(4, 70, 21, 9, 3));
  const kelJSON::kelJSONData save = SaveGameFiles::ReadSaveGame();
  EXPECT_EQ(save["State"].toString(), "ContinueGame");
  EXPECT_EQ(save["MapID"].toString(), "4");
  EXPECT_EQ(save["PlayerName"].toString(), "J\xC3\xBCrgen ^C");
  EXPECT_EQ(save["TotalMoves"].toString(), "70");
  EXPECT_EQ(save["TotalPushes"].toString(), "21");

  const HighscoreTexts highscore = SaveGameFiles::ReadHighscore();
  EXPECT_EQ(highscore.playerName, "J\xC3\xBCrgen ^C");
  EXPECT_EQ(highscore.mapID, "4");
  EXPECT_EQ(highscore.totalMoves, "70");
  EXPECT_EQ(highscore.totalPushes, "21");
}

TEST_F(SaveGameFilesTest, BrokenFilesEndWithTheirMessages)
{
  MakeFolders();
  testing::internal::CaptureStdout();
  EXPECT_THROW_MESSAGE(SaveGameFiles::ReadSaveGame(), std::runtime_error, "Save game data could not be deserialized!");
  EXPECT_THROW_MESSAGE(SaveGameFiles::ReadHighscore(), std::runtime_error, "Highscore data could not be deserialized!");
  // A wrong length, a cut-off element, a single byte.
  for (const std::string& damaged :
       {std::string("not BSON at all"), std::string("\x0c\0\0\0\x12MapID\0", 11), std::string("\x05")})
  {
    folder.Write("save/game.vlms", damaged);
    folder.Write("high/score.vlmhs", damaged);
    EXPECT_THROW_MESSAGE(SaveGameFiles::ReadSaveGame(), std::runtime_error,
                         "Save game data could not be deserialized!");
    EXPECT_THROW_MESSAGE(SaveGameFiles::ReadHighscore(), std::runtime_error,
                         "Highscore data could not be deserialized!");
  }
  testing::internal::GetCapturedStdout();

  // Edited by hand: the check sum no longer matches.
  kelJSON::kelJSONData edited = SaveGameFiles::HighscoreDocument(Progress(3, 40, 12));
  edited["TotalMoves"].mValue.emplace<kelJSON::kelJSONValueIndex::ULongLong>(39);
  ASSERT_TRUE(SaveGameFiles::WriteDocument("high/score.vlmhs", edited));
  EXPECT_THROW_MESSAGE(SaveGameFiles::ReadHighscore(), std::runtime_error,
                       "Highscore value in highscore data is corrupted!");
}

TEST_F(SaveGameFilesTest, AFailedWriteKeepsThePreviousFile)
{
  MakeFolders();
  SaveGameFiles::WriteProgress(Progress(2, 10, 4));
  const std::string save = Contents("save/game.vlms");
  const std::string highscore = Contents("high/score.vlmhs");
  ASSERT_FALSE(save.empty());

  // Something in the way of the new file: the write fails and changes nothing.
  fs::create_directory("save/game.vlms.tmp");
  fs::create_directory("high/score.vlmhs.tmp");
  EXPECT_FALSE(SaveGameFiles::WriteDocument("save/game.vlms", SaveGameFiles::SaveGameDocument(Progress(5, 1, 1))));
  SaveGameFiles::WriteProgress(Progress(7, 99, 99));
  EXPECT_EQ(Contents("save/game.vlms"), save);
  EXPECT_EQ(Contents("high/score.vlmhs"), highscore);
  fs::remove("save/game.vlms.tmp");
  fs::remove("high/score.vlmhs.tmp");

  // A disk that fills while the new file is written, and a folder that is a file (what a
  // read-only folder would do; root writes into those anyway): the previous files stay.
  {
    FileSizeLimit fullAfter(16);
    EXPECT_FALSE(SaveGameFiles::WriteDocument("save/game.vlms", SaveGameFiles::SaveGameDocument(Progress(5, 1, 1))));
    EXPECT_FALSE(
        SaveGameFiles::WriteDocument("high/score.vlmhs", SaveGameFiles::HighscoreDocument(Progress(5, 1, 1))));
  }
  EXPECT_EQ(Contents("save/game.vlms"), save);
  EXPECT_EQ(Contents("high/score.vlmhs"), highscore);
  EXPECT_FALSE(fs::exists("save/game.vlms.tmp"));
  folder.Write("blocked", "a file");
  EXPECT_FALSE(SaveGameFiles::WriteDocument("blocked/game.vlms", SaveGameFiles::SaveGameDocument(Progress(5, 1, 1))));
  EXPECT_EQ(Contents("blocked"), "a file");

  // A folder where the file belongs cannot be replaced; no temporary file is left behind.
  fs::remove("save/game.vlms");
  fs::create_directory("save/game.vlms");
  EXPECT_FALSE(SaveGameFiles::WriteDocument("save/game.vlms", SaveGameFiles::SaveGameDocument(Progress(5, 1, 1))));
  EXPECT_TRUE(fs::is_directory("save/game.vlms"));
  EXPECT_FALSE(fs::exists("save/game.vlms.tmp"));

  // A file where the save folder belongs: the write fails with a message and the game goes on.
  fs::remove_all("save");
  folder.Write("save", "not a folder");
  testing::internal::CaptureStderr();
  SaveGameFiles::WriteProgress(Progress(2, 10, 4));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Could not write \"save/game.vlms\""), std::string::npos);
  EXPECT_FALSE(SaveGameFiles::HasSaveGame());
  EXPECT_EQ(Contents("save"), "not a folder");
}

TEST_F(SaveGameFilesTest, LookingForTheFilesMakesNothingAndTheFirstWriteMakesTheFolders)
{
  EXPECT_FALSE(SaveGameFiles::HasSaveGame());
  EXPECT_FALSE(SaveGameFiles::HasHighscore());
  EXPECT_FALSE(fs::exists("save"));
  EXPECT_FALSE(fs::exists("high"));

  // Something else in the folder, or a folder under the file's name, is not a save game.
  folder.Write("save/other.bin", "x");
  fs::create_directories("high/score.vlmhs");
  EXPECT_FALSE(SaveGameFiles::HasSaveGame());
  EXPECT_FALSE(SaveGameFiles::HasHighscore());
  fs::remove_all("save");
  fs::remove_all("high");

  // A game without a push yet keeps no highscore.
  SaveGameFiles::WriteProgress(Progress(1, 0, 0));
  EXPECT_TRUE(SaveGameFiles::HasSaveGame());
  EXPECT_FALSE(SaveGameFiles::HasHighscore());
  SaveGameFiles::WriteProgress(Progress(2, 10, 4));
  EXPECT_TRUE(SaveGameFiles::HasHighscore());
  EXPECT_EQ(SaveGameFiles::ReadSaveGame()["MapID"].toString(), "2");
}

TEST_F(SaveGameFilesTest, ASuccessfulWriteReplacesTheFileWhole)
{
  MakeFolders();
  SaveGameFiles::WriteProgress(Progress(9, 500, 200));
  SaveGameFiles::WriteProgress(Progress(2, 10, 4));
  EXPECT_EQ(SaveGameFiles::ReadSaveGame()["MapID"].toString(), "2");
  EXPECT_EQ(SaveGameFiles::ReadHighscore().totalMoves, "10");
  EXPECT_EQ(std::distance(fs::directory_iterator("save"), fs::directory_iterator()), 1);

  // The same bytes the library's own BSON writer produces.
  kelJSON::kelJSONBytes buffer;
  kelJSON::kelJSONStream().WriteBSONFile("reference.bson", SaveGameFiles::SaveGameDocument(Progress(2, 10, 4)), buffer);
  EXPECT_EQ(Contents("save/game.vlms"), Contents("reference.bson"));
}
