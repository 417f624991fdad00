// Speed of the map: loading the largest shipped map and a generated 64 x 64 map with 64
// lights, and the frames of a walk through the largest shipped map (update, draw, finish)
// drawn the plain way, the fast way, and with a plain textured shader in one draw call (the
// floor no map drawing can go below). Also compares the pictures of the plain and the fast
// way, and walks each chapter's largest map the fast way against the floor. Needs no
// display: SDL's offscreen driver with Mesa's software renderer.
#include "BenchTable.h"
#include "MapBenchSupport.h"

#include "core/StateContext.h"
#include "framework/Framework.h"
#include "framework/PlayerAction.h"
#include "kelJSON/kelJSONStream.h"
#include "render/Mesh.h"
#include "render/Program.h"
#include "resources/ResourceList.h"
#include "resources/ResourceManager.h"
#include "world/map/Map.h"
#include "world/play/Player.h"
#include "world/view/PlainMapRenderer.h"

#include <SDL3/SDL.h>
#include <glad/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Vellmarch;

namespace
{
  using namespace Vellmarch::BenchSupport;

  // The shipped map with the most cells.
  std::string LargestShippedMap()
  {
    // Because cells starts at -1, the first map that parses wins even if it has zero cells.
    std::string largest;
    long long cells = -1;
    for (const auto& entry : std::filesystem::directory_iterator("data/maps"))
    {
      // Files that are not .json, and files that fail to parse, are passed over.
      if (entry.path().extension() != ".json")
        continue;
      kelJSON::kelJSONStream stream;
      kelJSON::kelJSONData document;
      if (!stream.ParseFile(entry.path().string(), document, kelJSON::kelJSONType::JSON))
        continue;
      // std::stoll throws when Width or Height is not a number, and the exception reaches main's
      // catch.
      const long long size = std::stoll(document["Width"].toString()) * std::stoll(document["Height"].toString());
      // On equal cell counts the lexicographically smaller path wins, so the choice does not
      // depend on the unspecified order of directory_iterator.
      if (size > cells || (size == cells && entry.path().string() < largest))
      {
        cells = size;
        largest = entry.path().string();
      }
    }
    // The result is empty when no map in the directory could be parsed.
    return largest;
  }

  // Every map of the map list, in play order.
  std::vector<std::string> ShippedMaps()
  {
    kelJSON::kelJSONData list;
    if (!kelJSON::kelJSONStream().ParseFile("data/base/maplist.json", list, kelJSON::kelJSONType::JSON))
      throw std::runtime_error("could not read the map list");
    std::vector<std::string> paths;
    for (std::size_t index = 0; index < list.arraySize(); ++index)
      paths.push_back(list[index]["FilePath"].toString() + list[index]["FileName"].toString());
    return paths;
  }

  // The map with the most cells of each chapter, in chapter order; the earlier one in play
  // order when two are as large.
  std::vector<std::pair<int, std::string>> LargestMapOfEachChapter()
  {
    kelJSON::kelJSONData list;
    if (!kelJSON::kelJSONStream().ParseFile("data/base/maplist.json", list, kelJSON::kelJSONType::JSON))
      throw std::runtime_error("could not read the map list");
    // std::map orders the chapters, so the result comes out in ascending chapter order.
    std::map<int, std::pair<long long, std::string>> largest;
    for (std::size_t index = 0; index < list.arraySize(); ++index)
    {
      const std::string path = list[index]["FilePath"].toString() + list[index]["FileName"].toString();
      kelJSON::kelJSONData document;
      if (!kelJSON::kelJSONStream().ParseFile(path, document, kelJSON::kelJSONType::JSON))
        throw std::runtime_error("could not read " + path);
      const long long cells = std::stoll(document["Width"].toString()) * std::stoll(document["Height"].toString());
      // try_emplace records the first map of a chapter, and a later map replaces it only when
      // strictly larger. For example, a 32 x 32 map followed by a 16 x 64 map (both 1024 cells)
      // keeps the first.
      auto [known, added] = largest.try_emplace(std::stoi(list[index]["Chapter"].toString()), cells, path);
      if (!added && cells > known->second.first)
        known->second = {cells, path};
    }
    std::vector<std::pair<int, std::string>> maps;
    for (const auto& [chapter, map] : largest)
      maps.emplace_back(chapter, map.second);
    return maps;
  }

