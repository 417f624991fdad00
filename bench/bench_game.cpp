// The whole game as a player starts and plays it, each run in a fresh process:
// - start-up: from the start of the process to the first presented frame of the main menu;
// - peak memory: Continue into the largest shipped map and play the solver's moves through
//   the real event path, one frame drawn per move, until the map is completed.
// - the plan: draw calls of the minimap and the frame cost of the plan view against the plain
//   frame, on the largest shipped map and on a generated 256 x 256 room;
// - the dead-block check after a push on the largest shipped map and on a generated 100 x 100
//   maze with 40 blocks: once per map its dead cells, then each check, median and slowest;
// - a restart of a generated 256 x 256 level with 1000 goals in the play state, and the
//   warning's first check after a start of that level once its tables are made;
// - the main menu's frame on black and with the dungeon walked behind it, the update that
//   reads the dungeon's map, its first frame and the memory it adds.
// The game runs in a scratch folder that links the game's data, so its settings, save game
// and highscore stay out of the source tree. Needs no display: SDL's offscreen driver with
// Mesa's software renderer, silent audio.
#include "BenchTable.h"

#include "core/Game.h"
#include "core/MainLoop.h"
#include "core/StateContext.h"
#include "core/StateManager.h"
#include "framework/Framework.h"
#include "kelJSON/kelJSONStream.h"
#include "render/UniformCount.h"
#include "resources/ResourceManager.h"
#include "resources/TextureHandle.h"
#include "text/Utils.h"
#include "world/import/LevelConverter.h"
#include "world/import/LevelStyle.h"
#include "world/level/LevelText.h"
#include "world/map/Map.h"
#include "world/play/Player.h"
#include "states/DeadBlockWarning.h"
#include "world/play/DeadBlockCheck.h"
#include "world/play/DeadBlockTables.h"
#include "world/play/HintSearch.h"
#include "world/play/MapBlocks.h"
#include "world/play/SolverBoard.h"
#include "world/records/SaveGameFiles.h"
#include "world/view/HUD.h"
#include "world/view/PlanLayout.h"
#include "world/view/PlanPainter.h"
#include "world/view/PlanTexture.h"

#include "world/rules/Board.h"
#include "world/rules/Direction.h"
#include "world/solver/Solver.h"

#include <SDL3/SDL.h>
#include <glad/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <tuple>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace Vellmarch;
namespace fs = std::filesystem;

namespace
{
  constexpr int StartRuns = 7;
  constexpr double StartGoalSeconds = 0.5;
  constexpr double MemoryGoalMiB = 200.0;
  // A step, a turn and a push with its sliding block all end within this many updates, so
  // every move can be pressed on the next frame.
  constexpr std::uint64_t UpdatesPerFrame = 30;

  std::int64_t MonotonicNanoseconds()
  {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
  }

  // A folder the game can run in: the game's data linked, nothing else.
  class ScratchFolder
  {
  public:
    ScratchFolder() : mPath(fs::temp_directory_path() / ("bench_game_" + std::to_string(getpid())))
    {
      fs::remove_all(mPath);
      fs::create_directories(mPath);
      fs::create_directory_symlink(fs::path(VELLMARCH_SOURCE_DIR) / "data", mPath / "data");
    }
    ~ScratchFolder() { fs::remove_all(mPath); }

    const fs::path& Path() const { return mPath; }

  private:
    fs::path mPath;
  };

  struct ChildResult
  {
    std::string reported;
    double peakMiB = 0.0;
    // User and system time of all its threads.
    double processorSeconds = 0.0;
  };

  // Runs this program again as "bench_game <mode> <folder> <arguments...>" and collects what
  // it writes on standard error (the game itself talks on standard output) and its peak memory.
  ChildResult RunChild(const std::vector<std::string>& arguments, std::int64_t& startNanoseconds)
  {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
      throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    argv.push_back(const_cast<char*>(self.c_str()));
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t child = 0;
    startNanoseconds = MonotonicNanoseconds();
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0)
      throw std::runtime_error("posix_spawn failed");

