// Speed of the map: loading the largest shipped map and a generated 64 x 64 map with 64
// lights, and the frames of a walk through the largest shipped map (update, draw, finish)
// drawn the plain way, the fast way, and with a plain textured shader in one draw call (the
// floor no map drawing can go below). Also compares the pictures of the plain and the fast
// way. Needs no display: SDL's offscreen driver with Mesa's software renderer.
#include "BenchTable.h"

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
  constexpr int Width = 1280;
  constexpr int Height = 768;
  constexpr unsigned long long UpdateStep = 33333;
  constexpr std::uint64_t TicksPerSecond = 1'000'000;
  constexpr int MaxFrames = 450;
  // Frames whose pictures are compared between the plain and the fast way.
  constexpr int ComparedEvery = 25;

  using Clock = std::chrono::steady_clock;

  double Milliseconds(Clock::duration duration)
  {
    return std::chrono::duration<double, std::milli>(duration).count();
  }

  double Percentile(std::vector<double> values, double fraction)
  {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
  }

  class Window
  {
  public:
    Window()
    {
      setenv("SDL_VIDEO_DRIVER", "offscreen", 0);
      if (!SDL_Init(SDL_INIT_VIDEO))
        throw std::runtime_error(std::string("SDL_Init failed: ") + SDL_GetError());
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
      SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
      SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
      mWindow = SDL_CreateWindow("bench_map", Width, Height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
      if (!mWindow)
        throw std::runtime_error(std::string("SDL_CreateWindow failed: ") + SDL_GetError());
      mContext = SDL_GL_CreateContext(mWindow);
      if (!mContext || gladLoadGL(reinterpret_cast<GLADloadfunc>(SDL_GL_GetProcAddress)) == 0)
        throw std::runtime_error("No OpenGL 3.3 context");
      glViewport(0, 0, Width, Height);
      // The game's fixed state.
      glEnable(GL_DEPTH_TEST);
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      glFrontFace(GL_CCW);
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    ~Window()
    {
      SDL_GL_DestroyContext(mContext);
      SDL_DestroyWindow(mWindow);
      SDL_Quit();
    }

  private:
    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
  };

  // What a map needs around it: the framework, the map's resources and the player actions.
  class World
  {
  public:
    World()
    {
      mFramework.mWindowWidth = Width;
      mFramework.mWindowHeight = Height;
      mFramework.mGameSettings = std::make_unique<GameSettings>();
      const ResourceList list = ReadResourceList(ResourceListFilePath);
      for (const char* name : {"DecalsConfigFile", "FloorDecalsConfigFile", "CeilingDecalsConfigFile", "FloorTextures",
                               "FloorDecalTextures", "WallTextures", "WallDecalTextures", "CeilingTextures",
                               "CeilingDecalTextures", "push.wav", "cannot.wav", "goal.wav"})
      {
        const auto& [type, information] = list.at(name);
        mResources.LoadResource(name, type, information);
      }
      mContext.framework = &mFramework;
      mContext.resourceManager = &mResources;
      for (std::uint8_t type = 0; type <= static_cast<std::uint8_t>(Utils::PlayerActionType::RestartMap); ++type)
        mActions[static_cast<Utils::PlayerActionType>(type)] = Utils::PlayerAction{};
    }

    ~World() { mFramework.CleanUp(); }

    std::unique_ptr<Map> Load(const std::string& path)
    {
      auto map = std::make_unique<Map>(&mContext, TicksPerSecond);
      if (!map->LoadFromFile(1, path, "data/base/", &mResources, mActions, 0))
        throw std::runtime_error("Could not load " + path);
      // The play state's defaults: the settings' field of view and this state of its program.
      map->GetPlayerCamera()->SetFieldOfView(60.0f);
      const Program& program = map->GetProgram();
      program.Use();
      program.SetUniform("vlmTextureArray[0].textureArrayLayer", -1);
      program.SetUniform("vlmTextureArray[0].color", glm::vec4(255.0f));
      return map;
    }

    Utils::PlayerActionMap& Actions() { return mActions; }

  private:
    Framework mFramework;
    ResourceManager mResources;
    StateContext mContext;
    Utils::PlayerActionMap mActions;
  };

  // The shipped map with the most cells.
  std::string LargestShippedMap()
  {
    std::string largest;
    long long cells = -1;
    for (const auto& entry : std::filesystem::directory_iterator("data/maps"))
    {
      if (entry.path().extension() != ".json")
        continue;
      kelJSON::kelJSONStream stream;
      kelJSON::kelJSONData document;
      if (!stream.ParseFile(entry.path().string(), document, kelJSON::kelJSONType::JSON))
        continue;
      const long long size = std::stoll(document["Width"].toString()) * std::stoll(document["Height"].toString());
      if (size > cells || (size == cells && entry.path().string() < largest))
      {
        cells = size;
        largest = entry.path().string();
      }
    }
    return largest;
  }

  // A 64 x 64 map: outer walls, a pillar every fourth cell, a block, 64 lights on an even
  // grid, and 64 sectors of 8 x 8 cells that each see their neighbours.
  std::string GeneratedMap()
  {
    constexpr int Size = 64;
    std::string floor, walls, ceiling, sectors;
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
        const bool light = x % 8 == 4 && y % 8 == 2;
        add(floor, "{" + cell(x, y) + ", \"TypeID\": " + std::to_string((x * 7 + y) % 3) +
                     (light ? ", \"Parameters\": [{\"Type\": \"double\", \"Name\": \"Light Source Brightness\", "
                              "\"Value\": 1.3}, {\"Type\": \"double\", \"Name\": \"Light Source Height\", \"Value\": "
                              "0.62}, {\"Type\": \"Color\", \"Name\": \"Light Source Color\", \"Value\": \"255,150,70\"}]"
                            : "") +
                     "}");
        add(ceiling, "{" + cell(x, y) + ", \"TypeID\": " + std::to_string((x + y * 3) % 3) + "}");
      }
    add(walls, "{" + cell(2, 3) + ", \"TypeID\": 1, \"Parameters\": [{\"Type\": \"Choices\", \"Name\": \"Type\", "
                                  "\"Value\": 0}, {\"Type\": \"Texture\", \"Name\": \"Texture\", \"Value\": 1}]}");
    for (int sy = 0; sy < 8; ++sy)
      for (int sx = 0; sx < 8; ++sx)
      {
        std::string next;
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

  // Walks to the cell farthest from the spawn and back, one step or quarter turn at a time,
  // around walls and blocks. Directions as the player's camera direction: 0 +z, 1 +x, 2 -z, 3 -x.
  class Route
  {
  public:
    explicit Route(Map& map)
    {
      const glm::vec3& start = map.GetPlayer()->GetPosition();
      const glm::ivec2 spawn(static_cast<int>(start.x), static_cast<int>(start.z));
      const std::vector<glm::ivec2> there = Path(map, spawn, Farthest(map, spawn));
      mCells.assign(there.begin(), there.end());
      for (auto back = there.rbegin() + 1; back != there.rend(); ++back)
        mCells.push_back(*back);
    }

    // Presses the next action while the player stands still; false when the walk is over.
    bool Next(Map& map, Utils::PlayerActionMap& actions)
    {
      const Player& player = *map.GetPlayer();
      if (player.GetMovementState() != PlayerMovementState::Idle)
        return true;
      const glm::vec3& position = player.GetPosition();
      const glm::ivec2 here(static_cast<int>(position.x), static_cast<int>(position.z));
      while (!mCells.empty() && mCells.front() == here)
        mCells.pop_front();
      if (mCells.empty())
        return false;
      const glm::ivec2 step = mCells.front() - here;
      const int wanted = step.y > 0 ? 0 : step.x > 0 ? 1 : step.y < 0 ? 2 : 3;
      const int facing = player.GetCameraDir();
      if (facing == wanted)
        actions.at(Utils::PlayerActionType::MoveForward).active = true;
      else
        actions.at((wanted - facing + 4) % 4 == 1 ? mTurnTowardsNext : mTurnTowardsPrevious).active = true;
      return true;
    }

    // Which turn goes which way is learnt from the first turn.
    Utils::PlayerActionType mTurnTowardsNext = Utils::PlayerActionType::TurnLeft;
    Utils::PlayerActionType mTurnTowardsPrevious = Utils::PlayerActionType::TurnRight;

  private:
    static bool Free(Map& map, const glm::ivec2& cell)
    {
      return map.GetTile(0, cell.x, cell.y) && !map.GetTileIsBlocking(Map::WallGrid, cell.x, cell.y);
    }

    static std::map<std::pair<int, int>, glm::ivec2> Search(Map& map, const glm::ivec2& from, glm::ivec2& last)
    {
      std::map<std::pair<int, int>, glm::ivec2> cameFrom{{{from.x, from.y}, from}};
      std::deque<glm::ivec2> open{from};
      last = from;
      while (!open.empty())
      {
        const glm::ivec2 cell = open.front();
        open.pop_front();
        last = cell;
        for (const glm::ivec2 step : {glm::ivec2(1, 0), glm::ivec2(-1, 0), glm::ivec2(0, 1), glm::ivec2(0, -1)})
        {
          const glm::ivec2 next = cell + step;
          if (Free(map, next) && cameFrom.emplace(std::make_pair(next.x, next.y), cell).second)
            open.push_back(next);
        }
      }
      return cameFrom;
    }

    static glm::ivec2 Farthest(Map& map, const glm::ivec2& from)
    {
      glm::ivec2 last;
      Search(map, from, last);
      return last;
    }

    static std::vector<glm::ivec2> Path(Map& map, const glm::ivec2& from, const glm::ivec2& to)
    {
      glm::ivec2 last;
      const auto cameFrom = Search(map, from, last);
      std::vector<glm::ivec2> path{to};
      while (path.back() != from)
        path.push_back(cameFrom.at({path.back().x, path.back().y}));
      std::reverse(path.begin(), path.end());
      return path;
    }

    std::deque<glm::ivec2> mCells;
  };

  // The floor: the same faces in world space drawn with a plain textured shader in one call.
  class FloorRenderer
  {
  public:
    FloorRenderer()
    {
      mProgram = Program::LoadFromMemory(
        "#version 330 core\nlayout(location = 0) in vec3 position;\nlayout(location = 1) in vec3 texCoords;\n"
        "uniform mat4 camera;\nout vec3 uv;\n"
        "void main() { uv = texCoords; gl_Position = camera * vec4(position, 1.0); }\n",
        "#version 330 core\nuniform sampler2DArray surfaces;\nin vec3 uv;\nout vec4 color;\n"
        "void main() { color = texture(surfaces, uv); }\n");
      glGenVertexArrays(1, &mVertexArray);
      glBindVertexArray(mVertexArray);
      glGenBuffers(1, &mVertexBuffer);
      glGenBuffers(1, &mIndexBuffer);
      glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<const void*>(12));
      glBindVertexArray(0);
    }

    ~FloorRenderer()
    {
      glDeleteBuffers(1, &mIndexBuffer);
      glDeleteBuffers(1, &mVertexBuffer);
      glDeleteVertexArrays(1, &mVertexArray);
    }

    void Render(const MapFrame& frame)
    {
      std::vector<GLuint> indices;
      for (const MapFrame::Surfaces* surfaces : {&frame.floors, &frame.walls, &frame.ceilings})
        for (const Shape* shape : surfaces->shapes)
        {
          const auto& [first, count] = Faces(*shape);
          for (GLuint face = 0; face < count; ++face)
            for (GLuint corner : {0u, 1u, 2u, 0u, 2u, 3u})
              indices.push_back(first + face * 4 + corner);
        }
      if (mUploaded != mVertices.size())
      {
        glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mVertices.size() * sizeof(float)), mVertices.data(),
                     GL_STATIC_DRAW);
        mUploaded = mVertices.size();
      }
      mProgram->Use();
      mProgram->SetUniform("camera", frame.camera);
      glBindTexture(GL_TEXTURE_2D_ARRAY, frame.walls.textureArray);
      mProgram->SetUniform("surfaces", 0);
      glBindVertexArray(mVertexArray);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                   GL_STREAM_DRAW);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
      glBindVertexArray(0);
    }

  private:
    // First vertex and face count of the shape, read back once.
    std::pair<GLuint, GLuint> Faces(const Shape& shape)
    {
      auto known = mShapes.find(&shape);
      if (known != mShapes.end())
        return known->second;
      const GLuint first = static_cast<GLuint>(mVertices.size() / 6);
      for (std::size_t index = 0; index < shape.GetMeshes().size(); ++index)
      {
        std::vector<Vertex> vertices(4);
        glBindBuffer(GL_COPY_READ_BUFFER, shape.GetMeshes()[index]->VertexBuffer());
        glGetBufferSubData(GL_COPY_READ_BUFFER, 0, 4 * sizeof(Vertex), vertices.data());
        const glm::mat4& model = shape.GetTransforms()[index]->GetTransform();
        for (const Vertex& vertex : vertices)
        {
          const glm::vec3 world(model * glm::vec4(vertex.position, 1.0f));
          mVertices.insert(mVertices.end(), {world.x, world.y, world.z, vertex.texCoords.x, vertex.texCoords.y,
                                             vertex.texCoords.z});
        }
      }
      glBindBuffer(GL_COPY_READ_BUFFER, 0);
      return mShapes[&shape] = {first, static_cast<GLuint>(shape.GetMeshes().size())};
    }

    std::unique_ptr<Program> mProgram;
    GLuint mVertexArray = 0;
    GLuint mVertexBuffer = 0;
    GLuint mIndexBuffer = 0;
    std::vector<float> mVertices;
    std::size_t mUploaded = 0;
    std::map<const Shape*, std::pair<GLuint, GLuint>> mShapes;
  };

  struct Walk
  {
    std::vector<double> frameTimes;
    std::vector<std::vector<std::uint8_t>> pictures;
    double drawCalls = 0.0;
    double uniformUpdates = 0.0;
    double litTexels = 0.0;
  };

  enum class Way
  {
    Plain,
    Fast,
    Floor
  };

  double ProcessCpuMilliseconds()
  {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
  }

  Walk WalkThrough(World& world, const std::string& path, Way way, bool keepPictures)
  {
    auto map = world.Load(path);
    Route route(*map);
    PlainMapRenderer plain;
    FloorRenderer floor;
    Walk walk;
    const Program& program = map->GetProgram();
    int frames = 0;
    bool learnt = false;
    std::vector<std::uint8_t> picture(static_cast<std::size_t>(Width * Height * 4));
    while (frames < MaxFrames)
    {
      const int facing = map->GetPlayer()->GetCameraDir();
      const bool walking = route.Next(*map, world.Actions());
      const bool turning = world.Actions().at(route.mTurnTowardsNext).active;
      if (!walking)
        break;
      const auto start = Clock::now();
      map->Update(world.Actions(), UpdateStep);
      glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      if (way == Way::Plain)
        plain.Render(program, map->GatherFrame());
      else if (way == Way::Fast)
        map->Render(program);
      else
        floor.Render(map->GatherFrame());
      glFinish();
      walk.frameTimes.push_back(Milliseconds(Clock::now() - start));
      if (!learnt && turning)
      {
        // A turn ends after some updates; the first one tells which way it goes.
        while (map->GetPlayer()->GetMovementState() != PlayerMovementState::Idle)
          map->Update(world.Actions(), UpdateStep);
        if ((map->GetPlayer()->GetCameraDir() - facing + 4) % 4 != 1)
          std::swap(route.mTurnTowardsNext, route.mTurnTowardsPrevious);
        learnt = true;
      }
      if (keepPictures && frames % ComparedEvery == 0)
      {
        glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
        walk.pictures.push_back(picture);
      }
      ++frames;
    }
    const MapRenderCounters counters = way == Way::Plain ? plain.Counters() : map->RenderCounters();
    walk.drawCalls = static_cast<double>(counters.drawCalls) / frames;
    walk.uniformUpdates = static_cast<double>(counters.uniformUpdates) / frames;
    walk.litTexels = static_cast<double>(counters.litTexels) / frames;
    return walk;
  }
}

