// The custom levels picker over a large levels folder: 20 pack files of 500 levels each
// (10,000 levels, one of them a 256 x 256 room), half of them solved. Measured in the real
// game: reading the folder alone, opening the picker (reading, identities, progress, rows),
// its first frame, frames while the cursor walks down a list of every pack unfolded, and the
// frame on which the 256 x 256 level's preview is made. Runs in a scratch folder that links
// the game's data; needs no display (SDL's offscreen driver, Mesa's software renderer).
#include "BenchTable.h"
#include "GeneratedLevels.h"

#include "core/Game.h"
#include "core/StateManager.h"
#include "kelJSON/kelJSONData.h"
#include "states/CustomLevelsState.h"
#include "world/import/CustomLevelLibrary.h"
#include "world/level/LevelIdentity.h"
#include "world/records/MapBests.h"
#include "world/records/RecordFile.h"

#include <SDL3/SDL.h>
#include <glad/gl.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
  using namespace Vellmarch;
  using Clock = std::chrono::steady_clock;

  // Twenty files of 500 levels each give the 10,000 levels that WriteFolder checks the reader
  // returns; 120 scroll frames, every tenth a page-down, make 108 single steps and 12 page-downs.
  constexpr int Files = 20;
  constexpr int LevelsPerFile = 500;
  constexpr int ScrollFrames = 120;

  double Milliseconds(Clock::duration duration)
  {
    return std::chrono::duration<double, std::milli>(duration).count();
  }

  // Uses CLOCK_PROCESS_CPUTIME_ID, so the value counts the processor time of every thread in the
  // process, in milliseconds; only the difference between two calls means anything.
  double ProcessorMilliseconds()
  {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
  }

  // Takes the values by copy, so the caller's order is kept; with five runs it returns index 2 of
  // the sorted copy, the true median. The vector must not be empty.
  double Median(std::vector<double> values)
  {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  }

  // A small room, different for every number: its size, the blocks' row and the goals' row
  // and column all follow the number, so no two levels share an identity.
  std::string SmallLevel(int number)
  {
    // Width runs 9 to 21, height 7 to 17 and blocks 2 to 4. Example: number 1000 gives width 9 +
    // 12 = 21, height 7 + 76 % 11 = 17 and blocks 2 + 1 = 3.
    const int width = 9 + number % 13;
    const int height = 7 + (number / 13) % 11;
    const int blocks = 2 + number % 3;
    // Each row starts as a wall, width - 2 spaces and a wall; the next line turns the top and
    // bottom rows into full walls.
    std::vector<std::string> rows(static_cast<std::size_t>(height), "#" + std::string(static_cast<std::size_t>(width - 2), ' ') + "#");
    rows.front() = rows.back() = std::string(static_cast<std::size_t>(width), '#');
    rows[1][1] = '@';
    // The block row stays within 2 to height - 3, so it never meets the player on row 1 or the
    // goals on row height - 2. For 1000: 1000 / 143 = 6, and 2 + 6 % 13 = 8.
    const int blockRow = 2 + (number / 143) % (height - 4);
    // The shift keeps the last goal at column width - 4 or less. For 1000: 6 / 13 = 0, so the
    // goals sit in columns 2 to 4 of row 15.
    const int shift = (number / 143 / (height - 4)) % (width - blocks - 4);
    for (int block = 0; block < blocks; ++block)
    {
      rows[static_cast<std::size_t>(blockRow)][static_cast<std::size_t>(3 + block)] = '$';
      rows[static_cast<std::size_t>(height - 2)][static_cast<std::size_t>(2 + shift + block)] = '.';
    }
    // A title line, the rows, then a blank line that ends the level before the next one starts.
    std::string text = "Title: Room " + std::to_string(number) + "\n";
    for (const std::string& row : rows)
      text += row + "\n";
    return text + "\n";
  }

  // A per-process folder under the temporary directory. It is cleared of leftovers on construction
  // and removed on destruction; removing it deletes the data link, not the game's data behind it.
  class ScratchFolder
  {
  public:
    ScratchFolder() : mPath(fs::temp_directory_path() / ("bench_picker_" + std::to_string(getpid())))
    {
      fs::remove_all(mPath);
      fs::create_directories(mPath / "levels");
      // The link lets the game find its data relative to the scratch folder once main makes it the
      // working folder.
      fs::create_directory_symlink(fs::path(VELLMARCH_SOURCE_DIR) / "data", mPath / "data");
    }
    ~ScratchFolder() { fs::remove_all(mPath); }
    const fs::path& Path() const { return mPath; }

  private:
    fs::path mPath;
  };

  // The pack files, and bests for every second level.
  void WriteFolder(const fs::path& folder)
  {
    for (int file = 0; file < Files; ++file)
    {
      std::string text = "Bench pack " + std::to_string(file + 1) + "\n\n";
      if (file == 0)
        text += BenchSupport::Room(256) + "\n";
      // The first file holds the 256 x 256 room and then small levels 1 to 499; every other file
      // holds 500 small levels. Each number file * 500 + level is used once.
      for (int level = file == 0 ? 1 : 0; level < LevelsPerFile; ++level)
        text += SmallLevel(file * LevelsPerFile + level);
      char name[32];
      std::snprintf(name, sizeof name, "pack%02d.txt", file + 1);
      std::ofstream(folder / "levels" / name) << text;
    }
    // Reading the folder back gives each level's key exactly as the reader computes it, so the
    // bests match the identities the picker looks up.
    const CustomLevelLibrary library = CustomLevelLibrary::Read(folder / "levels");
    auto keys = RecordFile::NewList();
    auto moves = RecordFile::NewList();
    auto pushes = RecordFile::NewList();
    std::size_t count = 0;
    // Every second level of each file, 250 per file and 5,000 in all, gets an entry at the same
    // index in the three parallel lists: its key, 40 moves and 9 pushes.
    for (const CustomLevelFile& file : library.Files())
      for (std::size_t level = 0; level < file.keys.size(); level += 2, ++count)
      {
        RecordFile::Add(*keys, RecordFile::Text(file.keys[level]));
        RecordFile::Add(*moves, std::make_shared<kelJSON::kelJSONData>(
                                  kelJSON::kelJSONDataType::LongLong,
                                  std::in_place_index<kelJSON::kelJSONValueIndex::LongLong>, std::int64_t{40}));
        RecordFile::Add(*pushes, std::make_shared<kelJSON::kelJSONData>(
                                   kelJSON::kelJSONDataType::LongLong,
                                   std::in_place_index<kelJSON::kelJSONValueIndex::LongLong>, std::int64_t{9}));
      }
    kelJSON::kelJSONData document(kelJSON::kelJSONDataType::Object);
    document.insert("Keys", keys);
    document.insert("Moves", moves);
    document.insert("Pushes", pushes);
    if (!RecordFile::Write((folder / "high" / "bests.bson").string(), document))
      throw std::runtime_error("cannot write the bests");
    // If the reader turns down any generated level, the count falls short of 10,000 and the bench
    // stops with the reader's first message.
    std::size_t levels = 0;
    for (const CustomLevelFile& file : library.Files())
      levels += file.levels.size();
    if (levels != static_cast<std::size_t>(Files * LevelsPerFile))
      throw std::runtime_error("the reader refused generated levels: " + library.Messages().at(0));
  }

  // Sends a key-down and then a key-up with the same scancode. The event starts zeroed, so every
  // field not set is zero.
  void Press(StateManager& states, SDL_Scancode scancode)
  {
    SDL_Event event{};
    event.type = SDL_EVENT_KEY_DOWN;
    event.key.scancode = scancode;
    event.key.down = true;
    states.HandleEvents(event);
    event.type = SDL_EVENT_KEY_UP;
    event.key.down = false;
    states.HandleEvents(event);
  }

  // glFinish waits for the software renderer to finish drawing, so the time covers the drawing
  // itself and not only the issuing of commands.
  double Frame(StateManager& states)
  {
    const auto start = Clock::now();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    states.Render();
    glFinish();
    return Milliseconds(Clock::now() - start);
  }

  void Measure()
  {
    std::vector<double> reads;
    for (int run = 0; run < 5; ++run)
    {
      const auto start = Clock::now();
      // "levels" resolves inside the scratch folder because main has already moved the working
      // folder there.
      const CustomLevelLibrary library = CustomLevelLibrary::Read("levels");
      reads.push_back(Milliseconds(Clock::now() - start));
    }
    Bench::Row("picker", "reading 20 files of 10,000 levels with their identities, median of 5",
               Bench::Format("%.0f ms", Median(reads)));

    Game game;
    game.Init();
    StateManager& states = game.States();
    std::vector<double> opens;
    std::vector<double> processorTimes;
    for (int run = 0; run < 5; ++run)
    {
      // Purging first makes each of the five runs build the picker from nothing, instead of
      // finding one already open.
      states.RequestStatePurge();
      states.ProcessPendingStateRequests();
      const auto start = Clock::now();
      const double processorStart = ProcessorMilliseconds();
      states.RequestStateCreation(StateTypes::CustomLevels);
      states.ProcessPendingStateRequests();
      opens.push_back(Milliseconds(Clock::now() - start));
      processorTimes.push_back(ProcessorMilliseconds() - processorStart);
    }
    const double open = Median(opens);
    Bench::Row("picker", "opening on 10,000 levels, half solved, median of 5", Bench::Format("%.0f ms", open),
               "< 500 ms", open < 500.0);
    // The machine may be shared: the processor time of all threads tells the work apart from
    // the waiting.
    Bench::Row("picker", "the same, processor time of all threads", Bench::Format("%.0f ms", Median(processorTimes)));
    // The first frame after the fifth open is timed on its own.
    const double first = Frame(states);
    Bench::Row("picker", "first frame, the 256 x 256 level's preview made", Bench::Format("%.1f ms", first));

    // Every pack unfolded, the longest list the picker can show: from the last heading up,
    // the first pack being open already.
    Press(states, SDL_SCANCODE_END);
    // One up-and-right pair for each of the 19 packs after the first, walking up from the last
    // heading.
    for (int file = 1; file < Files; ++file)
    {
      Press(states, SDL_SCANCODE_UP);
      Press(states, SDL_SCANCODE_RIGHT);
    }
    // An untimed frame after returning to the top, so the first timed frame does not also carry
    // the cost of the unfolding.
    Press(states, SDL_SCANCODE_HOME);
    Frame(states);
    std::vector<double> frames;
    for (int frame = 0; frame < ScrollFrames; ++frame)
    {
      // Frames 9, 19, …, 119 page down and the rest step one line. Only Render and glFinish are
      // timed, not the key handling.
      Press(states, frame % 10 == 9 ? SDL_SCANCODE_PAGEDOWN : SDL_SCANCODE_DOWN);
      const auto start = Clock::now();
      states.Render();
      glFinish();
      frames.push_back(Milliseconds(Clock::now() - start));
    }
    const double median = Median(frames);
    const double slowest = *std::max_element(frames.begin(), frames.end());
    Bench::Row("picker", "frame while the cursor walks every pack unfolded, median", Bench::Format("%.1f ms", median),
               "< 16.7 ms", median < 16.7);
    // With 120 frames the 95th percentile is sorted index 120 * 95 / 100 = 114.
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    Bench::Row("picker", "the same, 95th percentile and slowest (a new preview each frame)",
               Bench::Format("%.1f / %.1f ms", sorted[sorted.size() * 95 / 100], slowest));

    // The preview of the largest level made on the frame the cursor reaches it.
    Press(states, SDL_SCANCODE_HOME);
    Press(states, SDL_SCANCODE_DOWN);
    Frame(states);
    Press(states, SDL_SCANCODE_DOWN);
    const double small = Frame(states);
    Press(states, SDL_SCANCODE_UP);
    const double large = Frame(states);
    Bench::Row("picker", "frame with a new preview: small room / 256 x 256 room",
               Bench::Format("%.1f / %.1f ms", small, large));
    Bench::Row("picker", "the 256 x 256 preview's part of its frame", Bench::Format("%.1f ms", large - small),
               "< 20 ms", large - small < 20.0);
    // Removes the picker while game is still in scope, so no state is left open when it is
    // destroyed at the end of the function.
    states.RequestStatePurge();
    states.ProcessPendingStateRequests();
  }
}

int main()
{
  try
  {
    // Unbuffered output makes each row appear as soon as it is printed, even if a later step
    // aborts.
    setvbuf(stdout, nullptr, _IONBF, 0);
    // An overwrite flag of 0 keeps any driver already set in the environment.
    setenv("SDL_VIDEO_DRIVER", "offscreen", 0);
    setenv("SDL_AUDIO_DRIVER", "dummy", 0);
    const ScratchFolder folder;
    // Relative paths such as "levels" and "data" resolve inside the scratch folder from here on.
    fs::current_path(folder.Path());
    WriteFolder(folder.Path());
    Measure();
    // Leaves the scratch folder before folder's destructor removes it.
    fs::current_path(VELLMARCH_SOURCE_DIR);
    return 0;
  }
  catch (const std::exception& error)
  {
    std::printf("bench_picker failed: %s\n", error.what());
    return 1;
  }
}
