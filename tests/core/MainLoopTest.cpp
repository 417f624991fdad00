/*
 * Tests the game's fixed-step main loop against a performance counter that each test moves by
 * hand, through `now` and `frequency`, and against SDL's real event queue. Each test starts SDL
 * events, empties the queue and pushes a MainMenu recording state. It then calls Run or RunPass,
 * advancing `now` between passes. It checks the loop by counting "MainMenu update <step>" log
 * entries and by counting the frames that the render callback sees. At a frequency of 1,000,000
 * the step is 33333 ticks.
 */
#include "RecordingState.h"

#include "core/MainLoop.h"

#include <SDL3/SDL.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  // Drives the loop with a counter the test sets by hand and SDL's real event queue.
  class MainLoopTest : public ::testing::Test
  {
  protected:
    void SetUp() override
    {
      ASSERT_TRUE(SDL_Init(SDL_INIT_EVENTS)) << SDL_GetError();
      // Events left by an earlier test, such as a quit, would otherwise reach this one.
      SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
      manager->RequestStateCreation(StateTypes::MainMenu);
      manager->ProcessPendingStateRequests();
      // The setup's create and enter entries are dropped, so the log holds only what the loop
      // does.
      script.log.clear();
    }

    void TearDown() override { SDL_Quit(); }

    std::size_t Count(const std::string& entry) const
    {
      // Only entries equal to the whole string are counted.
      return static_cast<std::size_t>(std::count(script.log.begin(), script.log.end(), entry));
    }

    static void PushQuit()
    {
      SDL_Event quit{};
      quit.type = SDL_EVENT_QUIT;
      ASSERT_TRUE(SDL_PushEvent(&quit));
    }

    StateScript script;
    // The manager is declared before `loop`, so it is built first; the loop binds `*manager` when
    // it is constructed.
    std::unique_ptr<StateManager> manager = MakeRecordingManager(script);
    Timer timer;
    FPSCounter fps;
    std::uint64_t now = 5'000'000;
    std::uint64_t frequency = 1'000'000;
    int frames = 0;
    // The clock lambdas read `now` and `frequency` on every call, so changing those fields moves
    // time. The render callback counts each frame before rendering.
    MainLoop loop{*manager, timer, fps,
                  PerformanceClock{[this] { return now; }, [this] { return frequency; }},
                  [this] {
                    ++frames;
                    manager->Render();
                  }};
  };
}

TEST_F(MainLoopTest, QuitInTheFirstPollEndsBeforeAnyPass)
{
  PushQuit();
  // The quit is found in the first poll, so Run returns with no frame rendered and no update run.
  loop.Run();
  EXPECT_EQ(frames, 0);
  EXPECT_EQ(Count("MainMenu update 33333"), 0u);
  EXPECT_TRUE(loop.QuitRequested());
}

TEST_F(MainLoopTest, FirstPassRunsNoUpdateAndRendersOnce)
{
  EXPECT_TRUE(loop.RunPass());
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(Count("MainMenu update 33333"), 0u);
  // The first pass stores the counter's reading, 5,000,000, without updating, because no time has
  // built up before it.
  EXPECT_EQ(timer.elapsed, 5'000'000u);
}

TEST_F(MainLoopTest, StallIsCaughtUpWithFixedStepsAndTheRemainderCarries)
{
  loop.RunPass();
  now += 1'000'000;
  loop.RunPass();
  // At a frequency of 1,000,000, one second of ticks holds 30 steps, since 30 × 33333 = 999,990.
  // The remaining 10 ticks carry over to the next pass.
  EXPECT_EQ(Count("MainMenu update 33333"), 30u);
  EXPECT_EQ(frames, 2);

  // The 10 carried ticks plus 33322 make 33332, one tick short of a step, so no update runs. The
  // single tick added next completes the 31st step.
  now += 33333 - 10 - 1;
  loop.RunPass();
  EXPECT_EQ(Count("MainMenu update 33333"), 30u);
  now += 1;
  loop.RunPass();
  EXPECT_EQ(Count("MainMenu update 33333"), 31u);
}

