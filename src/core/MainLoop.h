// The fixed-step main loop: events, catch-up updates of a fixed tick count,
// one rendered frame per pass, until a quit event or an empty state stack.
#pragma once

#include "core/PerformanceClock.h"
#include "core/Timer.h"

#include <cstdint>
#include <functional>

namespace Vellmarch
{
  class StateManager;

  class MainLoop
  {
  public:
    // Every update advances the game by a thirtieth of a second: 33333 ticks of a
    // microsecond counter, scaled to the clock's own frequency (SDL's counter runs at
    // 1 GHz on Linux, where 33333 raw ticks would mean 30000 updates a second).
    static constexpr std::uint64_t UpdateStepMicroseconds = 33333;
    static std::uint64_t UpdateStepFor(std::uint64_t frequency);

    MainLoop(StateManager& stateManager, Timer& timer, FPSCounter& fpsCounter, PerformanceClock clock,
             std::function<void()> renderFrame);

    // Runs passes until a quit event arrives or the stack is empty.
    void Run();
    // One pass: catch-up updates, then one frame. False once the loop must end.
    bool RunPass();
    // Hands every pending SDL event to the states; true if one of them was a quit event.
    bool PollEvents();

    bool QuitRequested() const { return mQuit; }

  private:
    void CountFrame();

    StateManager& mStateManager;
    Timer& mTimer;
    FPSCounter& mFPSCounter;
    PerformanceClock mClock;
    std::function<void()> mRenderFrame;
    std::uint64_t mUpdateStep;
    // Game time up to which fixed updates have run; starts on the first pass.
    std::uint64_t mUpdatedTime = 0;
    bool mFirstPass = true;
    bool mQuit = false;
  };
}
