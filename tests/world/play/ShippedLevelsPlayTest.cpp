// Every shipped map of every chapter is played to completion the way a player would: the
// solver's solution for the map's level, one letter at a time, as turns and steps forward.
#include "world/GameWorld.h"
#include "resources/ConfigHandle.h"
#include "world/map/MapManager.h"
#include "world/play/DeadBlockCheck.h"
#include "world/play/DeadBlockTables.h"
#include "world/play/MapBlocks.h"
#include "world/play/SolverBoard.h"
#include "world/records/ParTable.h"

#include "world/rules/Board.h"
#include "world/rules/Direction.h"
#include "world/level/LevelText.h"
#include "world/rules/Replay.h"
#include "world/solver/Solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

using namespace Vellmarch;
using namespace Vellmarch::Test;
using Utils::PlayerActionType;

namespace
{
  constexpr std::uint32_t ShippedMaps = 60;
  // The first map of chapters 1, 2 and 3.
  constexpr std::uint32_t ChapterStarts[] = {1, 25, 43};

  // Chapter 1's levels lie in tools/levels, chapter N's in tools/levels/chapterN.
  std::string LevelFileOf(const MapEntry& entry)
  {
    // Chapter 1 uses the bare folder and any later chapter its own subfolder; the stem drops the
    // map file's folders and extension, so a chapter 2 entry named "a.b" maps to
    // tools/levels/chapter2/a.txt.
    const std::string folder =
      entry.chapter == 1 ? "tools/levels/" : "tools/levels/chapter" + std::to_string(entry.chapter) + "/";
    return folder + std::filesystem::path(entry.fileName).stem().string() + ".txt";
  }

  // The map's x and z coordinates, truncated to whole cells, give the column and row as the solver
  // board numbers them.
  glm::ivec2 CellOf(const Player& player)
  {
    return {static_cast<int>(player.GetPosition().x), static_cast<int>(player.GetPosition().z)};
  }

  TEST(ShippedLevelsTest, TheMapListNamesEveryShippedMap)
  {
    GameWorld world;
    ConfigHandle list;
    list.Load("data/base/maplist.json");
    MapManager manager;
    EXPECT_EQ(manager.Init(&list), ShippedMaps);
    EXPECT_EQ(manager.GetHigestMapID(), ShippedMaps);
    // The chapters follow each other: each map in the chapter of the last start before it.
    for (std::uint32_t id = 1; id <= ShippedMaps; ++id)
    {
      // Counts the chapter starts at or below the id, so map 30 passes 1 and 25 and lands in
      // chapter 2, while map 43 is the first of chapter 3.
      const auto chapter = static_cast<std::uint32_t>(
        std::count_if(std::begin(ChapterStarts), std::end(ChapterStarts), [id](std::uint32_t start) { return start <= id; }));
      EXPECT_EQ(manager.GetMapEntry(id)->chapter, chapter) << id;
      // Only maps 25 and 43 enter a new chapter; map 1 starts the game and is excluded even though
      // it is listed as a start.
      EXPECT_EQ(manager.EntersNewChapter(id), id != 1 && std::count(std::begin(ChapterStarts), std::end(ChapterStarts), id) == 1)
        << id;
    }

    // Every shipped map has its par, and nothing else has one.
    ParTable pars;
    pars.Load();
    EXPECT_EQ(pars.Size(), ShippedMaps);
    for (std::uint32_t id = 1; id <= ShippedMaps; ++id)
      EXPECT_TRUE(pars.Find(manager.GetMapEntry(id)->fileName)) << id;
  }

  class ShippedLevelPlayTest : public ::testing::TestWithParam<std::uint32_t>
  {
  protected:
    // Turns the player to the facing with quarter turns, each pressed when the last one ended.
    void TurnTo(Map& map, int facing)
    {
      // Quarter turns needed from the present camera direction, kept in 0..3; from 3 to 1 gives (1
      // - 3 + 4) % 4 = 2 left turns, and 3 is taken as one right turn instead.
      const int turns = (facing - map.GetPlayer()->GetCameraDir() + 4) % 4;
      for (int turn = 0; turn < (turns == 3 ? 1 : turns); ++turn)
      {
        world.Press(turns == 3 ? PlayerActionType::TurnRight : PlayerActionType::TurnLeft);
        // Update then UpdateUntilIdle lets the turn finish before the next press, as the helper's
        // comment requires.
        world.Update(map);
        world.UpdateUntilIdle(map);
      }
      ASSERT_EQ(map.GetPlayer()->GetCameraDir(), facing);
    }

    GameWorld world;
  };

