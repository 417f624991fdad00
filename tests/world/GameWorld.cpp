/*
 * Builds and tears down what a live Map needs in a test and turns text drawings into map
 * documents. The constructor enters the source folder and creates the OpenGL context and resource
 * manager. It then loads only the resources a map uses, points the state context at the framework
 * and resources, and adds an inactive entry for each player action. Load and LoadText hand all of
 * this to Map::LoadFromFile, and Press, Update and UpdateUntilIdle step a map by the fixed
 * UpdateStep. TextMap::Document writes a map file's JSON layers from character rows.
 */
#include "GameWorld.h"

#include "framework/AudioMixer.h"
#include "resources/ResourceList.h"

#include <SDL3/SDL_hints.h>

#include <algorithm>

namespace Vellmarch::Test
{
  namespace
  {
    // Each name must be in the resource list, since list.at throws otherwise.
    const char* const MapResources[] = {"DecalsConfigFile", "FloorDecalsConfigFile", "CeilingDecalsConfigFile",
                                        "FloorTextures",    "FloorDecalTextures",    "WallTextures",
                                        "WallDecalTextures", "CeilingTextures",      "CeilingDecalTextures",
                                        "push.wav",         "cannot.wav",            "goal.wav"};
    // The destructor resets these only after OpenAudio has set them.
    const char* const AudioHints[] = {SDL_HINT_AUDIO_DRIVER, SDL_HINT_AUDIO_DISK_OUTPUT_FILE,
                                      SDL_HINT_AUDIO_DISK_TIMESCALE};

    // A wall tile with Type choice 0 and the given texture number.
    std::string WallEntry(std::size_t x, std::size_t y, int texture)
    {
      return "{\"X\": " + std::to_string(x) + ", \"Y\": " + std::to_string(y) +
             ", \"TypeID\": 1, \"Parameters\": [{\"Type\": \"Choices\", \"Name\": \"Type\", \"Value\": 0}, "
             "{\"Type\": \"Texture\", \"Name\": \"Texture\", \"Value\": " +
             std::to_string(texture) + "}]}";
    }

    std::string Cell(std::size_t x, std::size_t y)
    {
      return "\"X\": " + std::to_string(x) + ", \"Y\": " + std::to_string(y);
    }

    // Comma-joined JSON array; no parts give "[]".
    std::string Join(const std::vector<std::string>& parts)
    {
      std::string text;
      for (const std::string& part : parts)
        text += (text.empty() ? "" : ", ") + part;
      return "[" + text + "]";
    }
  }

  // mInside is declared first, so the working directory changes before the GL context and resource
  // list are touched, and it is restored only after every other member is gone.
  GameWorld::GameWorld(int width, int height)
    : mInside(VELLMARCH_SOURCE_DIR), mGL(std::make_unique<GLTestContext>(width, height)),
      mResources(std::make_unique<ResourceManager>())
  {
    mFramework.mWindowWidth = width;
    mFramework.mWindowHeight = height;
    mFramework.mGameSettings = std::make_unique<GameSettings>();
    mFramework.mGameSettings->sfxEnabled = true;
    mFramework.mGameSettings->sfxVolume = 1.0f;

    const ResourceList list = ReadResourceList(ResourceListFilePath);
    for (const char* name : MapResources)
    {
      const auto& [type, information] = list.at(name);
      mResources->LoadResource(name, type, information);
    }
    mContext.framework = &mFramework;
    mContext.resourceManager = mResources.get();
    // Covers each action type from 0 through RestartMap, so Press and the map find a default,
    // inactive entry for every one.
    for (std::uint8_t type = 0; type <= static_cast<std::uint8_t>(Utils::PlayerActionType::RestartMap); ++type)
      mActions[static_cast<Utils::PlayerActionType>(type)] = Utils::PlayerAction{};
  }

  GameWorld::~GameWorld()
  {
    mFramework.CleanUp();
    // Textures go before the context that holds them.
    mResources.reset();
    mGL.reset();
    // Resets only the hints OpenAudio overrode, so a test that never opens audio leaves SDL hints
    // alone.
    if (mAudioHints)
      for (const char* hint : AudioHints)
        SDL_ResetHint(hint);
  }

  std::unique_ptr<Map> GameWorld::Load(const std::string& path)
  {
    auto map = std::make_unique<Map>(&mContext, TicksPerSecond);
    if (!map->LoadFromFile(1, path, "data/base/", mResources.get(), mActions, 0))
      return nullptr;
    return map;
  }

  std::unique_ptr<Map> GameWorld::LoadText(const std::string& document)
  {
    // A running count gives each document its own file in the temporary folder, so an earlier
    // map's file is never overwritten.
    const auto path = mFiles.Write("map" + std::to_string(++mDocuments) + ".json", document);
    auto map = Load(path.string());
    // EXPECT_NE records a failure but lets the test go on, so callers can still get null and must
    // check for it.
    EXPECT_NE(map, nullptr) << document;
    return map;
  }

  void GameWorld::Press(Utils::PlayerActionType type)
  {
    // at throws for an action type missing from mActions, which the constructor fills.
    mActions.at(type).active = true;
  }

  bool GameWorld::Update(Map& map)
  {
    // Each call advances UpdateStep ticks: 33333 at one tick per microsecond, about a thirtieth of
    // a second.
    return map.Update(mActions, UpdateStep);
  }

