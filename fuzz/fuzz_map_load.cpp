// Feeds arbitrary bytes to the map loader as a map file, with the game's own tile
// definitions: every document must load or be refused, only the JSON reader itself may
// raise an error, and a loaded map must hold four full layers of well-typed tiles. A loaded
// map is then built into geometry (errors of the built map are clear messages, not faults),
// played with a few hundred random player actions and drawn once.
#include "core/StateContext.h"
#include "framework/Framework.h"
#include "kelJSON/kelJSONStream.h"
#include "render/Program.h"
#include "resources/ResourceList.h"
#include "resources/ResourceManager.h"
#include "world/map/Map.h"
#include "world/map/MapHandler.h"
#include "world/play/Player.h"

#include <SDL3/SDL.h>
#include <glad/gl.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <unistd.h>

using namespace Vellmarch;

namespace
{
const std::string BasePath = std::string(VELLMARCH_SOURCE_DIR) + "/data/base/";
// The fixed update step, and a counter that makes it a thirtieth of a second.
constexpr unsigned long long UpdateStep = 33333;
constexpr std::uint64_t TicksPerSecond = 1'000'000;
constexpr int Actions = 300;
// Larger maps take no other paths, only far longer to build.
constexpr std::int32_t MaxBuiltCells = 64 * 64;

const std::string& ScratchFile()
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("fuzz_map_load_" + std::to_string(getpid()) + ".json")).string();
    return path;
}

// The map reads its definitions and shaders from the game's folder, as the game runs.
class InGameFolder
{
public:
    InGameFolder() : mPrevious(std::filesystem::current_path()) { std::filesystem::current_path(VELLMARCH_SOURCE_DIR); }
    ~InGameFolder() { std::filesystem::current_path(mPrevious); }

private:
    std::filesystem::path mPrevious;
};

// A hidden window with an OpenGL context, the map's resources and the player actions,
// made once for the whole run.
struct World
{
    World()
    {
        setenv("SDL_VIDEO_DRIVER", "offscreen", 0);
        if (!SDL_Init(SDL_INIT_VIDEO))
            std::abort();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
        window = SDL_CreateWindow("fuzz_map_load", 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window || !SDL_GL_CreateContext(window) || gladLoadGL(reinterpret_cast<GLADloadfunc>(SDL_GL_GetProcAddress)) == 0)
            std::abort();
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);

        framework.mWindowWidth = 16;
        framework.mWindowHeight = 16;
        framework.mGameSettings = std::make_unique<GameSettings>();
        context.framework = &framework;
        context.resourceManager = &resources;
        for (std::uint8_t type = 0; type <= static_cast<std::uint8_t>(Utils::PlayerActionType::RestartMap); ++type)
            actions[static_cast<Utils::PlayerActionType>(type)] = Utils::PlayerAction{};

        InGameFolder inside;
        MapHandler().Init(MapHandler::ReadLayerFileNames(), "data/base/");
        const ResourceList list = ReadResourceList(ResourceListFilePath);
        for (const char* name : {"DecalsConfigFile", "FloorDecalsConfigFile", "CeilingDecalsConfigFile", "FloorTextures",
                                 "FloorDecalTextures", "WallTextures", "WallDecalTextures", "CeilingTextures",
                                 "CeilingDecalTextures", "push.wav", "cannot.wav", "goal.wav"})
        {
            const auto& [type, information] = list.at(name);
            resources.LoadResource(name, type, information);
        }
        program = Program::LoadFromFile("data/shaders/main.vert", "data/shaders/main.frag");
    }

    SDL_Window* window = nullptr;
    Framework framework;
    ResourceManager resources;
    StateContext context;
    Utils::PlayerActionMap actions;
    std::unique_ptr<Program> program;
};

World* TheWorld = nullptr;

bool ReaderThrows(const std::string& path)
{
    kelJSON::kelJSONStream stream;
    kelJSON::kelJSONData root;
    try
    {
        stream.ParseFile(path, root, kelJSON::kelJSONType::JSON);
    }
    catch (const std::exception&)
    {
        return true;
    }
    return false;
}

bool IsWellFormed(const MapHandler& handler)
{
    if (handler.mWidth <= 0 || handler.mHeight <= 0 || handler.mWidth > MapHandler::mMaxMapSide ||
        handler.mHeight > MapHandler::mMaxMapSide || handler.mTiles.size() != MapHandler::mNumOfMapLayers)
        return false;
    const auto cells = static_cast<std::size_t>(handler.mWidth) * static_cast<std::size_t>(handler.mHeight);
    for (unsigned layer = 0; layer < MapHandler::mNumOfMapLayers; ++layer)
    {
        if (handler.mTiles[layer].size() != cells)
            return false;
        const auto& table = MapHandler::GetTileParams(layer);
        for (const auto& tile : handler.mTiles[layer])
            if (!tile || tile->mTypeID >= table.size() || tile->mParams.size() != table[tile->mTypeID].size())
                return false;
    }
    return true;
}

bool PlayerIsOnTheMap(const Map& map)
{
    const glm::vec3& position = map.GetPlayer()->GetPosition();
    const MapHandler& handler = map.GetMapHandler();
    return position.x >= 0.0f && position.z >= 0.0f && position.x < static_cast<float>(handler.mWidth) &&
           position.z < static_cast<float>(handler.mHeight);
}

// Builds the loaded document into a live map and plays it with actions drawn from the input.
void BuildAndPlay(const std::uint8_t* data, std::size_t size)
{
    World& world = *TheWorld;
    std::unique_ptr<Map> map;
    {
        InGameFolder inside;
        map = std::make_unique<Map>(&world.context, TicksPerSecond);
    }
    for (auto& [type, action] : world.actions)
        action.active = false;
    try
    {
        if (!map->LoadFromFile(1, ScratchFile(), BasePath, &world.resources, world.actions, 0))
            __builtin_trap(); // the handler loaded this very document
    }
    catch (const std::exception&)
    {
        return;
    }

    std::seed_seq seed(data, data + size);
    std::mt19937 random(seed);
    for (int action = 0; action < Actions; ++action)
    {
        world.actions.at(static_cast<Utils::PlayerActionType>(random() % 7)).active = true;
        const int updates = 1 + static_cast<int>(random() % 24);
        for (int update = 0; update < updates; ++update)
            map->Update(world.actions, UpdateStep);
        if (!PlayerIsOnTheMap(*map))
            __builtin_trap();
    }
    world.program->Use();
    map->Render(*world.program);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    TheWorld = new World();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::ofstream(ScratchFile(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    MapHandler handler;
    bool loaded = false;
    try
    {
        loaded = handler.Load(ScratchFile(), BasePath);
    }
    catch (const std::exception&)
    {
        if (!ReaderThrows(ScratchFile()))
            __builtin_trap();
        return 0;
    }
    if (!loaded)
        return 0;
    if (!IsWellFormed(handler))
        __builtin_trap();
    if (handler.mWidth * handler.mHeight <= MaxBuiltCells)
        BuildAndPlay(data, size);
    return 0;
}