  // Each chapter's largest map walked the fast way and against the floor.
  void MeasureChapterWalks(World& world)
  {
    for (const auto& [chapter, path] : LargestMapOfEachChapter())
    {
      // Each walk loads its own fresh map, so nothing left over from the fast walk affects the
      // floor walk.
      const Walk fast = WalkThrough(world, world.Load(path), Way::Fast, false);
      const Walk floor = WalkThrough(world, world.Load(path), Way::Floor, false);
      const double fastMedian = Percentile(fast.frameTimes, 0.5);
      const double floorMedian = Percentile(floor.frameTimes, 0.5);
      const std::string name =
        "chapter " + std::to_string(chapter) + " largest, " + std::filesystem::path(path).stem().string();
      Bench::Row("map", name + ": median frame, fast / floor",
                 Bench::Format("%.2f / %.2f ms (%zu frames)", fastMedian, floorMedian, fast.frameTimes.size()));
      // A row passes when the fast median is at most twice the floor median. For example, 3.0
      // against 1.6 ms gives 1.88, which passes.
      Bench::Row("map", name + ": fast / floor median", Bench::Format("%.2f", fastMedian / floorMedian), "<= 2",
                 fastMedian <= 2.0 * floorMedian);
    }
  }

  // A 64 x 64 map: outer walls, a pillar every fourth cell, a block, 64 lights on an even
  // grid, and 64 sectors of 8 x 8 cells that each see their neighbours.
  std::string GeneratedMap()
  {
    // The walls come out as 252 border cells plus 225 interior pillars (multiples of 4 from 4 to
    // 60 on both axes), and then the single wall added at (2, 3).
    constexpr int Size = 64;
    std::string floor, walls, ceiling, sectors;
    // add puts ", " between entries but not before the first one, which keeps each JSON array well
    // formed.
    auto add = [](std::string& list, const std::string& entry) { list += (list.empty() ? "" : ", ") + entry; };
    auto cell = [](int x, int y) { return "\"X\": " + std::to_string(x) + ", \"Y\": " + std::to_string(y); };
    for (int y = 0; y < Size; ++y)
      for (int x = 0; x < Size; ++x)
      {
        const bool border = x == 0 || y == 0 || x == Size - 1 || y == Size - 1;
        const bool pillar = x % 4 == 0 && y % 4 == 0;
        if (border || pillar)
          add(walls, "{" + cell(x, y) + ", \"TypeID\": 1, \"Parameters\": [{\"Type\": \"Choices\", \"Name\": \"Type\", "
                                        "\"Value\": 0}, {\"Type\": \"Texture\", \"Name\": \"Texture\", \"Value\": " +
                       std::to_string((x + y) % 5) + "}]}");
        // x takes the values 4, 12, …, 60 and y takes 2, 10, …, 58, which gives the 8 x 8 = 64
        // lights.
        const bool light = x % 8 == 4 && y % 8 == 2;
        // The floor type is (x * 7 + y) % 3, so, for example, cell (5, 1) gives 36 % 3 = 0.
        add(floor, "{" + cell(x, y) + ", \"TypeID\": " + std::to_string((x * 7 + y) % 3) +
                     (light ? ", \"Parameters\": [{\"Type\": \"double\", \"Name\": \"Light Source Brightness\", "
                              "\"Value\": 1.3}, {\"Type\": \"double\", \"Name\": \"Light Source Height\", \"Value\": "
                              "0.62}, {\"Type\": \"Color\", \"Name\": \"Light Source Color\", \"Value\": \"255,150,70\"}]"
                            : "") +
                     "}");
        add(ceiling, "{" + cell(x, y) + ", \"TypeID\": " + std::to_string((x + y * 3) % 3) + "}");
      }
    // (2, 3) is an interior cell that the pillars miss, since 3 is not a multiple of 4.
    add(walls, "{" + cell(2, 3) + ", \"TypeID\": 1, \"Parameters\": [{\"Type\": \"Choices\", \"Name\": \"Type\", "
                                  "\"Value\": 0}, {\"Type\": \"Texture\", \"Name\": \"Texture\", \"Value\": 1}]}");
    // Sector (sx, sy) has ID sy * 8 + sx + 1, from 1 to 64, and spans sx * 8 to sx * 8 + 8 on x,
    // with the same pattern on y.
    for (int sy = 0; sy < 8; ++sy)
      for (int sx = 0; sx < 8; ++sx)
      {
        std::string next;
        // Each neighbour inside the 8 x 8 grid is listed. Sector 1 at the corner gets IDs 2, 9 and
        // 10, an edge sector gets 5 neighbours and an inner sector gets 8.
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if ((dx || dy) && sx + dx >= 0 && sx + dx < 8 && sy + dy >= 0 && sy + dy < 8)
              add(next, "{\"ID\": " + std::to_string((sy + dy) * 8 + sx + dx + 1) + "}");
        add(sectors, "{\"ID\": " + std::to_string(sy * 8 + sx + 1) + ", \"StartX\": " + std::to_string(sx * 8) +
                       ", \"StartY\": " + std::to_string(sy * 8) + ", \"EndX\": " + std::to_string(sx * 8 + 8) +
                       ", \"EndY\": " + std::to_string(sy * 8 + 8) + ", \"NextIDs\": [" + next + "]}");
      }
    const std::string objects = "{" + cell(2, 2) +
                                ", \"TypeID\": 1, \"Parameters\": [{\"Type\": \"Choices\", \"Name\": \"Direction\", "
                                "\"Value\": 2}]}";
    return "{\"ID\": \"VLMMAP\", \"VLMEdVersion\": \"1.0\", \"MapVersion\": \"1.0\", \"MapDefinition\": \"base\", "
           "\"Name\": \"Generated\", \"Author\": \"bench\", \"Width\": 64, \"Height\": 64, \"Floor\": [" +
           floor + "], \"Walls\": [" + walls + "], \"Objects\": [" + objects + "], \"Ceiling\": [" + ceiling +
           "], \"Sectors\": [" + sectors + "]}";
  }

