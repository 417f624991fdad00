// vellmarch_solver: proves plain-text levels solvable and prints their minimal number of pushes.
#include "world/level/LevelText.h"
#include "world/rules/Board.h"
#include "world/rules/Replay.h"
#include "ResultTable.h"
#include "world/solver/Solver.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

using namespace Vellmarch::Rules;
using Vellmarch::LevelTextFile;
using Vellmarch::TextLevel;
using Vellmarch::Tools::ResultTable;

namespace
{
  // kMalformed is set unconditionally, so it replaces an earlier kUnsolved. kUnsolved is only set
  // over kOk, so it never replaces kMalformed.
  enum ExitCode
  {
    kOk = 0,
    kUnsolved = 1,
    kMalformed = 2,
    kUsage = 3
  };

  constexpr const char* kUsageText =
      "usage: vellmarch_solver [--solution] [--markdown] [--max-states N] LEVEL...\n"
      "       vellmarch_solver --check-solution MOVES LEVEL\n"
      "Finds a solution with the fewest pushes for each plain-text level and prints a table;\n"
      "a file may hold several levels.\n"
      "The moves column counts the steps of the solution found, which need not be the fewest.\n"
      "  --solution        also print each solution: u d l r steps, U D L R pushes\n"
      "  --markdown        print the table as Markdown\n"
      "  --max-states N    give up on a level after keeping N positions (default 20000000)\n"
      "  --check-solution  replay MOVES on the first level of LEVEL and tell whether they complete it\n"
      "Exit status: 0 all solved, 1 a level unsolvable (or given up, or MOVES rejected),\n"
      "2 a level malformed or unreadable, 3 bad command line.\n";

  // When checkMoves is set, the program replays moves on one file instead of solving files.
  struct Options
  {
    bool printSolutions = false;
    bool markdown = false;
    SolveLimits limits;
    std::optional<std::string> checkMoves;
    std::vector<std::string> files;
  };

  std::optional<Options> ParseArguments(int argc, char** argv)
  {
    Options options;
    for (int i = 1; i < argc; ++i)
    {
      const std::string argument = argv[i];
      if (argument == "--solution")
        options.printSolutions = true;
      else if (argument == "--markdown")
        options.markdown = true;
      else if (argument == "--max-states" && i + 1 < argc)
      {
        try
        {
          // A non-numeric or out-of-range value makes the whole command line a usage error instead
          // of keeping the default.
          options.limits.maxStates = std::stoull(argv[++i]);
        }
        catch (const std::exception&)
        {
          return std::nullopt;
        }
      }
      else if (argument == "--check-solution" && i + 1 < argc)
        options.checkMoves = argv[++i];
      else if (argument.starts_with("--"))
        return std::nullopt;
      else
        options.files.push_back(argument);
    }
    // At least one file is needed, and --check-solution takes exactly one.
    if (options.files.empty() || (options.checkMoves && options.files.size() != 1))
      return std::nullopt;
    return options;
  }

  // Prints the reader's messages for the levels it skipped; true when there were any.
  bool ReportSkipped(const LevelTextFile& file)
  {
    for (const std::string& message : file.messages)
      std::cerr << "error: " << message << '\n';
    return !file.messages.empty();
  }

  std::string FormatTime(double milliseconds)
  {
    // Times under 1000 ms print in milliseconds with one decimal, so 12.34 prints as "12.3 ms";
    // 2534.0 prints as "2.53 s".
    char text[32];
    if (milliseconds < 1000.0)
      std::snprintf(text, sizeof text, "%.1f ms", milliseconds);
    else
      std::snprintf(text, sizeof text, "%.2f s", milliseconds / 1000.0);
    return text;
  }

  int CheckSolution(const std::string& file, const std::string& moves)
  {
    const LevelTextFile levels = Vellmarch::LevelText::Load(file);
    // Any reader message makes the file malformed, even if its first level parsed. Only the first
    // level is replayed.
    if (ReportSkipped(levels) || levels.levels.empty())
      return kMalformed;
    const Board board(levels.levels.front());
    const ReplayResult result = Replay(board, moves);
    // A non-empty error means the rules refused a move; the output names the reason instead of a
    // count.
    if (!result.error.empty())
    {
      std::cout << file << ": rejected: " << result.error << '\n';
      return kUnsolved;
    }
    // Every move was accepted, but blocks are left off their goals.
    if (!result.completed)
    {
      std::cout << file << ": not complete after " << result.pushes << " pushes and " << result.moves << " moves\n";
      return kUnsolved;
    }
    std::cout << file << ": complete in " << result.pushes << " pushes and " << result.moves << " moves\n";
    return kOk;
  }

  // The table's name of a level: its file's, with the level's number when the file holds more.
  std::string RowName(const std::string& fileName, const LevelTextFile& levels, const TextLevel& level)
  {
    // Skipped levels count too, so a file with one good and one malformed level still gives its
    // row a "#" and the level's number.
    const bool several = levels.levels.size() + levels.messages.size() > 1;
    return several ? fileName + " #" + std::to_string(level.number) : fileName;
  }

  int SolveAll(const Options& options)
  {
    ResultTable table;
    std::vector<std::string> solutions;
    int exitCode = kOk;
    for (const std::string& file : options.files)
    {
      const std::string fileName = std::filesystem::path(file).filename().string();
      const LevelTextFile levels = Vellmarch::LevelText::Load(file);
      // A malformed row is added for the file, but the levels it did parse are still solved below.
      if (ReportSkipped(levels))
      {
        table.Add({fileName, "-", "-", "-", "malformed", "-", "-", "-"});
        exitCode = kMalformed;
      }
      for (const TextLevel& level : levels.levels)
      {
        const std::string rowName = RowName(fileName, levels, level);
        const Board board(level);
        // The timing covers only Solve, not reading the file or building the board.
        const auto start = std::chrono::steady_clock::now();
        const SolveResult result = Solve(board, options.limits);
        const double milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

        const bool solved = result.outcome == SolveResult::Outcome::Solved;
        const bool unsolvable = result.outcome == SolveResult::Outcome::Unsolvable;
        // The fields follow Header's order: name, title, size, blocks, pushes or verdict, moves,
        // states, time.
        table.Add({rowName, level.title,
                   std::to_string(board.GetLevelWidth()) + "x" + std::to_string(board.GetLevelHeight()),
                   std::to_string(board.GetBlocks().size()),
                   solved       ? std::to_string(result.pushes)
                   : unsolvable ? "unsolvable"
                                : "gave up",
                   solved ? std::to_string(result.moves) : "-", std::to_string(result.statesExplored),
                   FormatTime(milliseconds)});
        if (solved)
        {
          solutions.push_back("solution " + rowName + ": " + result.solution);
          continue;
        }
        std::cerr << file << ": error: "
                  << (unsolvable ? "the level cannot be solved"
                                 : "gave up after " + std::to_string(options.limits.maxStates) + " positions")
                  << '\n';
        if (exitCode == kOk)
          exitCode = kUnsolved;
      }
    }
    // The table is printed only after every file is done, and the solutions come after it in the
    // order the levels were solved.
    table.Print(std::cout, options.markdown);
    if (options.printSolutions)
      for (const std::string& line : solutions)
        std::cout << line << '\n';
    return exitCode;
  }
}

int main(int argc, char** argv)
{
  const std::optional<Options> options = ParseArguments(argc, argv);
  if (!options)
  {
    std::cerr << kUsageText;
    return kUsage;
  }
  // With --check-solution, no table is printed.
  if (options->checkMoves)
    return CheckSolution(options->files.front(), *options->checkMoves);
  return SolveAll(*options);
}