  // Along the way no push of the solution, each leaving a position that can still be solved,
  // draws the dead-block warning.
  TEST_P(ShippedLevelPlayTest, TheSolversMovesCompleteTheMap)
  {
    ConfigHandle list;
    list.Load("data/base/maplist.json");
    MapManager manager;
    manager.Init(&list);
    const MapEntry* entry = manager.GetMapEntry(GetParam());
    ASSERT_NE(entry, nullptr);
    const std::string levelFile = LevelFileOf(*entry);
    SCOPED_TRACE(levelFile);

    const TextLevel level = LevelText::LoadSingle(levelFile);
    const Rules::Board board(level);
    const Rules::SolveResult solved = Rules::Solve(board);
    ASSERT_EQ(solved.outcome, Rules::SolveResult::Outcome::Solved);
    // Replaying on the rules board checks the solution and its counts before the game plays it, so
    // a failure below points at the game and not the solver.
    const Rules::ReplayResult replay = Rules::Replay(board, solved.solution);
    ASSERT_TRUE(replay.completed) << replay.error;
    ASSERT_EQ(replay.moves, solved.moves);
    ASSERT_EQ(replay.pushes, solved.pushes);
    ParTable pars;
    pars.Load();
    EXPECT_EQ(pars.Find(entry->fileName), static_cast<std::uint32_t>(solved.pushes))
      << "the par in data/base/par.json must be the solver's fewest pushes";

    // The map is loaded from the game's own files, not the level text, so the start checks below
    // tie the two sources together.
    auto map = std::make_unique<Map>(&world.Context(), TicksPerSecond);
    ASSERT_TRUE(map->LoadFromFile(entry->id, entry->filePath + entry->fileName, entry->sourceFilePath,
                                  &world.Resources(), world.Actions(), 0));
    const Player& player = *map->GetPlayer();
    const int start = board.GetPlayerStart();
    glm::ivec2 cell(board.ColumnOf(start), board.RowOf(start));
    ASSERT_EQ(CellOf(player), cell);
    ASSERT_EQ(player.GetCameraDir(), Rules::CameraOf(level.facing));
    // The dead-block tables are built once from the map's solver board at the start position and
    // reused after each push.
    const DeadBlockCheck deadBlocks(std::make_shared<const DeadBlockTables>(SolverBoardOf(*map)));
    const MapBlocks blocks(*map);

    std::uint32_t pushes = 0;
    for (const char letter : solved.solution)
    {
      const std::optional<Rules::Direction> direction = Rules::DirectionOfLetter(letter);
      // Letters with no direction carry no step and are skipped without a turn or press.
      if (!direction)
        continue;
      ASSERT_FALSE(map->MapCompleted()) << "before the letter " << letter;
      TurnTo(*map, Rules::CameraOf(*direction));
      world.Press(PlayerActionType::MoveForward);
      world.Update(*map);
      world.UpdateUntilIdle(*map);
      const int facing = Rules::CameraOf(*direction);
      // Facing 0 moves down a row, 1 right a column, 2 up a row and 3 left a column, so the
      // expected cell follows the solver's letters.
      const glm::ivec2 step(facing == 1 ? 1 : facing == 3 ? -1 : 0, facing == 0 ? 1 : facing == 2 ? -1 : 0);
      cell += step;
      // Upper-case letters are pushes, so the player's push count must rise exactly on them.
      pushes += std::isupper(static_cast<unsigned char>(letter)) ? 1 : 0;
      ASSERT_EQ(CellOf(player), cell) << "after the letter " << letter;
      ASSERT_EQ(player.GetPushes(), pushes);
      if (std::isupper(static_cast<unsigned char>(letter)))
      {
        // After a push the player stands at cell and the pushed block one step further at cell +
        // step; a solvable position must report no dead blocks.
        EXPECT_EQ(deadBlocks.DeadBlocks(blocks.Read(*map), cell + step).size(), 0u) << "a warning after the push " << pushes;
      }
    }
    EXPECT_TRUE(map->MapCompleted());
    // Moves and pushes totals must equal the solver's, confirming each letter was exactly one game
    // step.
    EXPECT_EQ(player.GetMoves(), static_cast<std::uint32_t>(solved.moves));
    EXPECT_EQ(player.GetPushes(), static_cast<std::uint32_t>(solved.pushes));
  }

  std::string MapName(const ::testing::TestParamInfo<std::uint32_t>& map)
  {
    return "Map" + std::to_string(map.param);
  }

  INSTANTIATE_TEST_SUITE_P(EveryMap, ShippedLevelPlayTest, ::testing::Range(1u, ShippedMaps + 1), MapName);
}
