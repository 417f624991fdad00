// vellmarch_levelgen: generates levels from seeds and measures the difficulty of levels.
#include "Difficulty.h"
#include "Generator.h"

#include "world/level/LevelText.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace Vellmarch;
using namespace Vellmarch::LevelGen;

namespace
{
  // Exit statuses shared by main and every command. kUsage comes only from a failed
  // ParseArguments. kMalformed comes from an unreadable table or level file. kFailed covers a seed
  // with no level, a level not solved in time, or a row unlike the table's.
  enum ExitCode
  {
    kOk = 0,
    kFailed = 1,
    kMalformed = 2,
    kUsage = 3
  };

  // Printed to stderr whenever ParseArguments returns nothing, which includes an unknown command
  // name.
  constexpr const char* kUsageText =
      "usage: vellmarch_levelgen generate --seed N [ROOM OPTIONS]\n"
      "       vellmarch_levelgen survey --seeds A-B [--keep DIR] [ROOM OPTIONS]\n"
      "       vellmarch_levelgen table [--seconds S] LEVEL...\n"
      "       vellmarch_levelgen check TABLE LEVEL...\n"
      "generate  prints the level of seed N\n"
      "survey    generates seeds A to B, proves each with the solver and prints a row each;\n"
      "          --keep writes each level to DIR/seed_N.txt\n"
      "table     solves each level and prints its difficulty row (tab-separated)\n"
      "check     solves each level and tells whether its row equals the one in TABLE\n"
      "room options: --pieces CxR (pieces of 3 x 3 cells, default 4x3), --blocks K (4),\n"
      "  --floor MIN-MAX (floor cells, 20-60), --solid P (percent of solid pieces, 0), --tries T (rooms tried, 4), --positions P\n"
      "  (backward search limit, 1000000), --walk STEPS (random walks of pulls of STEPS each instead of\n"
      "  the search, 0), --walks W (walks per room, 4), --name TEXT, --seconds S (solver limit, 60)\n"
      "Exit status: 0 done, 1 a level not generated, unsolved or unlike its row,\n"
      "2 a level malformed or unreadable, 3 bad command line.\n";

  // firstSeed and lastSeed are equal after --seed and span a range after --seeds. seedGiven lets
  // ParseArguments require seeds for generate and survey and refuse them for table and check.
  // files collects every argument that does not start with "--".
  struct Options
  {
    std::string command;
    GeneratorSettings settings;
    uint64_t firstSeed = 0;
    uint64_t lastSeed = 0;
    bool seedGiven = false;
    double seconds = 60;
    std::optional<std::filesystem::path> keep;
    std::vector<std::string> files;
  };

  // Splits at the first separator and reads both sides as unsigned numbers, so "10-20" with '-'
  // gives 10 and 20. With no separator it returns false and leaves first and second untouched. A
  // side that is not a number makes std::stoull throw, and ParseArguments catches that.
  bool ReadPair(const std::string& text, char separator, uint64_t& first, uint64_t& second)
  {
    const size_t at = text.find(separator);
    if (at == std::string::npos)
      return false;
    first = std::stoull(text.substr(0, at));
    second = std::stoull(text.substr(at + 1));
    return true;
  }

