// The warning after a push that leaves a block unable to reach a goal: a line on the HUD that
// names the player's undo key, a cross over each such block on the minimap and in the plan
// view, and a low sound once. It stays while the player walks on and goes with an undo or a
// restart. The play state owns one, hands it each new map and calls it after each update.
#pragma once

#include <cstdint>
#include <memory>

namespace Vellmarch
{
  class DeadBlockCheck;
  class HUD;
  class Map;
  struct StateContext;

  class DeadBlockWarning
  {
  public:
    explicit DeadBlockWarning(StateContext* context);
    ~DeadBlockWarning();

    DeadBlockWarning(const DeadBlockWarning&) = delete;
    DeadBlockWarning& operator=(const DeadBlockWarning&) = delete;

    // A fresh map at rest and its HUD: the map's dead cells are worked out now.
    void StartMap(Map& map, HUD& hud);
    // After the map's update: once a push has come to rest, judges the blocks.
    void Update();
    // The player asked to undo.
    void Clear();

  private:
    StateContext* mContext;
    Map* mMap = nullptr;
    HUD* mHUD = nullptr;
    std::unique_ptr<DeadBlockCheck> mCheck;
    // The map's pushes when it was last judged.
    std::uint32_t mCheckedPushes = 0;
  };
}