TEST_F(MainLoopTest, EventsArePolledOnlyBeforeUpdates)
{
  loop.RunPass();
  SDL_Event key{};
  key.type = SDL_EVENT_KEY_DOWN;
  SDL_PushEvent(&key);
  now += 100;
  // The 100 ticks make less than a step, so the key stays queued. It is polled only in the next
  // pass, which has a whole step to run.
  loop.RunPass();
  EXPECT_EQ(Count("MainMenu event"), 0u);
  now += 33333;
  loop.RunPass();
  EXPECT_EQ(Count("MainMenu event"), 1u);
}

TEST_F(MainLoopTest, AStateThatRemovesItselfEndsTheLoopWithoutRendering)
{
  script.onHook = [](State& state, StateTypes, const std::string& hook) {
    if (hook == "update")
      state.RequestStateRemoval();
  };
  loop.RunPass();
  now += 33333;
  // The update hook asks for removal, which empties the stack. RunPass then returns false without
  // calling the render callback, so `frames` stays at the 1 from the first pass.
  EXPECT_FALSE(loop.RunPass());
  EXPECT_EQ(frames, 1);
  EXPECT_TRUE(loop.QuitRequested());
}

TEST_F(MainLoopTest, QuitDuringCatchUpFinishesTheUpdatesAndRendersThePass)
{
  loop.RunPass();
  PushQuit();
  now += 3 * 33333;
  // The quit sits in the queue, yet all three steps' updates still run and the pass still renders
  // once before returning false.
  EXPECT_FALSE(loop.RunPass());
  EXPECT_EQ(Count("MainMenu update 33333"), 3u);
  EXPECT_EQ(frames, 2);
}

TEST_F(MainLoopTest, FrameRateIsTheNumberOfFramesOfTheFinishedSecond)
{
  now = 7'000'000;
  // Whole seconds are counted as `now / frequency`. At 7,000,000 the second is 7 and differs from
  // 6, so the first pass closes second 6 and resets `frames`. The 119 passes that follow leave
  // 119, and at 8 s the 120th frame closes second 7.
  fps.lastSecond = 6;
  loop.RunPass();
  EXPECT_EQ(fps.frames, 0u) << "the frame that opens a second still counts in the one before";
  for (int i = 0; i < 119; ++i)
    loop.RunPass();
  EXPECT_EQ(fps.frames, 119u);

  now = 8'000'000;
  loop.RunPass();
  EXPECT_EQ(fps.fps, 120u);
  EXPECT_EQ(fps.frames, 0u);
  EXPECT_EQ(fps.currentSecond, 8u);
  EXPECT_EQ(fps.lastSecond, 8u);
}

// The step is a thirtieth of a second whatever the counter's frequency, never zero.
TEST(MainLoopStep, IsAThirtiethOfASecondInTheClocksOwnTicks)
{
  // Each expected step is frequency × 33333 / 1,000,000 with the fraction dropped, and never less
  // than 1. For example, 3,579,545 × 33333 = 119,316,973,485 gives 119316. The last case splits
  // the frequency into whole millions and a remainder, so the expected value is worked out without
  // overflowing 64 bits.
  const std::pair<std::uint64_t, std::uint64_t> cases[] = {
    {1'000'000, 33333},              // a microsecond counter: the classic step
    {1'000'000'000, 33'333'000},     // SDL's nanosecond counter on Linux
    {10'000'000, 333'330},           // a 100 ns counter
    {3'579'545, 119'316},            // an odd frequency keeps the fraction (119316.98)
    {1, 1},                          // far too coarse a clock still advances
    {0, 1},
    {UINT64_MAX / 33333, UINT64_MAX / 33333 / 1'000'000 * 33333 +
                           UINT64_MAX / 33333 % 1'000'000 * 33333 / 1'000'000}};
  for (const auto& [frequency, step] : cases)
    EXPECT_EQ(MainLoop::UpdateStepFor(frequency), step) << "frequency " << frequency;
}

TEST_F(MainLoopTest, ANanosecondCounterRunsThirtyUpdatesASecond)
{
  // The frequency is set before the second loop is built. With a step of 33,333,000 ticks,
  // 1,000,000,000 ticks hold 30 steps.
  frequency = 1'000'000'000;
  MainLoop fastClockLoop{*manager, timer, fps, PerformanceClock{[this] { return now; }, [this] { return frequency; }},
                         [this] { ++frames; }};
  fastClockLoop.RunPass();
  now += 1'000'000'000;
  fastClockLoop.RunPass();
  EXPECT_EQ(Count("MainMenu update 33333000"), 30u);
}
