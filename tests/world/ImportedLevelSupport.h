// Shared by the tests of imported levels: the fixture file of three levels, files read whole,
// and a level handed to the level solver.
#pragma once

#include "world/level/LevelText.h"

#include "world/rules/Board.h"
#include "world/solver/Solver.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace Vellmarch::Test
{
  inline std::filesystem::path LevelPackPath()
  {
    return std::filesystem::path(VELLMARCH_TEST_DATA_DIR) / "world" / "custom_levels" / "pack.txt";
  }

  inline std::string ReadWhole(const std::filesystem::path& path)
  {
    std::ifstream file(path, std::ios::binary);
    if (!file)
      throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  // As the game plays an imported level: a block drawn on a goal is already placed.
  inline Rules::Board SettledBoard(const TextLevel& level)
  {
    Rules::Board board(level);
    for (const int block : board.GetBlocks())
      if (board.IsGoal(block))
        board.SettleBlock(block);
    return board;
  }

  inline Rules::SolveResult SolveLevel(const TextLevel& level)
  {
    return Rules::Solve(SettledBoard(level));
  }
}
