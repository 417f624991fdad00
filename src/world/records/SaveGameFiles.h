// The save game and the highscore: two small BSON documents kept between runs in the
// folders "save" and "high" of the player's folder (FileLocations::PlayerPath).
#pragma once

#include "kelJSON/kelJSONData.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Vellmarch
{
  // What the play state knows when it ends.
  struct GameProgress
  {
    // The map being played.
    unsigned mapID = 0;
    // As the play state keeps it: ASCII with \u escapes.
    std::string playerName;
    // Of every completed map, the current one included once it is completed.
    unsigned totalMoves = 0;
    unsigned totalPushes = 0;
    // Of the map being played.
    unsigned currentMoves = 0;
    unsigned currentPushes = 0;
    // The last map of the list was completed.
    bool gameCompleted = false;
  };

  // The highscore as the main menu shows it.
  struct HighscoreTexts
  {
    std::string playerName;
    std::string mapID;
    std::string totalMoves;
    std::string totalPushes;
  };

  // Where a continued game begins: a map and the totals of the maps before it.
  struct ContinuePoint
  {
    std::uint32_t mapID = 0;
    std::uint32_t totalMoves = 0;
    std::uint32_t totalPushes = 0;
  };

  namespace SaveGameFiles
  {
    std::string SaveGamePath();
    std::string HighscorePath();

    // Whether the file is there as a regular file; it is not read, and nothing is created.
    bool HasSaveGame();
    bool HasHighscore();

    kelJSON::kelJSONData SaveGameDocument(const GameProgress& progress);
    kelJSON::kelJSONData HighscoreDocument(const GameProgress& progress);

    // Keeps where the game stands: the save game always, the highscore once a map with moves
    // and pushes was completed. The play state writes it when a map is completed and again
    // when it ends. A failure is told on the error output and the game goes on; the previous
    // files stay as they were.
    void WriteProgress(const GameProgress& progress);

    // Writes the document as BSON next to the path, flushes it to the disk and renames it
    // over the path, so a failed write never leaves a damaged file. The path's folder is
    // made when it is missing. False on failure.
    bool WriteDocument(const std::string& path, const kelJSON::kelJSONData& document);

    // Throw "Save game data could not be deserialized!" when the file is missing or not BSON.
    kelJSON::kelJSONData ReadSaveGame();
    // The highscore document as it is, or none when it is missing, damaged or its sum is wrong.
    std::optional<kelJSON::kelJSONData> ReadHighscoreDocument();

    // Where the save game continues. A game that ended on its last map saves that map with
    // the totals from before it, and its highscore, written with it, counts the map as done:
    // when the map list has grown since, such a save goes on with the next map and the
    // highscore's totals. Any other save starts at its own map with its own totals. Throws
    // the lookup and number errors of a save that lacks "MapID", "TotalMoves" or "TotalPushes".
    ContinuePoint ContinueFrom(const kelJSON::kelJSONData& save, const std::optional<kelJSON::kelJSONData>& highscore,
                               std::uint32_t numberOfMaps);
    // Throws "Highscore data could not be deserialized!", or "Highscore value in highscore
    // data is corrupted!" when the check sum does not match.
    HighscoreTexts ReadHighscore();
  }
}
