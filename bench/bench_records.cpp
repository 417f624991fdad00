// Loading the solution book of a player who has solved 10,000 levels: each level's two
// solutions of a few hundred moves, half of them with a second solution of its own.
#include "BenchTable.h"
#include "world/records/RecordFile.h"
#include "world/records/SolutionBook.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

namespace
{
  using namespace Vellmarch;

  // The book must keep all 10,000 levels, and its load must take under 50 ms of processor time to
  // pass.
  constexpr int Levels = 10000;
  constexpr double GoalMilliseconds = 50.0;

  // 2^32 is a multiple of 8, so random() % 8 picks each of the eight letters equally often.
  std::string RandomLetters(std::mt19937& random, int moves)
  {
    static const char letters[] = "udlrUDLR";
    std::string solution;
    for (int move = 0; move < moves; ++move)
      solution += letters[random() % 8];
    return solution;
  }

  // Written as one document: recorded one by one, the book would write the file each time.
  const std::string& BookPath()
  {
    // The static lambda writes the file once, on the first call; main's size check and removal
    // reuse the same path.
    static const std::string path = [] {
      const std::string file =
        (std::filesystem::temp_directory_path() / "vellmarch_bench_solutions.bson").string();
      auto keys = RecordFile::NewList();
      auto byMoves = RecordFile::NewList();
      auto byPushes = RecordFile::NewList();
      // A fixed seed writes the same book on every run.
      std::mt19937 random(11);
      for (int level = 0; level < Levels; ++level)
      {
        char key[32];
        // 2654435761 is odd, so multiplying by it modulo 2^32 gives 10,000 distinct keys in 16
        // zero-padded hex digits; level 0 gives "level:0000000000000000".
        std::snprintf(key, sizeof key, "level:%016x", static_cast<unsigned>(level) * 2654435761u);
        RecordFile::Add(*keys, RecordFile::Text(key));
        // The first solution has 200 to 599 letters. Even levels get a 600-letter second solution
        // and odd levels an empty one, which gives the half with a second solution.
        RecordFile::Add(*byMoves, RecordFile::Text(RandomLetters(random, 200 + static_cast<int>(random() % 400))));
        RecordFile::Add(*byPushes, RecordFile::Text(level % 2 == 0 ? RandomLetters(random, 600) : std::string()));
      }
      kelJSON::kelJSONData document(kelJSON::kelJSONDataType::Object);
      document.insert("Keys", keys);
      document.insert("FewestMoves", byMoves);
      document.insert("FewestPushes", byPushes);
      if (!RecordFile::Write(file, document))
        throw std::runtime_error("cannot write " + file);
      return file;
    }();
    return path;
  }

  // Each iteration builds and loads a fresh book. A size other than 10,000 marks the benchmark as
  // failed, and DoNotOptimize keeps the loaded book from being optimised away.
  void LoadTheBook(benchmark::State& state)
  {
    const std::string& path = BookPath();
    for (auto _ : state)
    {
      Vellmarch::SolutionBook book(path);
      book.Load();
      if (book.Size() != static_cast<std::size_t>(Levels))
        state.SkipWithError("the book lost levels");
      benchmark::DoNotOptimize(book);
    }
    // Iterations times file size lets the library report a throughput.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
  }

  BENCHMARK(LoadTheBook)->Unit(benchmark::kMillisecond)->MinTime(2.0);

  // Processor time, which stays meaningful when other work shares the machine.
  class RowReporter : public benchmark::ConsoleReporter
  {
  public:
    RowReporter() : ConsoleReporter(OO_Tabular) {}

    // Keeps the adjusted processor time of the last run without an error, in milliseconds because
    // of Unit. The console output stays unchanged.
    void ReportRuns(const std::vector<Run>& runs) override
    {
      for (const Run& run : runs)
        if (!run.error_occurred)
          mMilliseconds = run.GetAdjustedCPUTime();
      ConsoleReporter::ReportRuns(runs);
    }

    // Stays 0 when no run succeeds, and main counts 0 as a failure.
    double mMilliseconds = 0.0;
  };
}

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  RowReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double size = static_cast<double>(std::filesystem::file_size(BookPath())) / (1024.0 * 1024.0);
  Bench::Row("records", Bench::Format("load the solutions of %d levels (%.1f MiB)", Levels, size),
             Bench::Format("%.1f ms", reporter.mMilliseconds), Bench::Format("< %g ms", GoalMilliseconds),
             reporter.mMilliseconds > 0.0 && reporter.mMilliseconds < GoalMilliseconds);
  std::filesystem::remove(BookPath());
  benchmark::Shutdown();
  return 0;
}