  // argv[1] is the command, and the options after it may come in any order; a repeated option
  // overwrites the earlier one. Any bad number, unknown option, out-of-range room or combination
  // that does not fit the command yields nothing, which main turns into a usage error.
  std::optional<Options> ParseArguments(int argc, char** argv)
  {
    if (argc < 2)
      return std::nullopt;
    Options options;
    options.command = argv[1];
    try
    {
      for (int i = 2; i < argc; ++i)
      {
        const std::string argument = argv[i];
        // An option given as the last argument fails hasValue, so it falls through to the
        // starts_with("--") branch and the whole command line is refused.
        const bool hasValue = i + 1 < argc;
        uint64_t first = 0;
        uint64_t second = 0;
        if (argument == "--seed" && hasValue)
        {
          options.firstSeed = options.lastSeed = std::stoull(argv[++i]);
          options.seedGiven = true;
        }
        else if (argument == "--seeds" && hasValue && ReadPair(argv[++i], '-', first, second))
        {
          options.firstSeed = first;
          options.lastSeed = second;
          options.seedGiven = true;
        }
        else if (argument == "--pieces" && hasValue && ReadPair(argv[++i], 'x', first, second))
        {
          options.settings.room.pieceColumns = static_cast<int>(first);
          options.settings.room.pieceRows = static_cast<int>(second);
        }
        else if (argument == "--floor" && hasValue && ReadPair(argv[++i], '-', first, second))
        {
          options.settings.room.minFloor = static_cast<int>(first);
          options.settings.room.maxFloor = static_cast<int>(second);
        }
        else if (argument == "--solid" && hasValue)
          options.settings.room.solidPercent = std::stoi(argv[++i]);
        else if (argument == "--blocks" && hasValue)
          options.settings.blocks = std::stoi(argv[++i]);
        else if (argument == "--tries" && hasValue)
          options.settings.tries = std::stoi(argv[++i]);
        else if (argument == "--positions" && hasValue)
          options.settings.maxPositions = std::stoull(argv[++i]);
        else if (argument == "--walk" && hasValue)
          options.settings.walk.steps = std::stoi(argv[++i]);
        else if (argument == "--walks" && hasValue)
          options.settings.walk.walks = std::stoi(argv[++i]);
        else if (argument == "--name" && hasValue)
          options.settings.name = argv[++i];
        else if (argument == "--seconds" && hasValue)
          options.seconds = std::stod(argv[++i]);
        else if (argument == "--keep" && hasValue)
          options.keep = argv[++i];
        else if (argument.starts_with("--"))
          return std::nullopt;
        else
          options.files.push_back(argument);
      }
    }
    catch (const std::exception&)
    {
      // Text that is not a number, or a number out of range for std::stoull, std::stoi or
      // std::stod, becomes a usage error here.
      return std::nullopt;
    }
    const RoomShape& room = options.settings.room;
    // Each piece is 3 cells, plus one wall cell on each side. The default 4 pieces across
    // therefore make 4*3+2 = 14 cells, which must fit within TextLevel::MaxSide. walk.steps may be
    // 0, which selects the search instead of walks.
    if (room.pieceColumns < 1 || room.pieceRows < 1 || room.pieceColumns * 3 + 2 > TextLevel::MaxSide ||
        room.pieceRows * 3 + 2 > TextLevel::MaxSide || options.settings.blocks < 1 || options.settings.tries < 1 ||
        options.settings.walk.steps < 0 || options.settings.walk.walks < 1)
      return std::nullopt;
    const bool generating = options.command == "generate" || options.command == "survey";
    // generate and survey need --seed or --seeds and take no files. table needs at least one level
    // file, and check needs a table plus at least one level. Any other command word is refused, so
    // main's final branch can only be check.
    if (generating != options.seedGiven || (generating && !options.files.empty()) ||
        (options.command == "table" && options.files.empty()) ||
        (options.command == "check" && options.files.size() < 2) ||
        (!generating && options.command != "table" && options.command != "check"))
      return std::nullopt;
    return options;
  }

  // The columns are in TableRow's order. CheckTable compares whole rows, so a table written before
  // either of these changes will no longer match.
  const std::string kTableHeader =
      "level\tname\tsize\tblocks\tpar\tmoves\tbox_lines\tbox_changes\tsessions\tpositions\tscore";

  // Writes one tab-separated row whose first field is the bare file name, without folders;
  // CheckTable uses that field as its key.
  std::string TableRow(const std::string& fileName, const TextLevel& level, const Rules::Board& board,
                       const Difficulty& difficulty)
  {
    const SolutionShape& shape = difficulty.shape;
    std::ostringstream row;
    row << fileName << '\t' << level.title << '\t' << board.GetLevelWidth() << 'x' << board.GetLevelHeight() << '\t'
        << board.GetBlocks().size() << '\t' << shape.pushes << '\t' << shape.moves << '\t' << shape.boxLines << '\t'
        << shape.boxChanges << '\t' << shape.sessions << '\t' << difficulty.positionsSearched << '\t'
        << difficulty.Score();
    return row.str();
  }

  // The row of each level file, or the exit code of the first failure.
  int MeasureFiles(const std::vector<std::string>& files, double seconds, std::vector<std::string>& rows)
  {
    // Stops at the first file that fails, so callers get a status other than kOk and print no
    // table at all.
    for (const std::string& file : files)
    {
      const LevelTextFile levels = LevelText::Load(file);
      for (const std::string& message : levels.messages)
        std::cerr << "error: " << message << '\n';
      // A file counts as malformed if the reader reported anything, even when a level was parsed,
      // or if it holds anything but exactly one level.
      if (!levels.messages.empty() || levels.levels.size() != 1)
        return kMalformed;
      const Rules::Board board(levels.levels.front());
      // Nothing back means the solver did not finish within the time limit in seconds.
      const std::optional<Difficulty> difficulty = MeasureLevel(board, seconds);
      if (!difficulty)
      {
        std::cerr << file << ": error: not solved within " << seconds << " s\n";
        return kFailed;
      }
      // Progress goes to stderr so that stdout carries only the table and can be redirected to a
      // file.
      std::cerr << file << ": par " << difficulty->shape.pushes << " in " << difficulty->seconds << " s\n";
      rows.push_back(TableRow(std::filesystem::path(file).filename().string(), levels.levels.front(), board,
                              *difficulty));
    }
    return kOk;
  }

