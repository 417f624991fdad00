// What the map benchmarks share: a hidden window with the game's OpenGL state, the map's
// resources and player actions, a walk from the spawn to the farthest cell and back, and
// the floor renderer (the same faces with a plain textured shader in one draw call).
#pragma once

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
#include <ctime>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Vellmarch::BenchSupport
{
  // The window's size in pixels, used for the viewport and for the RGBA picture buffer of Width *
  // Height * 4 bytes that glReadPixels fills.
  inline constexpr int Width = 1280;
  inline constexpr int Height = 768;
  // Passed to Map::Update each frame; with the TicksPerSecond handed to each Map this is about
  // 33.3 ms of game time, roughly 30 updates a second.
  inline constexpr unsigned long long UpdateStep = 33333;
  inline constexpr std::uint64_t TicksPerSecond = 1'000'000;
  // The walk is cut after this many frames, so at most 18 pictures are kept (frames 0, 25, ...,
  // 425).
  inline constexpr int MaxFrames = 450;
  // Frames whose pictures are compared between the plain and the fast way.
  inline constexpr int ComparedEvery = 25;

  using Clock = std::chrono::steady_clock;

  inline double Milliseconds(Clock::duration duration)
  {
    return std::chrono::duration<double, std::milli>(duration).count();
  }

  // Nearest-rank percentile on a sorted copy, rounding to the nearest index: for 5 values and
  // fraction 0.9 the index is 0.9 * 4 + 0.5 = 4.1, truncated to 4, the largest. The fraction is
  // expected in 0 to 1 and the values non-empty.
  inline double Percentile(std::vector<double> values, double fraction)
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
      // The last argument 0 keeps a driver already chosen in the environment.
      setenv("SDL_VIDEO_DRIVER", "offscreen", 0);
      if (!SDL_Init(SDL_INIT_VIDEO))
        throw std::runtime_error(std::string("SDL_Init failed: ") + SDL_GetError());
      // The attributes are set before the window and context exist, because they apply to contexts
      // created afterwards.
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
      SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
      SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
      mWindow = SDL_CreateWindow("bench_map", Width, Height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
      if (!mWindow)
        throw std::runtime_error(std::string("SDL_CreateWindow failed: ") + SDL_GetError());
      mContext = SDL_GL_CreateContext(mWindow);
      // A missing context and a failed load of the OpenGL functions both end in the same
      // exception.
      if (!mContext || gladLoadGL(reinterpret_cast<GLADloadfunc>(SDL_GL_GetProcAddress)) == 0)
        throw std::runtime_error("No OpenGL 3.3 context");
      glViewport(0, 0, Width, Height);
      // The game's fixed state.
      glEnable(GL_DEPTH_TEST);
      // Back faces are culled with counter-clockwise fronts and alpha is blended, so every
      // renderer compared draws under the same state.
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      glFrontFace(GL_CCW);
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    ~Window()
    {
      // Torn down in reverse order of creation, with SDL shut down last.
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
      // Each name below must be in the resource list, since list.at throws std::out_of_range for a
      // missing one.
      const ResourceList list = ReadResourceList(ResourceListFilePath);
      for (const char* name : {"DecalsConfigFile", "FloorDecalsConfigFile", "CeilingDecalsConfigFile", "FloorTextures",
                               "FloorDecalTextures", "WallTextures", "WallDecalTextures", "CeilingTextures",
                               "CeilingDecalTextures", "push.wav", "cannot.wav", "goal.wav"})
      {
        const auto& [type, information] = list.at(name);
        mResources.LoadResource(name, type, information);
      }
      // Maps made by Load and LoadDocument get the address of mContext, so they use this World's
      // framework and resources.
      mContext.framework = &mFramework;
      mContext.resourceManager = &mResources;
      // Each action type whose value runs from 0 to RestartMap's gets a default entry, so the
      // actions.at calls in Route::Next and WalkThrough find their keys.
      for (std::uint8_t type = 0; type <= static_cast<std::uint8_t>(Utils::PlayerActionType::RestartMap); ++type)
        mActions[static_cast<Utils::PlayerActionType>(type)] = Utils::PlayerAction{};
    }

    ~World() { mFramework.CleanUp(); }

    std::unique_ptr<Map> Load(const std::string& path)
    {
      auto map = std::make_unique<Map>(&mContext, TicksPerSecond);
      // A failed load throws with the path in its message; unlike LoadDocument, blocks already on
      // goals are not settled here.
      if (!map->LoadFromFile(1, path, "data/base/", &mResources, mActions, 0))
        throw std::runtime_error("Could not load " + path);
      return Prepared(std::move(map));
    }

    // A map document as an imported level hands it to the play state.
    std::unique_ptr<Map> LoadDocument(kelJSON::kelJSONData document)
    {
      auto map = std::make_unique<Map>(&mContext, TicksPerSecond);
      if (!map->LoadFromDocument(1, "level", std::move(document), "data/base/", &mResources, mActions, 0))
        throw std::runtime_error("Could not load the level");
      map->SettleBlocksOnGoals();
      return Prepared(std::move(map));
    }

    Utils::PlayerActionMap& Actions() { return mActions; }

  private:
    // Both loaders end here: a 60 degree field of view, and the map's program left in use with
    // layer -1 and colour 255 for texture array 0.
    static std::unique_ptr<Map> Prepared(std::unique_ptr<Map> map)
    {
      // The play state's defaults: the settings' field of view and this state of its program.
      map->GetPlayerCamera()->SetFieldOfView(60.0f);
      const Program& program = map->GetProgram();
      program.Use();
      program.SetUniform("vlmTextureArray[0].textureArrayLayer", -1);
      program.SetUniform("vlmTextureArray[0].color", glm::vec4(255.0f));
      return map;
    }

    Framework mFramework;
    ResourceManager mResources;
    StateContext mContext;
    Utils::PlayerActionMap mActions;
  };

  // Walks to the cell farthest from the spawn and back, one step or quarter turn at a time,
  // around walls and blocks. Directions as the player's camera direction: 0 +z, 1 +x, 2 -z, 3 -x.
  class Route
  {
  public:
    explicit Route(Map& map)
    {
      // The spawn cell comes from the player's x and z truncated to int; z becomes the cell's y.
      const glm::vec3& start = map.GetPlayer()->GetPosition();
      const glm::ivec2 spawn(static_cast<int>(start.x), static_cast<int>(start.z));
      const std::vector<glm::ivec2> there = Path(map, spawn, Farthest(map, spawn));
      mCells.assign(there.begin(), there.end());
      // The way back starts one cell before the end so the farthest cell is not listed twice: a
      // path A, B, C gives A, B, C, B, A. With only the spawn free, rbegin() + 1 is rend() and
      // nothing is added.
      for (auto back = there.rbegin() + 1; back != there.rend(); ++back)
        mCells.push_back(*back);
    }

    // Presses the next action while the player stands still; false when the walk is over.
    bool Next(Map& map, Utils::PlayerActionMap& actions)
    {
      const Player& player = *map.GetPlayer();
      // While a move or turn is still running nothing is pressed, and true keeps the walk going
      // through those updates.
      if (player.GetMovementState() != PlayerMovementState::Idle)
        return true;
      const glm::vec3& position = player.GetPosition();
      const glm::ivec2 here(static_cast<int>(position.x), static_cast<int>(position.z));
      // Cells the player already stands on are dropped, which removes the spawn at the start and
      // each cell as it is reached.
      while (!mCells.empty() && mCells.front() == here)
        mCells.pop_front();
      if (mCells.empty())
        return false;
      const glm::ivec2 step = mCells.front() - here;
      // The next cell is one step away: (0, 1) gives 0, (1, 0) gives 1, (0, -1) gives 2 and (-1,
      // 0) gives 3.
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
    // A first guess; WalkThrough swaps the two after the first turn if it went the other way.
    Utils::PlayerActionType mTurnTowardsPrevious = Utils::PlayerActionType::TurnRight;

  private:
    static bool Free(Map& map, const glm::ivec2& cell)
    {
      // A cell is walkable when its tile at index 0 exists and the wall grid does not block it.
      return map.GetTile(0, cell.x, cell.y) && !map.GetTileIsBlocking(Map::WallGrid, cell.x, cell.y);
    }

    // Breadth-first search: cameFrom maps each reached cell to the cell it was reached from, with
    // the start mapped to itself, and emplace failing for a known cell keeps every cell out of the
    // queue a second time. last ends as the last cell taken from the queue, one with the most
    // steps from the start.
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

    // The search runs again and the path is followed back from to through cameFrom until from; to
    // must have been reached, or at throws.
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
      // The vertex shader takes world-space positions and three texture coordinates, the third
      // picking the array layer, and the fragment shader only samples the array.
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
      // The element buffer binding is stored in the vertex array, so Render's glBufferData on
      // GL_ELEMENT_ARRAY_BUFFER, made while that array is bound, fills mIndexBuffer.
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);
      glEnableVertexAttribArray(0);
      // Interleaved 6 floats a vertex, a stride of 24 bytes: position at byte 0, texture
      // coordinates at byte 12.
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
      // Indices are rebuilt every frame from the shapes the frame lists, each face as two
      // triangles of its four vertices: face 3 of a shape starting at vertex 100 gives 112, 113,
      // 114, 112, 114, 115.
      std::vector<GLuint> indices;
      for (const MapFrame::Surfaces* surfaces : {&frame.floors, &frame.walls, &frame.ceilings})
        for (const Shape* shape : surfaces->shapes)
        {
          const auto& [first, count] = Faces(*shape);
          for (GLuint face = 0; face < count; ++face)
            for (GLuint corner : {0u, 1u, 2u, 0u, 2u, 3u})
              indices.push_back(first + face * 4 + corner);
        }
      // mVertices only grows, so an unchanged size means nothing new was gathered and the buffer
      // is not uploaded again.
      if (mUploaded != mVertices.size())
      {
        glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mVertices.size() * sizeof(float)), mVertices.data(),
                     GL_STATIC_DRAW);
        mUploaded = mVertices.size();
      }
      mProgram->Use();
      mProgram->SetUniform("camera", frame.camera);
      // Floors, walls and ceilings are all sampled from the walls' texture array.
      glBindTexture(GL_TEXTURE_2D_ARRAY, frame.walls.textureArray);
      mProgram->SetUniform("surfaces", 0);
      glBindVertexArray(mVertexArray);
      // The index buffer is refilled each frame with the vertex array bound, so its element buffer
      // receives the data.
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                   GL_STREAM_DRAW);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
      glBindVertexArray(0);
    }

  private:
    // First vertex and face count of the shape, gathered once.
    std::pair<GLuint, GLuint> Faces(const Shape& shape)
    {
      auto known = mShapes.find(&shape);
      if (known != mShapes.end())
        return known->second;
      // The first vertex index is the float count divided by the 6 floats of a vertex.
      const GLuint first = static_cast<GLuint>(mVertices.size() / 6);
      for (std::size_t index = 0; index < shape.GetMeshes().size(); ++index)
      {
        const std::vector<Vertex>& vertices = shape.GetMeshes()[index]->Vertices();
        const glm::mat4& model = shape.GetTransforms()[index]->GetTransform();
        for (const Vertex& vertex : vertices)
        {
          const glm::vec3 world(model * glm::vec4(vertex.position, 1.0f));
          mVertices.insert(mVertices.end(), {world.x, world.y, world.z, vertex.texCoords.x, vertex.texCoords.y,
                                             vertex.texCoords.z});
        }
      }
      // The count is the number of meshes, and Render takes four vertices per mesh as one face.
      // Shapes are cached by address, so a shape met again draws from the vertices gathered the
      // first time.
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
    // Milliseconds of each timed frame, the RGBA pictures kept, and the renderer's counters
    // averaged over the frames walked.
    std::vector<double> frameTimes;
    std::vector<std::vector<std::uint8_t>> pictures;
    double drawCalls = 0.0;
    double uniformUpdates = 0.0;
    double litTexels = 0.0;
  };

  // Plain draws the gathered frame with PlainMapRenderer, Fast with the map's own Render, Floor
  // with FloorRenderer.
  enum class Way
  {
    Plain,
    Fast,
    Floor
  };

  // Processor time of all threads of this process, in milliseconds.
  inline double ProcessCpuMilliseconds()
  {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
  }

  // Frames while the route is walked, at most MaxFrames, each an update, the drawing and
  // glFinish; the pictures of every ComparedEvery-th frame when asked.
  inline Walk WalkThrough(World& world, std::unique_ptr<Map> map, Way way, bool keepPictures)
  {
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
      // The facing before this frame's press, compared after the first turn to learn its
      // direction.
      const int facing = map->GetPlayer()->GetCameraDir();
      const bool walking = route.Next(*map, world.Actions());
      // Read after Next has pressed, so only a press of mTurnTowardsNext counts as the first turn.
      const bool turning = world.Actions().at(route.mTurnTowardsNext).active;
      // The frame that ends the walk is neither timed nor counted.
      if (!walking)
        break;
      // The time covers the update, the drawing and glFinish, so the OpenGL work of the frame is
      // included.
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
      // The updates that finish the first turn run outside the timing. Facing 0 and ending at 3
      // gives (3 - 0 + 4) % 4 = 3, not 1, so the two turn actions are swapped.
      if (!learnt && turning)
      {
        // A turn ends after some updates; the first one tells which way it goes.
        while (map->GetPlayer()->GetMovementState() != PlayerMovementState::Idle)
          map->Update(world.Actions(), UpdateStep);
        if ((map->GetPlayer()->GetCameraDir() - facing + 4) % 4 != 1)
          std::swap(route.mTurnTowardsNext, route.mTurnTowardsPrevious);
        learnt = true;
      }
      // Frames 0, 25, 50 and so on are read back; the buffer is reused and each picture is copied
      // into the walk.
      if (keepPictures && frames % ComparedEvery == 0)
      {
        glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
        walk.pictures.push_back(picture);
      }
      ++frames;
    }
    // Plain reads its own renderer's counters, the other ways the map's, each divided by the
    // frames walked.
    const MapRenderCounters counters = way == Way::Plain ? plain.Counters() : map->RenderCounters();
    walk.drawCalls = static_cast<double>(counters.drawCalls) / frames;
    walk.uniformUpdates = static_cast<double>(counters.uniformUpdates) / frames;
    walk.litTexels = static_cast<double>(counters.litTexels) / frames;
    return walk;
  }
}
