// The dungeon behind the main menu: a shipped map walked slowly round a fixed loop of steps
// and quarter turns, drawn with the map's own renderer under a dark veil so the menu stays
// easy to read. The map is read only after the menu's first frame, so the menu never waits.
#pragma once

#include "framework/PlayerAction.h"
#include "render/Mesh.h"
#include "render/ScaledRenderTarget.h"
#include "world/rules/ActionPlan.h"

#include <SDL3/SDL_timer.h>
#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vellmarch
{
  class Map;
  class Program;
  class TextureHandle;
  struct StateContext;

  class MenuBackdrop
  {
  public:
    // The map of the map list walked, and the loop from its spawn cell and facing: F a step
    // forward, L and R quarter turns. The loop ends where and as it starts.
    static const std::string MapFileName;
    static const std::string Route;
    // Steps and turns take this many times as long as in play.
    static constexpr std::uint64_t SlowDown = 2;
    // How dark the veil over the map is once faded in (255 hides it).
    static constexpr float VeilAlpha = 185.0f;
    // The map fades in over this long after it was read.
    static constexpr double FadeInSeconds = 1.5;
    // The map is drawn this many times smaller than the window and stretched over it: a
    // picture behind a dark veil needs no more, and the menu's frame stays cheap.
    static constexpr int ResolutionDivisor = 4;

    // ticksPerSecond turns the updates' counter ticks into seconds.
    explicit MenuBackdrop(StateContext* context, std::uint64_t ticksPerSecond = SDL_GetPerformanceFrequency());
    ~MenuBackdrop();

    MenuBackdrop(const MenuBackdrop&) = delete;
    MenuBackdrop& operator=(const MenuBackdrop&) = delete;

    // Reads the map on the first update after a frame was drawn without it; later updates
    // walk the loop by the elapsed ticks.
    void Update(const unsigned long long& elapsed);
    // The map under the veil, or nothing (black) until it is read. The map is drawn again
    // only when the walk moved or the window changed. program is the menu's picture
    // program, which draws the veil. Leaves depth testing off.
    void Render(Program& program);

    bool IsReady() const { return mMap != nullptr; }
    // Null until ready, and when the map could not be read.
    const Map* GetMap() const { return mMap.get(); }
    // The veil's alpha now: 255 until ready, then fading down to VeilAlpha.
    float CurrentVeilAlpha() const;

    // The route's actions; throws on a letter other than F, L and R.
    static std::vector<Rules::PlanAction> RouteActions(const std::string& route);
    // The cells a walk of the actions visits from the cell and facing (0 faces +z, 1 +x,
    // 2 -z, 3 -x, as the player's camera counts), the start included.
    static std::vector<glm::ivec2> RouteCells(glm::ivec2 start, int cameraDirection,
                                              const std::vector<Rules::PlanAction>& actions);

  private:
    void Load();
    // Says why on standard error; the menu stands on black from then on.
    void GiveUp(const std::exception& error);
    // Presses the route's next action in the actions the map's update reads.
    void PressNext();
    Utils::PlayerActionType NextActionType();

    StateContext* mContext;
    std::uint64_t mTicksPerSecond;
    std::vector<Rules::PlanAction> mRoute;
    std::unique_ptr<Map> mMap;
    // The backdrop's own actions: the route presses them, never the player's.
    Utils::PlayerActionMap mActions;
    std::size_t mNext = 0;
    unsigned long long mTicksSinceReady = 0;
    bool mFrameDrawnWithoutMap = false;
    bool mFailed = false;
    ScaledRenderTarget mPicture{ResolutionDivisor};
    // The walk's time the picture shows.
    std::optional<unsigned long long> mPictureTicks;
    Mesh mWindowQuad;
    TextureHandle* mVeilTexture = nullptr;
  };
}