  int GameWorld::UpdateUntilIdle(Map& map, int limit)
  {
    auto busy = [&map] {
      const auto& walls = map.GetWalls();
      return map.GetPlayer()->GetMovementState() != PlayerMovementState::Idle ||
             std::any_of(walls.begin(), walls.end(),
                         [](const auto& wall) { return wall->mMoveState != Shape::MoveState::Idle; });
    };
    int updates = 0;
    // Unlike GameSession::UpdateUntilIdle this one never throws: it stops at limit, records a
    // non-fatal failure and returns the count, which callers can compare with an expected step
    // length.
    while (busy() && updates < limit)
    {
      Update(map);
      ++updates;
    }
    if (busy())
      ADD_FAILURE() << "the map does not come to rest within " << limit << " updates";
    return updates;
  }

  void GameWorld::OpenAudio()
  {
    // Set before the hints, so the destructor resets them even if initialisation below fails.
    mAudioHints = true;
    SDL_SetHintWithPriority(SDL_HINT_AUDIO_DRIVER, "disk", SDL_HINT_OVERRIDE);
    // The disk driver writes the mixed sound to a file in the temporary folder instead of a
    // device.
    SDL_SetHintWithPriority(SDL_HINT_AUDIO_DISK_OUTPUT_FILE, (mFiles.Path() / "audio.raw").string().c_str(),
                            SDL_HINT_OVERRIDE);
    // Twenty times slower than real time: the shortest sound lasts three seconds.
    SDL_SetHintWithPriority(SDL_HINT_AUDIO_DISK_TIMESCALE, "20", SDL_HINT_OVERRIDE);
    // On failure, ASSERT_TRUE in a void method only returns from this method; the calling test
    // goes on unless it checks HasFatalFailure.
    ASSERT_TRUE(mFramework.InitAudioSubSystem());
  }

  int GameWorld::PlayingSounds() const
  {
    int playing = 0;
    // Counts each mixer channel from 0 to ChannelCount - 1 that reports it is playing.
    for (int channel = 0; channel < AudioMixer::ChannelCount; ++channel)
      playing += mFramework.GetMixer()->ChannelPlaying(channel) ? 1 : 0;
    return playing;
  }

  void GameWorld::StopSounds()
  {
    mFramework.StopSounds();
  }

  std::string TextMap::Document() const
  {
    std::vector<std::string> floor;
    std::vector<std::string> walls;
    std::vector<std::string> objects;
    std::size_t width = 0;
    // Width is the longest row; a shorter row produces no cells past its end.
    for (const std::string& row : rows)
      width = std::max(width, row.size());
    // Example: rows "#####", "#@$.#", "#####" give width 5, height 3, twelve '#' walls plus one
    // block wall, two floor entries (the goal decal and the light) and one object.
    for (std::size_t y = 0; y < rows.size(); ++y)
      for (std::size_t x = 0; x < rows[y].size(); ++x)
      {
        const char symbol = rows[y][x];
        if (symbol == '#')
          walls.push_back(WallEntry(x, y, 5));
        if (symbol == '$')
          walls.push_back(WallEntry(x, y, 1));
        if (symbol == '*')
          walls.push_back(WallEntry(x, y, 2));
        if (symbol == 'P')
          walls.push_back("{" + Cell(x, y) + ", \"TypeID\": 2}");
        // Goal floors carry floor decal 1; '*' adds both a block wall and a goal floor.
        if (symbol == '.' || symbol == '*' || symbol == '+')
          floor.push_back("{" + Cell(x, y) +
                          ", \"TypeID\": 1, \"Parameters\": [{\"Type\": \"FloorDecal\", \"Name\": \"Decal\", \"Value\": 1}]}");
        if (symbol == '@' || symbol == '+')
        {
          objects.push_back("{" + Cell(x, y) + ", \"TypeID\": 1, \"Parameters\": [{\"Type\": \"Choices\", \"Name\": "
                                               "\"Direction\", \"Value\": " +
                            std::to_string(direction) + "}]}");
          // Only '@' gets the light entry; '+' already has its goal floor entry for that cell.
          if (symbol == '@')
            floor.push_back("{" + Cell(x, y) +
                            ", \"TypeID\": 1, \"Parameters\": [{\"Type\": \"double\", \"Name\": \"Light Source "
                            "Brightness\", \"Value\": 2.0}, {\"Type\": \"double\", \"Name\": \"Light Source Height\", "
                            "\"Value\": 0.9}]}");
        }
      }
    // Later entries for a cell win, so the extra ones can replace what the rows gave.
    floor.insert(floor.end(), extraFloor.begin(), extraFloor.end());
    walls.insert(walls.end(), extraWalls.begin(), extraWalls.end());
    // The default sector spans from 0 to width across and from 0 to the row count down.
    const std::string allSectors = "[{\"ID\": 1, \"StartX\": 0, \"StartY\": 0, \"EndX\": " + std::to_string(width) +
                                   ", \"EndY\": " + std::to_string(rows.size()) + "}]";
    return "{\"ID\": \"VLMMAP\", \"VLMEdVersion\": \"1.0\", \"MapVersion\": \"1.0\", \"MapDefinition\": \"base\", "
           "\"Name\": \"Test\", \"Author\": \"tests\", \"Width\": " +
           std::to_string(width) + ", \"Height\": " + std::to_string(rows.size()) + ", \"Floor\": " + Join(floor) +
           ", \"Walls\": " + Join(walls) + ", \"Objects\": " + Join(objects) +
           ", \"Ceiling\": [], \"Sectors\": " + (sectors.empty() ? allSectors : sectors) + "}";
  }
}
