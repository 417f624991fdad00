// Where a continued game begins, from the save game and the highscore written with it: a game
// finished on the last map of a shorter list goes on with the next map, anything else starts at
// its saved map with its saved totals.
#include "world/records/SaveGameFiles.h"

#include <gtest/gtest.h>

using namespace Vellmarch;

namespace
{
  GameProgress Progress(std::uint32_t mapID, std::uint32_t moves, std::uint32_t pushes, std::uint32_t currentMoves = 0,
                        std::uint32_t currentPushes = 0, bool completed = false, const char* name = "Ida")
  {
    GameProgress progress;
    progress.mapID = mapID;
    progress.playerName = name;
    progress.totalMoves = moves;
    progress.totalPushes = pushes;
    progress.currentMoves = currentMoves;
    progress.currentPushes = currentPushes;
    progress.gameCompleted = completed;
    return progress;
  }

  void ExpectPoint(const ContinuePoint& point, std::uint32_t mapID, std::uint32_t moves, std::uint32_t pushes)
  {
    EXPECT_EQ(point.mapID, mapID);
    EXPECT_EQ(point.totalMoves, moves);
    EXPECT_EQ(point.totalPushes, pushes);
  }
}

TEST(ContinuePointTest, AFinishedGameGoesOnOnlyWhenTheListHasGrown)
{
  // Finished on map 24 with 900 / 300, map 24 itself taking 120 / 40.
  const GameProgress finished = Progress(24, 900, 300, 120, 40, true);
  const auto save = SaveGameFiles::SaveGameDocument(finished);
  const auto highscore = SaveGameFiles::HighscoreDocument(finished);
  ExpectPoint(SaveGameFiles::ContinueFrom(save, highscore, 60), 25, 900, 300);
  ExpectPoint(SaveGameFiles::ContinueFrom(save, highscore, 25), 25, 900, 300);
  // The list ends at the saved map (or before it): the last map is played again.
  ExpectPoint(SaveGameFiles::ContinueFrom(save, highscore, 24), 24, 780, 260);
  ExpectPoint(SaveGameFiles::ContinueFrom(save, highscore, 3), 24, 780, 260);
  // Without its highscore nothing tells that the map was done.
  ExpectPoint(SaveGameFiles::ContinueFrom(save, std::nullopt, 60), 24, 780, 260);
}

TEST(ContinuePointTest, AnyOtherSaveStartsAtItsMap)
{
  const auto save = SaveGameFiles::SaveGameDocument(Progress(24, 780, 260));
  const struct
  {
    const char* what;
    GameProgress highscore;
  } cases[] = {
    {"quit during the map: the same totals", Progress(24, 780, 260)},
    {"another player's game", Progress(24, 900, 300, 120, 40, true, "Bo")},
    {"a game of another map", Progress(12, 900, 300, 120, 40, true)},
    {"fewer moves than saved", Progress(24, 700, 300, 0, 0, true)},
  };
  for (const auto& test : cases)
  {
    SCOPED_TRACE(test.what);
    ExpectPoint(SaveGameFiles::ContinueFrom(save, SaveGameFiles::HighscoreDocument(test.highscore), 60), 24, 780, 260);
  }
  // A highscore whose check sum does not match, or that lacks a key, is no evidence either.
  auto broken = SaveGameFiles::HighscoreDocument(Progress(24, 900, 300, 120, 40, true));
  const auto other = SaveGameFiles::HighscoreDocument(Progress(1, 1, 1));
  broken["Highscore"] = other[std::string("Highscore")];
  ExpectPoint(SaveGameFiles::ContinueFrom(save, broken, 60), 24, 780, 260);
  ExpectPoint(SaveGameFiles::ContinueFrom(save, kelJSON::kelJSONData(kelJSON::kelJSONDataType::Object), 60), 24, 780,
              260);
}
