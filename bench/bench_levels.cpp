// Speed of the largest imported levels: a walled 256 x 256 room and a 100 x 100 maze with 40
// blocks, each read from its text, converted, loaded and drawn once (the wait between
// choosing a level and seeing it), then walked through drawn the fast way and with the
// plain textured shader in one draw call (the floor). Also the peak resident memory of
// the process after the room was played, and the time to find the cell under the pointer in
// the view. Needs no display.
#include "BenchTable.h"
#include "GeneratedLevels.h"
#include "MapBenchSupport.h"

#include "world/import/LevelConverter.h"
#include "world/import/LevelStyle.h"
#include "world/level/LevelText.h"
#include "world/view/ViewPicker.h"

#include <sys/resource.h>

#include <cstdio>
#include <filesystem>

using namespace Vellmarch;
using namespace Vellmarch::BenchSupport;

namespace
{
  struct LevelTimes
  {
    double import = 0.0;
    double load = 0.0;
    double firstFrame = 0.0;
  };

  std::unique_ptr<Map> Open(World& world, const std::string& text, const LevelStyle& style, LevelTimes& times)
  {
    auto start = Clock::now();
    const LevelTextFile file = LevelText::Parse(text, "bench.txt");
    if (file.levels.size() != 1)
      throw std::runtime_error("the generated level was refused: " + file.messages.at(0));
    // As in the play state, the map's document lives only until the map is built.
    std::unique_ptr<Map> map;
    {
      kelJSON::kelJSONData document;
      if (!kelJSON::kelJSONStream().ParseContent(LevelConverter::Convert(file.levels[0], style), document))
        throw std::runtime_error("the converted level is no JSON");
      times.import = Milliseconds(Clock::now() - start);

      start = Clock::now();
      map = world.LoadDocument(std::move(document));
    }
    times.load = Milliseconds(Clock::now() - start);

    start = Clock::now();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    map->Render(map->GetProgram());
    glFinish();
    times.firstFrame = Milliseconds(Clock::now() - start);
    return map;
  }

  double PeakResidentMiB()
  {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
  }

  // The cell under the pointer, for pointer positions all over the window, with the player's
  // eye looking across the level from its corner: a level ray runs to the far wall.
  void MeasurePicking(Map& map, const std::string& name)
  {
    constexpr int Columns = 32;
    constexpr int Rows = 24;
    // Each position's time is the best of a few batches, so a batch the shared machine
    // interrupted does not count.
    constexpr int Batches = 5;
    constexpr int Repeats = 20;
    Camera camera = *map.GetPlayerCamera();
    camera.SetFieldOfView(60.0f);
    camera.SetViewportAspectRatio(static_cast<float>(Width) / static_cast<float>(Height));
    camera.SetHorizontalAngle(135.0f);
    const glm::mat4 matrix = camera.Matrix();
    const ViewPicker picker = ViewPicker::OfMap(map);
    std::vector<double> times;
    int picked = 0;
    for (int row = 0; row <= Rows; ++row)
      for (int column = 0; column <= Columns; ++column)
      {
        const glm::vec2 pixel(static_cast<float>(column * Width) / Columns, static_cast<float>(row * Height) / Rows);
        const glm::vec2 pointer = ViewPicker::DeviceCoordinates(pixel, glm::vec2(Width, Height));
        double best = 0.0;
        for (int batch = 0; batch < Batches; ++batch)
        {
          const auto start = Clock::now();
          for (int repeat = 0; repeat < Repeats; ++repeat)
            picked += picker.CellAt(matrix, pointer) ? 1 : 0;
          const double time = Milliseconds(Clock::now() - start) / Repeats;
          best = batch == 0 ? time : std::min(best, time);
        }
        times.push_back(best);
      }
    const double slowest = *std::max_element(times.begin(), times.end());
    Bench::Row("levels", name + ": cell under the pointer, median / slowest",
               Bench::Format("%.4f / %.4f ms (%d of %zu on a cell)", Percentile(times, 0.5), slowest,
                             picked / (Batches * Repeats), times.size()),
               "< 0.1 ms", slowest < 0.1);
  }

  void MeasureLevel(World& world, const std::string& name, const std::string& text, const LevelStyle& style,
                    bool peakMemory)
  {
    LevelTimes times;
    auto map = Open(world, text, style, times);
    const double total = times.import + times.load + times.firstFrame;
    Bench::Row("levels", name + ": import, load, first frame",
               Bench::Format("%.0f + %.0f + %.0f ms", times.import, times.load, times.firstFrame));
    for (const auto& [phase, milliseconds] :
         {std::pair{"import", times.import}, std::pair{"load", times.load}, std::pair{"first frame", times.firstFrame}})
      Bench::Row("levels", name + ": " + phase, Bench::Format("%.0f ms", milliseconds), "< 1 s", milliseconds < 1000.0);
    Bench::Row("levels", name + ": choosing to seeing, all three", Bench::Format("%.0f ms", total));
    MeasurePicking(*map, name);

    const Walk fast = WalkThrough(world, std::move(map), Way::Fast, false);
    if (peakMemory)
    {
      const double peak = PeakResidentMiB();
      Bench::Row("levels", name + ": peak resident memory", Bench::Format("%.0f MiB", peak), "< 300 MiB", peak < 300.0);
    }
    const Walk floor = WalkThrough(world, Open(world, text, style, times), Way::Floor, false);
    const double fastMedian = Percentile(fast.frameTimes, 0.5);
    const double floorMedian = Percentile(floor.frameTimes, 0.5);
    Bench::Row("levels", name + ": median frame, fast / floor",
               Bench::Format("%.1f / %.1f ms (%zu frames)", fastMedian, floorMedian, fast.frameTimes.size()));
    Bench::Row("levels", name + ": fast / floor median", Bench::Format("%.2f", fastMedian / floorMedian), "<= 2",
               fastMedian <= 2.0 * floorMedian);
    Bench::Row("levels", name + ": draw calls a frame", Bench::Format("%.1f", fast.drawCalls));
  }
}

int main()
{
  try
  {
    setvbuf(stdout, nullptr, _IONBF, 0);
    std::filesystem::current_path(VELLMARCH_SOURCE_DIR);
    Window window;
    World world;
    const LevelStyle style = LevelStyle::Load(LevelStyle::DefaultPath);
    // The room first, so that the peak memory is the room's.
    MeasureLevel(world, "room 256 x 256", Room(256), style, true);
    MeasureLevel(world, "maze 100 x 100, 40 blocks", Maze(100, 40), style, false);
    return 0;
  }
  catch (const std::exception& error)
  {
    std::printf("bench_levels failed: %s\n", error.what());
    return 1;
  }
}
