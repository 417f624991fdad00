// The fixed-step loop: events, catch-up updates, one frame per pass.
#include "core/MainLoop.h"

#include "core/StateManager.h"

#include <SDL3/SDL_events.h>

namespace Vellmarch
{
  MainLoop::MainLoop(StateManager& stateManager, Timer& timer, FPSCounter& fpsCounter, PerformanceClock clock,
                     std::function<void()> renderFrame)
    : mStateManager(stateManager), mTimer(timer), mFPSCounter(fpsCounter), mClock(std::move(clock)),
      mRenderFrame(std::move(renderFrame)), mUpdateStep(UpdateStepFor(mClock.frequency()))
  {
  }

  std::uint64_t MainLoop::UpdateStepFor(std::uint64_t frequency)
  {
    // Splits the frequency into millions and remainder so no product overflows: 1 GHz gives 1000 ×
    // 33333 = 33,333,000 ticks, 1 MHz gives 33333, and 10 Hz rounds down to 0 and is raised to 1.
    const std::uint64_t step = frequency / 1'000'000 * UpdateStepMicroseconds +
                               frequency % 1'000'000 * UpdateStepMicroseconds / 1'000'000;
    return step > 0 ? step : 1;
  }

  void MainLoop::Run()
  {
    // Events already queued reach the states before the first pass.
    PollEvents();
    while (!mQuit)
    {
      if (!RunPass())
        break;
    }
  }

  bool MainLoop::PollEvents()
  {
    bool sawQuit = false;
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
      if (event.type == SDL_EVENT_QUIT)
      {
        mQuit = true;
        sawQuit = true;
      }
      mStateManager.HandleEvents(event);
    }
    return sawQuit;
  }

  bool MainLoop::RunPass()
  {
    // Timer.lastCounter starts at 0, so the first pass adds the whole counter to elapsed; setting
    // mUpdatedTime to that total keeps it from being caught up as a flood of updates.
    const std::uint64_t now = mClock.counter();
    mTimer.elapsed += now - mTimer.lastCounter;
    mTimer.lastCounter = now;

    if (mFirstPass)
    {
      mUpdatedTime = mTimer.elapsed;
      mFirstPass = false;
    }

    // The snapshot is not refreshed while catching up, so a slow update cannot
    // make this pass run forever.
    const std::uint64_t snapshot = mTimer.elapsed;
    while (snapshot - mUpdatedTime >= mUpdateStep)
    {
      // Events are handed on before each update, so input and quit events arriving during catch-up
      // reach the states between updates.
      PollEvents();
      mStateManager.Update(mUpdateStep);
      mUpdatedTime += mUpdateStep;
    }

    if (mStateManager.IsEmpty())
    {
      mQuit = true;
      return false;
    }

    CountFrame();
    mRenderFrame();
    return !mQuit;
  }

  void MainLoop::CountFrame()
  {
    mFPSCounter.frames += 1;
    // The published figure is the frames counted since the last whole-second change, this frame
    // included.
    const std::uint64_t second = mClock.counter() / mClock.frequency();
    mFPSCounter.currentSecond = second;
    if (mFPSCounter.lastSecond < second)
    {
      mFPSCounter.lastSecond = second;
      mFPSCounter.fps = mFPSCounter.frames;
      mFPSCounter.frames = 0;
    }
  }
}
