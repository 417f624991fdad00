// What a live map needs around it in a test: an OpenGL context, the framework with a window
// size, the game's map resources, the seven player actions and a fixed update step, all
// with the game's folder as the working directory.
#pragma once

#include "core/StateContext.h"
#include "framework/Framework.h"
#include "framework/PlayerAction.h"
#include "resources/ResourceManager.h"
#include "support/GLTestContext.h"
#include "support/TempDirectory.h"
#include "world/map/Map.h"
#include "world/play/Player.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vellmarch::Test
{
  // The game's fixed update step, in counter ticks.
  inline constexpr unsigned long long UpdateStep = 33333;
  // A counter of one tick per microsecond, so that an update step is a thirtieth of a second.
  inline constexpr std::uint64_t TicksPerSecond = 1'000'000;

  class GameWorld
  {
  public:
    explicit GameWorld(int width = 320, int height = 240);
    ~GameWorld();

    // A map loaded from a file, or null when the loader refused it.
    std::unique_ptr<Map> Load(const std::string& path);
    // A map loaded from document text; fails the test when the loader refuses it.
    std::unique_ptr<Map> LoadText(const std::string& document);

    // Presses the action for the next update.
    void Press(Utils::PlayerActionType type);
    // One fixed update of the map.
    bool Update(Map& map);
    // Updates until the player stands still and no block slides, at most limit times;
    // returns how many updates that took.
    int UpdateUntilIdle(Map& map, int limit = 200);

    // Plays sounds through SDL's disk driver, slowed down so that every sound a test starts
    // is still playing when it looks.
    void OpenAudio();
    // Effect channels that play now; StopSounds silences them all.
    int PlayingSounds() const;
    void StopSounds();

    GLTestContext& GL() { return *mGL; }
    StateContext& Context() { return mContext; }
    Utils::PlayerActionMap& Actions() { return mActions; }
    ResourceManager& Resources() { return *mResources; }

  private:
    ScopedWorkingDirectory mInside;
    std::unique_ptr<GLTestContext> mGL;
    TempDirectory mFiles;
    Framework mFramework;
    std::unique_ptr<ResourceManager> mResources;
    StateContext mContext;
    Utils::PlayerActionMap mActions;
    int mDocuments = 0;
    bool mAudioHints = false;
  };

  // A map document drawn as text rows with the game's tile definitions: '#' a wall, '$' a
  // block, '.' a goal, '*' a block on a goal, '@' the player (on a plain floor), '+' the
  // player on a goal, 'P' a portal cell, ' ' floor. One sector holds the whole map unless
  // the sectors are given; a light hangs over the player.
  struct TextMap
  {
    std::vector<std::string> rows;
    // The spawn tile's "Direction" choice: 1 +z, 2 +x, 3 -z, 4 -x.
    int direction = 2;
    // JSON array text, or empty for one sector over everything.
    std::string sectors;
    // Extra tile entries (JSON object texts) appended to the layers.
    std::vector<std::string> extraFloor;
    std::vector<std::string> extraWalls;

    std::string Document() const;
  };
}