    ChildResult result;
    char buffer[4096];
    for (ssize_t read = 0; (read = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
      result.reported.append(buffer, static_cast<std::size_t>(read));
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      throw std::runtime_error("the game run failed: " + result.reported);
    result.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
    result.processorSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return result;
  }

  // What the child reported after "key=" on its standard error.
  std::string Reported(const std::string& output, const std::string& key)
  {
    const auto at = output.rfind(key + "=");
    if (at == std::string::npos)
      throw std::runtime_error("the game run did not report " + key + ": " + output);
    const auto end = output.find('\n', at);
    return output.substr(at + key.size() + 1, end - at - key.size() - 1);
  }

  // --- In the child: the game as the player runs it.

  int StartUpChild()
  {
    bool reported = false;
    Game game;
    game.SetFramePresentedCallback([&] {
      if (reported)
        return;
      reported = true;
      std::fprintf(stderr, "firstframe=%lld\n", static_cast<long long>(MonotonicNanoseconds()));
      SDL_Event quit{};
      quit.type = SDL_EVENT_QUIT;
      SDL_PushEvent(&quit);
    });
    game.Init();
    game.Run();
    return 0;
  }

  void PressKey(SDL_Scancode key)
  {
    SDL_Event event{};
    event.type = SDL_EVENT_KEY_DOWN;
    event.key.scancode = key;
    event.key.key = SDL_GetKeyFromScancode(key, SDL_KMOD_NONE, false);
    event.key.down = true;
    SDL_PushEvent(&event);
    event.type = SDL_EVENT_KEY_UP;
    event.key.down = false;
    SDL_PushEvent(&event);
  }

  // The keys that play the solution from the level's start, one key a frame: quarter turns
  // towards each letter's direction, then a step forward. Facings as the player's camera
  // direction: 0 +z (south), 1 +x (east), 2 -z (north), 3 -x (west).
  std::deque<SDL_Scancode> SolutionKeys(const TextLevel& level, const std::string& solution)
  {
    const auto key = [](Utils::PlayerActionType action) {
      return static_cast<SDL_Scancode>(StateManager::mPlayerActions.at(action).key);
    };
    int facing = Rules::CameraOf(level.facing);
    std::deque<SDL_Scancode> keys;
    for (const char letter : solution)
    {
      const std::optional<Rules::Direction> direction = Rules::DirectionOfLetter(letter);
      if (!direction)
        continue;
      const int wanted = Rules::CameraOf(*direction);
      const int turns = (wanted - facing + 4) % 4;
      if (turns == 3)
        keys.push_back(key(Utils::PlayerActionType::TurnRight));
      else
        keys.insert(keys.end(), static_cast<std::size_t>(turns), key(Utils::PlayerActionType::TurnLeft));
      keys.push_back(key(Utils::PlayerActionType::MoveForward));
      facing = wanted;
    }
    return keys;
  }

  // Continues a saved game at the map and plays the solution, one key a frame. A scripted
  // clock runs the updates that finish each move before the next frame.
  int PlayChild(unsigned mapID, const std::string& levelFile, const std::string& solution)
  {
    GameProgress progress;
    progress.mapID = mapID;
    progress.playerName = "bench";
    if (!SaveGameFiles::WriteDocument(SaveGameFiles::SaveGamePath(), SaveGameFiles::SaveGameDocument(progress)))
      throw std::runtime_error("could not write the save game");

    // The map times its animations by SDL's counter frequency, so the scripted clock runs at it.
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    std::uint64_t ticks = 0;
    Game game;
    game.SetPerformanceClock({[&] { return ticks; }, [frequency] { return frequency; }});
    game.Init();
    // Main menu: down to Continue, activate; the moves; confirm the completed map, which
    // adds its counts to the game's totals and loads the next map; then quit.
    std::deque<SDL_Scancode> keys{SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN};
    const std::deque<SDL_Scancode> moves = SolutionKeys(LevelText::LoadSingle(levelFile), solution);
    keys.insert(keys.end(), moves.begin(), moves.end());
    keys.push_back(SDL_SCANCODE_RETURN);
    int frames = 0;
    int framesAfterKeys = 0;
    // Uniform values of the frames drawn while the moves are played: from the frame after
    // Continue to the frame of the last move (menu frames left out).
    std::uint64_t uniformsBefore = 0;
    std::uint64_t playUniforms = 0;
    int playFrames = 0;
    game.SetFramePresentedCallback([&] {
      ++frames;
      const std::uint64_t uniforms = UniformCount::Total();
      if (keys.size() >= 2 && keys.size() <= moves.size() + 1)
      {
        playUniforms += uniforms - uniformsBefore;
        ++playFrames;
      }
      uniformsBefore = uniforms;
      ticks += UpdatesPerFrame * MainLoop::UpdateStepFor(frequency);
      if (!keys.empty())
      {
        PressKey(keys.front());
        keys.pop_front();
      }
      else if (++framesAfterKeys == 3)
      {
        SDL_Event quit{};
        quit.type = SDL_EVENT_QUIT;
        SDL_PushEvent(&quit);
      }
    });
    game.Run();
    std::fprintf(stderr, "frames=%d\n", frames);
    std::fprintf(stderr, "playuniforms=%.1f\n", static_cast<double>(playUniforms) / std::max(playFrames, 1));
    return 0;
  }

  // A walled room of side cells with a row of blocks and goals, as a level file writes it.
  std::string RoomLevel(int side)
  {
    std::string text;
    for (int y = 0; y < side; ++y)
    {
      std::string row(static_cast<std::size_t>(side), ' ');
      row.front() = row.back() = '#';
      if (y == 0 || y == side - 1)
        row.assign(static_cast<std::size_t>(side), '#');
      else if (y == side / 2)
        row.replace(2, 5, "@$.$.");
      text += row + "\n";
    }
    return text;
  }

  kelJSON::kelJSONData PlayData(const std::string& text)
  {
    kelJSON::kelJSONData data;
    if (!kelJSON::kelJSONStream().ParseContent(text, data))
      throw std::runtime_error("the play state's data cannot be read");
    return data;
  }

  // The median milliseconds of drawing frames, with all of OpenGL's work done.
  double FrameMilliseconds(const std::function<void()>& draw, int frames)
  {
    std::vector<double> times;
    for (int frame = 0; frame < frames + 3; ++frame)
    {
      const std::int64_t start = MonotonicNanoseconds();
      draw();
      glFinish();
      if (frame >= 3)
        times.push_back(static_cast<double>(MonotonicNanoseconds() - start) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
  }

  // A maze of 1-wide corridors, opened up in places, with blocks and goals on its floor, as a
  // level file writes it; the same every run.
  std::string MazeLevel(int side, int blocks)
  {
    std::vector<std::string> rows(static_cast<std::size_t>(side), std::string(static_cast<std::size_t>(side), '#'));
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t below) {
      seed = seed * 1664525u + 1013904223u;
      return (seed >> 8) % below;
    };
    // Carved from (1, 1) through the odd cells, two cells a step.
    std::vector<std::pair<int, int>> open{{1, 1}};
    rows[1][1] = ' ';
    while (!open.empty())
    {
      const auto [x, y] = open.back();
      std::vector<std::pair<int, int>> ways;
      for (const auto& [dx, dy] : {std::pair{2, 0}, {-2, 0}, {0, 2}, {0, -2}})
        if (x + dx > 0 && x + dx < side - 1 && y + dy > 0 && y + dy < side - 1 &&
            rows[static_cast<std::size_t>(y + dy)][static_cast<std::size_t>(x + dx)] == '#')
          ways.emplace_back(dx, dy);
      if (ways.empty())
      {
        open.pop_back();
        continue;
      }
      const auto [dx, dy] = ways[next(static_cast<std::uint32_t>(ways.size()))];
      rows[static_cast<std::size_t>(y + dy / 2)][static_cast<std::size_t>(x + dx / 2)] = ' ';
      rows[static_cast<std::size_t>(y + dy)][static_cast<std::size_t>(x + dx)] = ' ';
      open.emplace_back(x + dx, y + dy);
    }
    // Walls between two corridors opened: loops and small halls, no sealed pockets.
    for (int wall = 0; wall < side * side / 12; ++wall)
    {
      const std::size_t x = 2 + next(static_cast<std::uint32_t>(side - 4));
      const std::size_t y = 2 + next(static_cast<std::uint32_t>(side - 4));
      if ((rows[y][x - 1] == ' ' && rows[y][x + 1] == ' ') || (rows[y - 1][x] == ' ' && rows[y + 1][x] == ' '))
        rows[y][x] = ' ';
    }
    const auto place = [&](char what) {
      for (;;)
      {
        char& cell = rows[1 + next(static_cast<std::uint32_t>(side - 2))][1 + next(static_cast<std::uint32_t>(side - 2))];
        if (cell == ' ')
        {
          cell = what;
          return;
        }
      }
    };
    place('@');
    for (int block = 0; block < blocks; ++block)
    {
      place('$');
      place('.');
    }
    std::string text;
    for (const std::string& row : rows)
      text += row + "\n";
    return text;
  }

  // A walled room of side cells with a player in its north-west and blocks and goals in a
  // grid over its middle, each goal three cells south-east of its block, as a level file
  // writes it.
  std::string GoalsLevel(int side, int goals)
  {
    std::vector<std::string> rows(static_cast<std::size_t>(side), std::string(static_cast<std::size_t>(side), ' '));
    for (std::size_t i = 0; i < rows.size(); ++i)
      rows.front()[i] = rows.back()[i] = rows[i].front() = rows[i].back() = '#';
    rows[2][2] = '@';
    const int across = (side - 20) / 5;
    if (10 + (goals - 1) / across * 5 + 3 >= side - 1)
      throw std::runtime_error("the goals do not fit the room");
    for (int goal = 0; goal < goals; ++goal)
    {
      const auto x = static_cast<std::size_t>(10 + goal % across * 5);
      const auto y = static_cast<std::size_t>(10 + goal / across * 5);
      rows[y][x] = '$';
      rows[y + 3][x + 3] = '.';
    }
    std::string text;
    for (const std::string& row : rows)
      text += row + "\n";
    return text;
  }

  // The blocks after one push of the first block that can be pushed: a position other than
  // the start, which the check knows already.
  std::vector<PlacedBlock> AfterAPush(const Rules::Board& board, std::vector<PlacedBlock> blocks)
  {
    const glm::ivec2 steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    const auto free = [&](glm::ivec2 cell) {
      return board.IsFloor(SolverCell(board, cell)) &&
             std::none_of(blocks.begin(), blocks.end(), [cell](const PlacedBlock& block) { return block.cell == cell; });
    };
    for (PlacedBlock& block : blocks)
      for (const glm::ivec2 step : steps)
        if (free(block.cell + step) && free(block.cell - step))
        {
          block = {block.cell + step, false};
          return blocks;
        }
    throw std::runtime_error("no block can be pushed");
  }

  // The dead-block check on a map: its making, then a check as after every push.
  void MeasureDeadBlockCheck(const char* name, const Map& map)
  {
    const std::int64_t made = MonotonicNanoseconds();
    const DeadBlockCheck check(std::make_shared<const DeadBlockTables>(SolverBoardOf(map)));
    std::fprintf(stderr, "%s.deadmake=%.2f\n", name, static_cast<double>(MonotonicNanoseconds() - made) / 1e6);
    const glm::vec3& eye = map.GetPlayer()->GetPosition();
    const glm::ivec2 player(static_cast<int>(eye.x), static_cast<int>(eye.z));
    const std::vector<PlacedBlock> pushed = AfterAPush(check.GetTables()->GetBoard(), MapBlocks(map).Read(map));
    std::vector<double> times;
    for (int run = 0; run < 200; ++run)
    {
      const std::int64_t start = MonotonicNanoseconds();
      const std::vector<glm::ivec2> dead = check.DeadBlocks(pushed, player);
      times.push_back(static_cast<double>(MonotonicNanoseconds() - start) / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::fprintf(stderr, "%s.deadmedian=%.3f\n%s.deadslowest=%.3f\n", name, times[times.size() / 2], name,
                 times.back());
  }

  // The hint on a map with its time limit, as a player asks for it: how long until it
  // answers, and whether it found a push.
  void MeasureHint(const char* name, const Map& map)
  {
    const std::int64_t start = MonotonicNanoseconds();
    const Hint hint = HintSearch(map).Wait();
    std::fprintf(stderr, "%s.hint=%.1f\n%s.hintfound=%d\n", name,
                 static_cast<double>(MonotonicNanoseconds() - start) / 1e6, name,
                 hint.outcome == Hint::Outcome::Push ? 1 : 0);
  }

  std::unique_ptr<Map> LoadShippedMap(StateContext& context, unsigned shippedID)
  {
    kelJSON::kelJSONData list;
    if (!kelJSON::kelJSONStream().ParseFile("data/base/maplist.json", list, kelJSON::kelJSONType::JSON))
      throw std::runtime_error("could not read the map list");
    const kelJSON::kelJSONData& entry = list[shippedID - 1];
    auto shipped = std::make_unique<Map>(&context);
    if (!shipped->LoadFromFile(shippedID, entry["FilePath"].toString() + entry["FileName"].toString(),
                               entry["SourceFilePath"].toString(), context.resourceManager,
                               StateManager::mPlayerActions, 0))
      throw std::runtime_error("the shipped map did not load");
    return shipped;
  }

  // A level file's text as the importer makes it a map, blocks already on goals settled.
  std::unique_ptr<Map> LoadTextLevel(StateContext& context, const std::string& text, const std::string& name)
  {
    const LevelTextFile file = LevelText::Parse(text, name + ".txt");
    if (file.levels.empty())
      throw std::runtime_error("the generated " + name + " was refused");
    kelJSON::kelJSONData document;
    if (!kelJSON::kelJSONStream().ParseContent(
          LevelConverter::Convert(file.levels.front(), LevelStyle::Load(LevelStyle::DefaultPath)), document))
      throw std::runtime_error("the generated " + name + "'s map cannot be read");
    auto map = std::make_unique<Map>(&context);
    if (!map->LoadFromDocument(1, name, document, "data/base/", context.resourceManager, StateManager::mPlayerActions,
                               0))
      throw std::runtime_error("the generated " + name + " did not load");
    map->SettleBlocksOnGoals();
    return map;
  }

  int DeadBlockChild(unsigned shippedID)
  {
    Game game;
    game.Init();
    StateContext& context = game.Context();
    MeasureDeadBlockCheck("shipped", *LoadShippedMap(context, shippedID));
    MeasureDeadBlockCheck("maze", *LoadTextLevel(context, MazeLevel(100, 40), "maze"));
    const std::unique_ptr<Map> room = LoadTextLevel(context, RoomLevel(TextLevel::MaxSide), "room");
    MeasureDeadBlockCheck("room", *room);
    MeasureHint("room", *room);
    return 0;
  }

  constexpr int RestartGoals = 1000;
  constexpr int Restarts = 5;

  // Waits for the warning's worker, updating it as the play state does each frame.
  double MillisecondsUntilTablesAreMade(DeadBlockWarning& warning)
  {
    const std::int64_t start = MonotonicNanoseconds();
    for (int wait = 0; wait < 6000 && !warning.GetTables(); ++wait)
    {
      warning.Update();
      if (!warning.GetTables())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!warning.GetTables())
      throw std::runtime_error("the dead-block tables were never made");
    return static_cast<double>(MonotonicNanoseconds() - start) / 1e6;
  }

  // The dead-block warning on a large level: its start, its tables made on the worker, and
  // after a restart (the level read again) its start and its first check. Then the play state
  // restarting the level, each restart one update with the restart key down.
  int RestartChild(int side)
  {
    Game game;
    game.Init();
    StateContext& context = game.Context();
    const std::string text = GoalsLevel(side, RestartGoals);
    {
      const std::unique_ptr<Map> first = LoadTextLevel(context, text, "goals");
      HUD firstHud(&context, first.get());
      firstHud.Init();
      const std::unique_ptr<Map> again = LoadTextLevel(context, text, "goals");
      HUD againHud(&context, again.get());
      againHud.Init();
      DeadBlockWarning warning(&context);
      std::int64_t start = MonotonicNanoseconds();
      warning.StartMap(*first, firstHud);
      std::fprintf(stderr, "warningstart=%.2f\n", static_cast<double>(MonotonicNanoseconds() - start) / 1e6);
      const bool judged = warning.IsMakingTables() || warning.GetTables();
      std::fprintf(stderr, "tablesmade=%s\n",
                   judged ? Bench::Format("%.0f ms", MillisecondsUntilTablesAreMade(warning)).c_str() : "none");
      start = MonotonicNanoseconds();
      warning.StartMap(*again, againHud);
      std::fprintf(stderr, "warningrestart=%.2f\n", static_cast<double>(MonotonicNanoseconds() - start) / 1e6);
      start = MonotonicNanoseconds();
      warning.Update();
      std::fprintf(stderr, "firstcheck=%.3f\n", static_cast<double>(MonotonicNanoseconds() - start) / 1e6);
    }

    const std::string data =
      R"({"State": "CustomLevel", "ContentKey": "bench", "MapDocument": ")" +
      kelJSON::kelJSONStream::ConvertToEscapedString(LevelConverter::Convert(
        LevelText::Parse(text, "goals.txt").levels.at(0), LevelStyle::Load(LevelStyle::DefaultPath))) +
      "\"}";
    game.States().RequestStateCreation(StateTypes::Play, PlayData(data));
    game.States().ProcessPendingStateRequests();
    SDL_Event restart{};
    restart.type = SDL_EVENT_KEY_DOWN;
    restart.key.scancode = static_cast<SDL_Scancode>(StateManager::mPlayerActions.at(Utils::PlayerActionType::RestartMap).key);
    restart.key.down = true;
    std::vector<double> times;
    for (int run = 0; run < Restarts; ++run)
    {
      game.States().Update(MainLoop::UpdateStepFor(SDL_GetPerformanceFrequency()));
      game.States().HandleEvents(restart);
      const std::int64_t start = MonotonicNanoseconds();
      game.States().Update(MainLoop::UpdateStepFor(SDL_GetPerformanceFrequency()));
      times.push_back(static_cast<double>(MonotonicNanoseconds() - start) / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::fprintf(stderr, "restartmedian=%.1f\nrestartslowest=%.1f\n", times[times.size() / 2], times.back());
    game.States().RequestStatePurge();
    game.States().ProcessPendingStateRequests();
    return 0;
  }

  // The plan alone, drawn where the minimap and the plan view put it, nothing else in the
  // frame: the time and the pixels covered in each, for the cost of a pixel.
  void MeasurePlanDrawing(const std::string& name, const Map& map, const HUD& hud, const StateContext& context)
  {
    const PlanTexture plan(
      map, *context.resourceManager->GetResource<TextureHandle>(ResourceType::TextureArray, "HUDMinimap"));
    const PlanPainter painter;
    const glm::mat4 projection = glm::ortho(0.0f, static_cast<float>(context.framework->mWindowWidth),
                                            static_cast<float>(context.framework->mWindowHeight), 0.0f, -1.0f, 1.0f);
    // The HUD's grounds: none under the minimap, nearly black a cell past the plan view.
    const std::tuple<const char*, PlanLayout, glm::vec4, int> views[] = {
      {"minimap", hud.MinimapLayout(), glm::vec4(0.0f), 0},
      {"planview", hud.PlanViewLayout(), glm::vec4(0.0f, 0.0f, 0.0f, 225.0f), 1}};
    glDisable(GL_DEPTH_TEST);
    for (const auto& [view, layout, ground, border] : views)
    {
      const glm::vec2 covered = glm::vec2(layout.cells + 2 * border) * layout.cellSize;
      const double milliseconds =
        FrameMilliseconds([&, &layout = layout, &ground = ground, border = border] {
          painter.Draw(plan, layout, projection, ground, border);
        }, 30);
      std::fprintf(stderr, "%s.%s.drawing=%.3f\n%s.%s.pixels=%.0f\n", name.c_str(), view, milliseconds, name.c_str(),
                   view, static_cast<double>(covered.x * covered.y));
    }
    glEnable(GL_DEPTH_TEST);
  }

  // The play state on the shipped map, then on the generated room: what the plan costs, in
  // whole frames on the shipped map, in the HUD's own drawing and in the plan's alone on both.
  int PlanChild(unsigned shippedID)
  {
    Game game;
    game.Init();
    const std::string roomText = RoomLevel(TextLevel::MaxSide);
    const std::string room =
      R"({"State": "CustomLevel", "ContentKey": "bench", "MapDocument": ")" +
      kelJSON::kelJSONStream::ConvertToEscapedString(LevelConverter::Convert(
        LevelText::Parse(roomText, "room.txt").levels.at(0), LevelStyle::Load(LevelStyle::DefaultPath))) +
      "\"}";
    const std::pair<std::string, std::string> levels[] = {
      {"shipped", R"({"State": "NewGame", "MapID": )" + std::to_string(shippedID) +
                    R"(, "PlayerName": "bench", "TotalMoves": 0, "TotalPushes": 0})"},
      {"room", room}};
    for (const auto& [name, data] : levels)
    {
      game.States().RequestStatePurge();
      game.States().RequestStateCreation(StateTypes::Play, PlayData(data));
      game.States().ProcessPendingStateRequests();
      HUD& hud = *game.Context().hud;
      const auto frame = [&] { game.States().Render(); };
      const auto overlay = [&] { hud.RenderUI(&game.States()); };
      for (const bool shown : {false, true})
      {
        hud.SetPlanShown(shown);
        const char* view = shown ? "plan" : "plain";
        if (name == "shipped")
          std::fprintf(stderr, "%s.%s.frame=%.2f\n", name.c_str(), view, FrameMilliseconds(frame, 30));
        std::fprintf(stderr, "%s.%s.hud=%.2f\n", name.c_str(), view, FrameMilliseconds(overlay, 30));
      }
      std::fprintf(stderr, "%s.minimapcalls=%u\n%s.plancalls=%u\n", name.c_str(), hud.MinimapDrawCalls(),
                   name.c_str(), hud.PlanViewDrawCalls());
      const std::unique_ptr<Map> map =
        name == "shipped" ? LoadShippedMap(game.Context(), shippedID) : LoadTextLevel(game.Context(), roomText, "room");
      MeasurePlanDrawing(name, *map, hud, game.Context());
    }
    game.States().RequestStatePurge();
    game.States().ProcessPendingStateRequests();
    return 0;
  }

  // Resident memory of this process now.
  double ResidentMiB()
  {
    long pages = 0;
    if (FILE* file = std::fopen("/proc/self/statm", "r"))
    {
      long size = 0;
      if (std::fscanf(file, "%ld %ld", &size, &pages) != 2)
        pages = 0;
      std::fclose(file);
    }
    return static_cast<double>(pages) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
  }

  double MillisecondsOf(const std::function<void()>& work)
  {
    const std::int64_t start = MonotonicNanoseconds();
    work();
    glFinish();
    return static_cast<double>(MonotonicNanoseconds() - start) / 1e6;
  }

  // The main menu as the game shows it, without and with the dungeon behind it, each frame
  // after the update that goes with it.
  int MenuChild()
  {
    Game game;
    game.Init();
    StateManager& states = game.States();
    Framework& framework = *game.Context().framework;
    const std::uint64_t step = MainLoop::UpdateStepFor(SDL_GetPerformanceFrequency());
    const auto drawn = [&] {
      framework.ClearWindow(0.0f, 0.0f, 0.0f, 1.0f);
      states.Render();
    };
    const auto frame = [&] {
      states.Update(step);
      drawn();
    };
    // As the game shows it: the frame handed to the window.
    const auto presented = [&] {
      frame();
      SDL_GL_SwapWindow(framework.mWindow.get());
    };
    for (const bool backdrop : {false, true})
    {
      framework.mGameSettings->menuBackdrop = backdrop;
      states.RequestStatePurge();
      states.RequestStateCreation(StateTypes::MainMenu);
      states.ProcessPendingStateRequests();
      const char* name = backdrop ? "dungeon" : "black";
      const double firstFrame = MillisecondsOf(frame);
      if (backdrop)
      {
        const double before = ResidentMiB();
        const double reading = MillisecondsOf([&] { states.Update(step); });
        const double firstWithMap = MillisecondsOf(frame);
        std::fprintf(stderr, "menu.read=%.1f\nmenu.firstmapframe=%.1f\nmenu.memory=%.1f\n", reading, firstWithMap,
                     ResidentMiB() - before);
      }
      // The fade-in ends before the frames are timed.
      for (int update = 0; update < 60; ++update)
        states.Update(step);
      std::fprintf(stderr, "menu.%s.first=%.1f\nmenu.%s.frame=%.2f\n", name, firstFrame, name,
                   FrameMilliseconds(frame, 60));
      std::fprintf(stderr, "menu.%s.presented=%.2f\n", name, FrameMilliseconds(presented, 60));
      // A display faster than the updates draws frames in which the walk has not moved.
      std::fprintf(stderr, "menu.%s.between=%.2f\n", name, FrameMilliseconds(drawn, 60));
    }
    std::fprintf(stderr, "menu.window=%dx%d\n", framework.mWindowWidth, framework.mWindowHeight);
    states.RequestStatePurge();
    states.ProcessPendingStateRequests();
    return 0;
  }

  // --- In the parent.

  struct LargestMap
  {
    unsigned id = 0;
    std::string name;
    long long cells = 0;
  };

  LargestMap FindLargestShippedMap()
  {
    kelJSON::kelJSONStream stream;
    kelJSON::kelJSONData list;
    if (!stream.ParseFile("data/base/maplist.json", list, kelJSON::kelJSONType::JSON))
      throw std::runtime_error("could not read the map list");
    LargestMap largest;
    for (std::size_t index = 0; index < list.arraySize(); ++index)
    {
      const std::string path = list[index]["FilePath"].toString() + list[index]["FileName"].toString();
      kelJSON::kelJSONData map;
      if (!stream.ParseFile(path, map, kelJSON::kelJSONType::JSON))
        throw std::runtime_error("could not read " + path);
      const long long cells = std::stoll(map["Width"].toString()) * std::stoll(map["Height"].toString());
      if (cells > largest.cells)
        largest = {static_cast<unsigned>(std::stoul(list[index]["ID"].toString())),
                   fs::path(path).stem().string(), cells};
    }
    return largest;
  }

  void MeasureStartUp(const ScratchFolder& folder)
  {
    std::vector<double> seconds;
    std::vector<double> processorSeconds;
    double peakMiB = 0.0;
    // The first run writes the settings file; the measured ones start as a player's every
    // later start does.
    for (int run = 0; run <= StartRuns; ++run)
    {
      std::int64_t start = 0;
      const ChildResult result = RunChild({"startup-child", folder.Path().string()}, start);
      if (run == 0)
        continue;
      seconds.push_back(static_cast<double>(std::stoll(Reported(result.reported, "firstframe")) - start) / 1e9);
      processorSeconds.push_back(result.processorSeconds);
      peakMiB = std::max(peakMiB, result.peakMiB);
    }
    std::sort(processorSeconds.begin(), processorSeconds.end());
    std::sort(seconds.begin(), seconds.end());
    const double median = seconds[seconds.size() / 2];
    const double slowest = seconds.back();
    const std::string runs = std::to_string(StartRuns) + " runs";
    Bench::Row("game", "start to first main menu frame, median of " + runs, Bench::Format("%.3f s", median),
               "< 0.5 s", median < StartGoalSeconds);
    Bench::Row("game", "start to first main menu frame, slowest of " + runs, Bench::Format("%.3f s", slowest),
               "< 0.5 s", slowest < StartGoalSeconds);
    // Wall time suffers from whatever else runs; the processor time of a start does not.
    Bench::Row("game", "processor time of a start (first frame, then quit), median",
               Bench::Format("%.3f s", processorSeconds[processorSeconds.size() / 2]));
    double load = 0.0;
    if (FILE* file = std::fopen("/proc/loadavg", "r"))
    {
      if (std::fscanf(file, "%lf", &load) != 1)
        load = 0.0;
      std::fclose(file);
    }
    Bench::Row("game", "machine load average while measuring", Bench::Format("%.1f", load));
    Bench::Row("game", "peak resident memory at the main menu", Bench::Format("%.1f MiB", peakMiB), "", true);
  }

  void MeasurePlay(const ScratchFolder& folder)
  {
    const LargestMap largest = FindLargestShippedMap();
    const std::string levelFile = "tools/levels/" + largest.name + ".txt";
    const Rules::SolveResult solved = Rules::Solve(Rules::Board(LevelText::LoadSingle(levelFile)));
    if (solved.outcome != Rules::SolveResult::Outcome::Solved)
      throw std::runtime_error("the solver did not solve " + levelFile);

    std::int64_t start = 0;
    const ChildResult result =
      RunChild({"play-child", folder.Path().string(), std::to_string(largest.id), fs::absolute(levelFile).string(),
                solved.solution},
               start);
    // The save game left at the next map with the map's counts proves the moves were played.
    fs::current_path(folder.Path());
    kelJSON::kelJSONData saved = SaveGameFiles::ReadSaveGame();
    fs::current_path(VELLMARCH_SOURCE_DIR);
    if (saved["MapID"].toString() != std::to_string(largest.id + 1) ||
        saved["TotalMoves"].toString() != std::to_string(solved.moves) ||
        saved["TotalPushes"].toString() != std::to_string(solved.pushes))
      throw std::runtime_error("the scripted play did not complete " + largest.name + " with the solver's moves");

    Bench::Row("game",
               "peak resident memory, " + largest.name + " played (" + std::to_string(solved.moves) + " moves, " +
                 Reported(result.reported, "frames") + " frames)",
               Bench::Format("%.1f MiB", result.peakMiB), "< 200 MiB", result.peakMiB < MemoryGoalMiB);
    // Every uniform value handed to OpenGL in a frame of play: the map, the HUD and what the
    // play state prepares.
    Bench::Row("game", "uniform updates a frame, " + largest.name + " played",
               Reported(result.reported, "playuniforms"));
  }
}

namespace
{
  void MeasurePlan(const ScratchFolder& folder)
  {
    const LargestMap largest = FindLargestShippedMap();
    std::int64_t start = 0;
    const ChildResult result = RunChild({"plan-child", folder.Path().string(), std::to_string(largest.id)}, start);
    const std::pair<std::string, std::string> levels[] = {{"shipped", largest.name}, {"room", "256 x 256 room"}};
    for (const auto& [key, name] : levels)
    {
      const int calls = std::stoi(Reported(result.reported, key + ".minimapcalls"));
      Bench::Row("plan", "minimap draw calls a frame, " + name, std::to_string(calls), "<= 3", calls <= 3);
      Bench::Row("plan", "plan view draw calls a frame, " + name, Reported(result.reported, key + ".plancalls"));
      Bench::Row("plan", "median HUD drawing, " + name + ", plain / with the plan view",
                 Reported(result.reported, key + ".plain.hud") + " / " + Reported(result.reported, key + ".plan.hud") +
                   " ms");
      // The plan view covers many times the minimap's pixels, so the two are compared by
      // what a covered pixel costs (the minimap's few pixels also carry the draw's own cost).
      std::string drawing[2], perPixel[2];
      for (int view = 0; view < 2; ++view)
      {
        const std::string which = key + (view == 0 ? ".minimap" : ".planview");
        const double milliseconds = std::stod(Reported(result.reported, which + ".drawing"));
        const double pixels = std::stod(Reported(result.reported, which + ".pixels"));
        drawing[view] = Bench::Format("%.3f ms for %.0f pixels", milliseconds, pixels);
        perPixel[view] = Bench::Format("%.1f", milliseconds * 1e6 / pixels);
      }
      Bench::Row("plan", "median plan drawing alone, " + name + ", minimap / plan view",
                 drawing[0] + " / " + drawing[1]);
      Bench::Row("plan", "plan drawing per covered pixel, " + name + ", minimap / plan view",
                 perPixel[0] + " / " + perPixel[1] + " ns");
    }
    Bench::Row("plan", "median frame, " + largest.name + ", plain / with the plan view",
               Reported(result.reported, "shipped.plain.frame") + " / " +
                 Reported(result.reported, "shipped.plan.frame") + " ms");

    const ChildResult dead = RunChild({"dead-child", folder.Path().string(), std::to_string(largest.id)}, start);
    const std::tuple<std::string, std::string, double> maps[] = {{"shipped", largest.name, 1.0},
                                                                 {"maze", "100 x 100 maze, 40 blocks", 5.0},
                                                                 {"room", "256 x 256 room, 2 blocks", 5.0}};
    for (const auto& [key, name, goal] : maps)
    {
      Bench::Row("plan", "dead-block check, " + name + ", dead cells once per map",
                 Reported(dead.reported, key + ".deadmake") + " ms");
      for (const char* which : {"median", "slowest"})
      {
        const double milliseconds = std::stod(Reported(dead.reported, key + ".dead" + which));
        Bench::Row("plan", std::string("dead-block check after a push, ") + name + ", " + which,
                   Bench::Format("%.3f ms", milliseconds), Bench::Format("< %.0f ms", goal), milliseconds < goal);
      }
    }
    const double hintLimit = static_cast<double>(HintSearch::DefaultTimeLimit.count());
    const double hint = std::stod(Reported(dead.reported, "room.hint"));
    const bool found = Reported(dead.reported, "room.hintfound") == "1";
    Bench::Row("plan", "hint on a 256 x 256 level with a few blocks",
               Bench::Format("%.0f ms, %s", hint, found ? "push found" : "none found"),
               Bench::Format("found, < %.0f ms", hintLimit), found && hint < hintLimit);
  }
}

namespace
{
  void MeasureRestart(const ScratchFolder& folder)
  {
    // The largest level the solver reads, 179 x 179, and the largest the game plays.
    for (const int side : {256, 179})
    {
      std::int64_t start = 0;
      const ChildResult result = RunChild({"restart-child", folder.Path().string(), std::to_string(side)}, start);
      const std::string level = Bench::Format("%d x %d level with %d goals", side, side, RestartGoals);
      const double median = std::stod(Reported(result.reported, "restartmedian"));
      const double slowest = std::stod(Reported(result.reported, "restartslowest"));
      Bench::Row("warning", "restart of a " + level + ", median of " + std::to_string(Restarts),
                 Bench::Format("%.1f ms", median), "< 50 ms", median < 50.0);
      Bench::Row("warning", "restart of a " + level + ", slowest of " + std::to_string(Restarts),
                 Bench::Format("%.1f ms", slowest), "< 50 ms", slowest < 50.0);
      const double check = std::stod(Reported(result.reported, "firstcheck"));
      Bench::Row("warning", "first warning check after a map start on the same level, " + std::to_string(side),
                 Bench::Format("%.3f ms", check), "< 5 ms", check < 5.0);
      Bench::Row("warning", "the warning's part of a start / of a restart, " + level,
                 Reported(result.reported, "warningstart") + " / " + Reported(result.reported, "warningrestart") +
                   " ms");
      Bench::Row("warning", "dead-block tables made on the worker thread, " + level,
                 Reported(result.reported, "tablesmade"));
      Bench::Row("warning", "peak resident memory, " + level, Bench::Format("%.0f MiB", result.peakMiB));
    }
  }
}

namespace
{
  void MeasureMenu(const ScratchFolder& folder)
  {
    std::int64_t start = 0;
    const ChildResult result = RunChild({"menu-child", folder.Path().string()}, start);
    const double black = std::stod(Reported(result.reported, "menu.black.frame"));
    const double dungeon = std::stod(Reported(result.reported, "menu.dungeon.frame"));
    const std::string window = Reported(result.reported, "menu.window");
    Bench::Row("menu", "median main menu frame at " + window + ", on black / with the dungeon",
               Bench::Format("%.2f / %.2f ms", black, dungeon));
    Bench::Row("menu", "main menu frame with the dungeon / on black", Bench::Format("%.2f", dungeon / black), "<= 2",
               dungeon <= 2.0 * black);
    const double blackShown = std::stod(Reported(result.reported, "menu.black.presented"));
    const double dungeonShown = std::stod(Reported(result.reported, "menu.dungeon.presented"));
    Bench::Row("menu", "median main menu frame presented, on black / with the dungeon",
               Bench::Format("%.2f / %.2f ms", blackShown, dungeonShown));
    Bench::Row("menu", "median main menu frame without an update between, on black / with the dungeon",
               Reported(result.reported, "menu.black.between") + " / " + Reported(result.reported, "menu.dungeon.between") +
                 " ms");
    Bench::Row("menu", "first main menu frame (the dungeon not read yet)",
               Reported(result.reported, "menu.dungeon.first") + " ms");
    Bench::Row("menu", "the update that reads the dungeon's map, then its first frame",
               Reported(result.reported, "menu.read") + " / " + Reported(result.reported, "menu.firstmapframe") + " ms");
    Bench::Row("menu", "resident memory the dungeon adds", Reported(result.reported, "menu.memory") + " MiB");
  }
}

int main(int argc, char** argv)
{
  try
  {
    setenv("SDL_VIDEO_DRIVER", "offscreen", 0);
    setenv("SDL_AUDIO_DRIVER", "dummy", 0);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "startup-child" && argc == 3)
    {
      fs::current_path(argv[2]);
      return StartUpChild();
    }
    if (mode == "plan-child" && argc == 4)
    {
      fs::current_path(argv[2]);
      return PlanChild(static_cast<unsigned>(std::stoul(argv[3])));
    }
    if (mode == "dead-child" && argc == 4)
    {
      fs::current_path(argv[2]);
      return DeadBlockChild(static_cast<unsigned>(std::stoul(argv[3])));
    }
    if (mode == "menu-child" && argc == 3)
    {
      fs::current_path(argv[2]);
      return MenuChild();
    }
    if (mode == "restart-child" && argc == 4)
    {
      fs::current_path(argv[2]);
      return RestartChild(std::stoi(argv[3]));
    }
    if (mode == "play-child" && argc == 6)
    {
      const std::string levelFile = argv[4];
      fs::current_path(argv[2]);
      return PlayChild(static_cast<unsigned>(std::stoul(argv[3])), levelFile, argv[5]);
    }

    std::filesystem::current_path(VELLMARCH_SOURCE_DIR);
    std::printf("Game runs on the %s video driver, %s audio\n", std::getenv("SDL_VIDEO_DRIVER"),
                std::getenv("SDL_AUDIO_DRIVER"));
    const ScratchFolder folder;
    if (mode.empty() || mode == "startup")
      MeasureStartUp(folder);
    if (mode.empty() || mode == "memory")
      MeasurePlay(folder);
    if (mode.empty() || mode == "plan")
      MeasurePlan(folder);
    if (mode.empty() || mode == "restart")
      MeasureRestart(folder);
    if (mode.empty() || mode == "menu")
      MeasureMenu(folder);
    return 0;
  }
  catch (const std::exception& error)
  {
    std::fprintf(stderr, "bench_game failed: %s\n", error.what());
    return 1;
  }
}