  // The map is destroyed at the end of each loop pass, so each timed load starts without the
  // previous map. The median of 5 loads is returned.
  double LoadMilliseconds(World& world, const std::string& path)
  {
    std::vector<double> times;
    for (int run = 0; run < 5; ++run)
    {
      const auto start = Clock::now();
      auto map = world.Load(path);
      times.push_back(Milliseconds(Clock::now() - start));
    }
    return Percentile(times, 0.5);
  }

}

// "bench_map load" measures only the loading, for profiling it; "bench_map chapters" only the
// walks through each chapter's largest map.
int main(int argc, char** argv)
{
  try
  {
    setvbuf(stdout, nullptr, _IONBF, 0);
    std::filesystem::current_path(VELLMARCH_SOURCE_DIR);
    Window window;
    World world;

    // The chapters mode is checked first, so it skips the loading rows entirely.
    if (argc > 1 && std::string(argv[1]) == "chapters")
    {
      MeasureChapterWalks(world);
      return 0;
    }

    const std::string largest = LargestShippedMap();
    // The process id in the name keeps runs at the same time from writing over each other's file.
    const auto generated = std::filesystem::temp_directory_path() / ("bench_map_" + std::to_string(getpid()) + ".json");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is loaded.
    std::ofstream(generated) << GeneratedMap();
    const auto loadRow = [](const std::string& name, double milliseconds) {
      Bench::Row("map", "load " + name + ", median of 5", Bench::Format("%.1f ms", milliseconds), "< 50 ms",
                 milliseconds < 50.0);
    };
    loadRow(std::filesystem::path(largest).stem().string(), LoadMilliseconds(world, largest));
    loadRow("generated 64 x 64, 64 lights", LoadMilliseconds(world, generated.string()));
    // Each chapter's first map is loaded as the game goes on from the chapter before.
    const std::vector<std::string> shipped = ShippedMaps();
    double slowest = 0.0;
    std::string slowestName;
    // Because the comparison is strict, the first of several equal medians keeps the name. With no
    // shipped maps, the row shows 0.0 ms and an empty name.
    for (const std::string& path : shipped)
      if (const double milliseconds = LoadMilliseconds(world, path); milliseconds > slowest)
      {
        slowest = milliseconds;
        slowestName = std::filesystem::path(path).stem().string();
      }
    Bench::Row("map", "load every shipped map (" + std::to_string(shipped.size()) + "), slowest median of 5: " + slowestName,
               Bench::Format("%.1f ms", slowest), "< 50 ms", slowest < 50.0);
    std::filesystem::remove(generated);
    if (argc > 1 && std::string(argv[1]) == "load")
      return 0;

    // CPU time divided by wall time over the three walks gives the average number of cores in use.
    // For example, 6000 ms of CPU over 3000 ms of wall time is 2.00.
    const double cpuBefore = ProcessCpuMilliseconds();
    const auto wallBefore = Clock::now();
    // The walk is the same every time; pictures are read outside the timed part.
    const Walk plainPictures = WalkThrough(world, world.Load(largest), Way::Plain, true);
    const Walk fastPictures = WalkThrough(world, world.Load(largest), Way::Fast, true);
    const Walk floor = WalkThrough(world, world.Load(largest), Way::Floor, false);
    const double load = (ProcessCpuMilliseconds() - cpuBefore) / Milliseconds(Clock::now() - wallBefore);
    const Walk& plain = plainPictures;
    const Walk& fast = fastPictures;
    int maxDifference = 0;
    double sumDifference = 0.0;
    std::size_t values = 0, overTwo = 0;
    // Frames are compared in pairs up to the shorter count. Values at index 3, 7, 11 and so on are
    // skipped, so three of every four values count.
    for (std::size_t p = 0; p < std::min(plainPictures.pictures.size(), fastPictures.pictures.size()); ++p)
      for (std::size_t i = 0; i < plainPictures.pictures[p].size(); ++i)
      {
        if (i % 4 == 3)
          continue;
        const int difference = std::abs(plainPictures.pictures[p][i] - fastPictures.pictures[p][i]);
        maxDifference = std::max(maxDifference, difference);
        sumDifference += difference;
        // This counts the compared values that differ by more than 2.
        overTwo += difference > 2 ? 1 : 0;
        ++values;
      }


    // A frame is an update, the drawing and glFinish.
    Bench::Row("map", "walk through " + std::filesystem::path(largest).stem().string(),
               Bench::Format("%zu frames %dx%d", fast.frameTimes.size(), Width, Height));
    // The lambda prints the median, the 99th percentile and the draw calls for one walk.
    const auto rows = [&](const char* name, const Walk& walk) {
      Bench::Row("map", "walk " + std::string(name) + ", median frame",
                 Bench::Format("%.2f ms", Percentile(walk.frameTimes, 0.5)));
      Bench::Row("map", "walk " + std::string(name) + ", 99th percentile frame",
                 Bench::Format("%.2f ms", Percentile(walk.frameTimes, 0.99)));
      Bench::Row("map", "walk " + std::string(name) + ", draw calls a frame", Bench::Format("%.1f", walk.drawCalls));
    };
    rows("plain (reference)", plain);
    rows("fast (Map::Render)", fast);
    rows("floor (1 draw, plain shader)", floor);
    Bench::Row("map", "walk, fast uniform updates a frame", Bench::Format("%.1f", fast.uniformUpdates));
    Bench::Row("map", "walk, fast lit texels a frame", Bench::Format("%.0f", fast.litTexels));
    // This uses the same pass rule as the chapter walks: the fast median may be at most twice the
    // floor median.
    const double ratio = Percentile(fast.frameTimes, 0.5) / Percentile(floor.frameTimes, 0.5);
    Bench::Row("map", "walk, fast / floor median", Bench::Format("%.2f", ratio), "<= 2", ratio <= 2.0);
    // 2 means nothing else ran on a 2-core machine while walking.
    Bench::Row("map", "walk, cores this process used", Bench::Format("%.2f", load));
    Bench::Row("map", Bench::Format("pictures plain vs fast, %zu frames, max difference",
                                    std::min(plainPictures.pictures.size(), fastPictures.pictures.size())),
               Bench::Format("%d", maxDifference));
    Bench::Row("map", "pictures plain vs fast, mean difference",
               Bench::Format("%.4f", sumDifference / static_cast<double>(std::max<std::size_t>(values, 1))));
    Bench::Row("map", "pictures plain vs fast, values over 2",
               Bench::Format("%.4f %%", 100.0 * static_cast<double>(overTwo) /
                                           static_cast<double>(std::max<std::size_t>(values, 1))));
    // A full run also ends with the walks through each chapter's largest map.
    MeasureChapterWalks(world);
    return 0;
  }
  catch (const std::exception& error)
  {
    // Any std::exception ends the run here with status 1, for example an unreadable map list or a
    // non-numeric size.
    std::printf("bench_map failed: %s\n", error.what());
    return 1;
  }
}
