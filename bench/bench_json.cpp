// Parses the same documents with kelJSONStream, nlohmann::json and RapidJSON and
// prints how long ours takes relative to each of the others.
#include "BenchTable.h"
#include "kelJSON/kelJSONStream.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <rapidjson/document.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{
  // A 256 x 256 map with every cell of the four layers listed, parameters on some.
  std::string MakeMapDocument()
  {
    // The fixed seed makes std::mt19937 yield the same sequence on every run, so each parser reads
    // the same document every time.
    std::mt19937 random(7);
    std::string text =
        R"({"ID": "VLMMAP", "VLMEdVersion": "1.0", "MapVersion": "1.0", "MapDefinition": "base", )"
        R"("Name": "Benchmark", "Author": "Bench", "Width": 256, "Height": 256)";
    // Each layer is appended after the header fields, so the leading comma follows either "Height"
    // or the previous layer's closing bracket.
    for (const char* layer : {"Floor", "Walls", "Objects", "Ceiling"})
    {
      text += ",\n\"" + std::string(layer) + "\": [";
      for (int y = 0; y < 256; ++y)
      {
        for (int x = 0; x < 256; ++x)
        {
          // A comma comes before every cell except (0, 0), the first cell of each layer, so no
          // layer's array ends in a trailing comma.
          if (x || y)
            text += ",";
          text += "\n  {\"X\": " + std::to_string(x) + ", \"Y\": " + std::to_string(y) +
                  ", \"TypeID\": " + std::to_string(random() % 6);
          // Cases 0 and 1 each add parameters to about a quarter of the cells, while values 2 and
          // 3 add none. In case 1 the digits follow "0.", so random() % 1000 = 42 gives 0.42 and 7
          // gives 0.7, both valid JSON numbers.
          switch (random() % 4)
          {
          case 0:
            text += R"(, "Parameters": [{"Type": "Texture", "Name": "Texture", "Value": )" +
                    std::to_string(random() % 32) + "}]";
            break;
          case 1:
            text += R"(, "Parameters": [{"Type": "double", "Name": "Light Source Brightness", "Value": 0.)" +
                    std::to_string(random() % 1000) +
                    R"(}, {"Type": "Color", "Name": "Light Color", "Value": "255,200,120"}])";
            break;
          default:
            break;
          }
          text += "}";
        }
      }
      text += "]";
    }
    // Sector i links to i % 64 + 1 and (i + 7) % 64 + 1, so every link stays within 1..64. For
    // example, sector 64 links to 1 and 8, and sector 1 links to 2 and 9.
    text += ",\n\"Sectors\": [";
    for (int i = 1; i <= 64; ++i)
      text += std::string(i > 1 ? ", " : "") + "{\"ID\": " + std::to_string(i) +
              ", \"StartX\": 0, \"StartY\": 0, " + "\"EndX\": 32, \"EndY\": 32, \"NextIDs\": [" +
              std::to_string(i % 64 + 1) + ", " + std::to_string((i + 7) % 64 + 1) + "]}";
    return text + "]}";
  }

  std::string MakeResourceList()
  {
    // The kinds cycle with i % 5, so only entries 1, 6, 11 and so on are TextureArray entries, and
    // only those get a TextureSize.
    static const char* kinds[] = {"Texture", "TextureArray", "Sound", "Music", "ConfigFile"};
    std::string text = "[";
    for (int i = 0; i < 2000; ++i)
    {
      const std::string kind = kinds[i % 5];
      text += std::string(i ? ",\n" : "\n") + "  {\"Type\": \"" + kind + "\", \"FileName\": \"data/" + kind +
              "/file_" + std::to_string(i) + ".png\", \"InternalName\": \"" + kind + "_" + std::to_string(i) +
              "\"" + (kind == "TextureArray" ? ", \"TextureSize\": 16" : "") + "}";
    }
    return text + "\n]";
  }

  std::string MakeLanguageFile()
  {
    std::string text = "[";
    for (int section = 0; section < 40; ++section)
    {
      text += std::string(section ? ",\n" : "\n") + "  {\"SectionName\": \"Section" +
              std::to_string(section) + "\", \"Items\": [";
      for (int item = 0; item < 100; ++item)
        text += std::string(item ? ", " : "") + "{\"ID\": \"Item" + std::to_string(item) +
                "\", \"Value\": \"^C255,200,0^CEMenu text number " + std::to_string(item) +
                " with \\u00e9 escapes and \\\"quotes\\\" in it\"}";
      text += "]}";
    }
    return text + "\n]";
  }

  const std::string& Document(int index)
  {
    // This function-local static builds all three documents once, on the first call. Each
    // benchmark calls Document before its timed loop, so generating the text is never timed.
    static const std::string documents[] = {MakeMapDocument(), MakeResourceList(), MakeLanguageFile()};
    // Callers pass 0 to 2, the range that DenseRange registers.
    return documents[index];
  }

  const char* DocumentName(int index)
  {
    static const char* names[] = {"Map", "ResourceList", "LanguageFile"};
    return names[index];
  }

  void ParseWithKelJSON(benchmark::State& state)
  {
    const std::string& text = Document(static_cast<int>(state.range(0)));
    // The stream is reused across iterations, but the data is new in each one. So every iteration
    // parses into an empty result and then destroys it.
    kelJSON::kelJSONStream stream;
    for (auto _ : state)
    {
      kelJSON::kelJSONData data;
      // A skipped run is flagged as an error, and RatioReporter::ReportRuns leaves it out of the
      // stored times.
      if (!stream.ParseContent(text, data))
        state.SkipWithError("kelJSON could not parse the document");
      benchmark::DoNotOptimize(data);
    }
    // Google Benchmark divides these bytes by the measured time to get a rate. For example, 100
    // iterations over a 1 MiB document count as 100 MiB.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  }

  void ParseWithNlohmann(benchmark::State& state)
  {
    const std::string& text = Document(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
      // nlohmann::json::parse reports a malformed document by throwing, not through a flag.
      nlohmann::json data = nlohmann::json::parse(text);
      benchmark::DoNotOptimize(data);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  }

  void ParseWithRapidJSON(benchmark::State& state)
  {
    const std::string& text = Document(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
      rapidjson::Document data;
      data.Parse(text.c_str(), text.size());
      if (data.HasParseError())
        state.SkipWithError("RapidJSON could not parse the document");
      benchmark::DoNotOptimize(data);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  }

  // Long enough that the measured runs see a warm heap, not the first touch of its pages.
  constexpr double MinimumSeconds = 3.0;
  // DenseRange(0, 2) registers arguments 0, 1 and 2, one for each document. The runs are named,
  // for example, ParseWithKelJSON/1, which is the key that Time rebuilds.
  BENCHMARK(ParseWithKelJSON)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(MinimumSeconds);
  BENCHMARK(ParseWithNlohmann)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(MinimumSeconds);
  BENCHMARK(ParseWithRapidJSON)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(MinimumSeconds);

  // Keeps the processor time of every run so that the ratios can be printed at the end;
  // processor time stays meaningful when other work shares the machine.
  class RatioReporter : public benchmark::ConsoleReporter
  {
  public:
    // Without colours, so that the table's rows start their lines.
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    // Keys are the function name and the argument, for example "ParseWithRapidJSON/2".
    // GetAdjustedCPUTime is the CPU time per iteration in the run's unit, which here is
    // milliseconds.
    void ReportRuns(const std::vector<Run>& runs) override
    {
      for (const Run& run : runs)
        if (!run.error_occurred)
          mTimes[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedCPUTime();
      // Forwarding to the base class keeps the usual console table.
      ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const
    {
      for (int document = 0; document < 3; ++document)
      {
        // Time gives 0.0 for any run that was filtered out or skipped.
        const double ours = Time("ParseWithKelJSON", document);
        // The size is shown as whole KiB, so a document of 2,500,000 bytes shows as 2441 KiB.
        const std::string name = Bench::Format("%s document (%.0f KiB)", DocumentName(document),
                                               static_cast<double>(Document(document).size()) / 1024.0);
        // Below 1.00 kelJSON is faster.
        Bench::Row("json", "kelJSON time / nlohmann, " + name,
                   Bench::Format("%.2f", ours / Time("ParseWithNlohmann", document)));
        Bench::Row("json", "kelJSON time / RapidJSON, " + name,
                   Bench::Format("%.2f", ours / Time("ParseWithRapidJSON", document)));
      }
    }

  private:
    double Time(const char* benchmark, int document) const
    {
      // This key is built the same way as in ReportRuns, with the document index as the argument
      // text.
      const auto found = mTimes.find(std::string(benchmark).append("/").append(std::to_string(document)));
      return found == mTimes.end() ? 0.0 : found->second;
    }

    std::map<std::string, double> mTimes;
  };
} // namespace

int main(int argc, char** argv)
{
  // Initialize consumes Google Benchmark's own flags, such as --benchmark_filter, from argc and
  // argv.
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The ratios can only be printed once all runs are over, since each row needs one document's
  // times from two parsers.
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
