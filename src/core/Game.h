// Owns the game's long-lived services, brings them up in a fixed order and
// runs the main loop.
#pragma once

#include "core/PerformanceClock.h"

#include <SDL3/SDL_events.h>

#include <functional>
#include <memory>

namespace Vellmarch
{
  class Framework;
  class FontManager;
  class LocalizationManager;
  class ScreenHelper;
  class StateManager;
  class ResourceManager;
  struct StateContext;
  struct FPSCounter;
  struct Timer;

  class Game
  {
  public:
    Game();
    ~Game();

    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Throws a runtime error naming the first service that could not start.
    void Init();
    void Run();

    // Single steps of the loop, for callers that drive it themselves.
    void HandleEvents(SDL_Event& event);
    void Update(const unsigned long long& delta);
    void Render();

    // The loop reads SDL's counter unless told otherwise.
    void SetPerformanceClock(PerformanceClock clock) { mClock = std::move(clock); }
    // Called after every presented frame, for benchmarks that time or script a run.
    void SetFramePresentedCallback(std::function<void()> callback) { mFramePresented = std::move(callback); }
    // The services and screens of a started game, for benchmarks that drive a screen themselves.
    StateContext& Context() { return *mContext; }
    StateManager& States() { return *mStateManager; }

  private:
    // Declaration order is destruction order reversed: resources go first,
    // the framework (and with it the OpenGL context and SDL) last.
    std::shared_ptr<Framework> mFramework;
    std::shared_ptr<FPSCounter> mFPSCounter;
    std::shared_ptr<Timer> mTimer;
    std::shared_ptr<FontManager> mFontManager;
    std::shared_ptr<LocalizationManager> mLocalizationManager;
    std::shared_ptr<ScreenHelper> mScreenHelper;
    std::shared_ptr<StateManager> mStateManager;
    std::shared_ptr<ResourceManager> mResourceManager;
    std::shared_ptr<StateContext> mContext;
    PerformanceClock mClock;
    std::function<void()> mFramePresented;
    bool mQuit = false;
  };
}