// "bench_map load" measures only the loading, for profiling it.
int main(int argc, char** argv)
{
  try
  {
    setvbuf(stdout, nullptr, _IONBF, 0);
    std::filesystem::current_path(VELLMARCH_SOURCE_DIR);
    Window window;
    World world;

    const std::string largest = LargestShippedMap();
    const auto generated = std::filesystem::temp_directory_path() / ("bench_map_" + std::to_string(getpid()) + ".json");
    std::ofstream(generated) << GeneratedMap();
    const auto loadRow = [](const std::string& name, double milliseconds) {
      Bench::Row("map", "load " + name + ", median of 5", Bench::Format("%.1f ms", milliseconds), "< 50 ms",
                 milliseconds < 50.0);
    };
    loadRow(std::filesystem::path(largest).stem().string(), LoadMilliseconds(world, largest));
    loadRow("generated 64 x 64, 64 lights", LoadMilliseconds(world, generated.string()));
    std::filesystem::remove(generated);
    if (argc > 1 && std::string(argv[1]) == "load")
      return 0;

    const double cpuBefore = ProcessCpuMilliseconds();
    const auto wallBefore = Clock::now();
    // The walk is the same every time; pictures are read outside the timed part.
    const Walk plainPictures = WalkThrough(world, largest, Way::Plain, true);
    const Walk fastPictures = WalkThrough(world, largest, Way::Fast, true);
    const Walk floor = WalkThrough(world, largest, Way::Floor, false);
    const double load = (ProcessCpuMilliseconds() - cpuBefore) / Milliseconds(Clock::now() - wallBefore);
    const Walk& plain = plainPictures;
    const Walk& fast = fastPictures;
    int maxDifference = 0;
    double sumDifference = 0.0;
    std::size_t values = 0, overTwo = 0;
    for (std::size_t p = 0; p < std::min(plainPictures.pictures.size(), fastPictures.pictures.size()); ++p)
      for (std::size_t i = 0; i < plainPictures.pictures[p].size(); ++i)
      {
        if (i % 4 == 3)
          continue;
        const int difference = std::abs(plainPictures.pictures[p][i] - fastPictures.pictures[p][i]);
        maxDifference = std::max(maxDifference, difference);
        sumDifference += difference;
        overTwo += difference > 2 ? 1 : 0;
        ++values;
      }


    // A frame is an update, the drawing and glFinish.
    Bench::Row("map", "walk through " + std::filesystem::path(largest).stem().string(),
               Bench::Format("%zu frames %dx%d", fast.frameTimes.size(), Width, Height));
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
    return 0;
  }
  catch (const std::exception& error)
  {
    std::printf("bench_map failed: %s\n", error.what());
    return 1;
  }
}