  // The header and rows are printed only after every file has been measured, so on failure stdout
  // stays empty.
  int PrintTable(const Options& options)
  {
    std::vector<std::string> rows;
    const int status = MeasureFiles(options.files, options.seconds, rows);
    if (status != kOk)
      return status;
    std::cout << kTableHeader << '\n';
    for (const std::string& row : rows)
      std::cout << row << '\n';
    return kOk;
  }

  int CheckTable(const Options& options)
  {
    // The first file is the expected table; all the others are levels to measure against it.
    std::ifstream table(options.files.front());
    if (!table)
    {
      std::cerr << options.files.front() << ": the file cannot be read\n";
      return kMalformed;
    }
    std::map<std::string, std::string> expected;
    // Each line is keyed by its text before the first tab, so the header line is stored under
    // "level". A line with no tab is keyed by the whole line, and a later line with the same key
    // replaces an earlier one.
    for (std::string line; std::getline(table, line);)
      expected[line.substr(0, line.find('\t'))] = line;
    std::vector<std::string> rows;
    const int status =
        MeasureFiles({options.files.begin() + 1, options.files.end()}, options.seconds, rows);
    if (status != kOk)
      return status;
    int exitCode = kOk;
    for (const std::string& row : rows)
    {
      const std::string name = row.substr(0, row.find('\t'));
      // operator[] inserts an empty string for a level the table lacks, so that level mismatches
      // and is reported with an empty "the table says" line. Every row is checked; a mismatch does
      // not stop the loop.
      if (expected[name] != row)
      {
        std::cerr << name << ": the table says\n  " << expected[name] << "\nthe solver finds\n  " << row << '\n';
        exitCode = kFailed;
      }
    }
    return exitCode;
  }

  int Generate(const Options& options)
  {
    // This calls the LevelGen Generate taking a seed and settings, not this function; the argument
    // types differ. Only firstSeed is used, so generate with --seeds A-B makes seed A alone.
    const std::optional<GeneratedLevel> level = Generate(options.firstSeed, options.settings);
    if (!level)
    {
      std::cerr << "seed " << options.firstSeed << ": no room let its blocks leave the goals\n";
      return kFailed;
    }
    // The level text goes to stdout and the counts to stderr, so the output can be redirected
    // straight into a level file.
    std::cout << level->text;
    std::cerr << "seed " << options.firstSeed << ": " << level->start.pushes << " pushes, "
              << level->positions << " positions searched back\n";
    return kOk;
  }

  // A seed that gives no level is skipped without a row, and a level the solver gives up on gets a
  // "gave up" row. The survey returns kOk in both cases.
  int Survey(const Options& options)
  {
    std::cout << "seed\tsearch_pushes\tpar\tmoves\tbox_lines\tbox_changes\tsessions\tpositions\tseconds\tscore\n";
    for (uint64_t seed = options.firstSeed; seed <= options.lastSeed; ++seed)
    {
      const std::optional<GeneratedLevel> level = Generate(seed, options.settings);
      if (!level)
        continue;
      // The generated text is parsed back as any level file would be, so the solver measures
      // exactly what --keep writes. at(0) throws if the text yields no level.
      const TextLevel text = LevelText::Parse(level->text, "generated").levels.at(0);
      const std::optional<Difficulty> difficulty = MeasureLevel(Rules::Board(text), options.seconds);
      // search_pushes is the generator's own count from its backward search; par is what the
      // solver finds for the same level.
      std::cout << seed << '\t' << level->start.pushes << '\t';
      if (difficulty)
      {
        const SolutionShape& shape = difficulty->shape;
        std::printf("%d\t%d\t%d\t%d\t%d\t%llu\t%.2f\t%d\n", shape.pushes, shape.moves, shape.boxLines,
                    shape.boxChanges, shape.sessions, static_cast<unsigned long long>(difficulty->positionsSearched),
                    difficulty->seconds, difficulty->Score());
      }
      else
        std::cout << "gave up\n";
      // Flushing after each row makes it appear as soon as its seed is done, which helps when a
      // long survey is piped elsewhere.
      std::cout.flush();
      // DIR is not created here. Each level is written whether or not it was solved; for example,
      // seed 12 goes to DIR/seed_12.txt.
      if (options.keep)
        std::ofstream(*options.keep / ("seed_" + std::to_string(seed) + ".txt")) << level->text;
    }
    return kOk;
  }
}

int main(int argc, char** argv)
{
  // Dispatches by command. ParseArguments has already refused every other word, so the last return
  // handles check.
  const std::optional<Options> options = ParseArguments(argc, argv);
  if (!options)
  {
    std::cerr << kUsageText;
    return kUsage;
  }
  if (options->command == "generate")
    return Generate(*options);
  if (options->command == "survey")
    return Survey(*options);
  if (options->command == "table")
    return PrintTable(*options);
  return CheckTable(*options);
}
