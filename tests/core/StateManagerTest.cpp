/*
 * Tests the StateManager's request queue and stack through recording states. Requests are only
 * queued until ProcessPendingStateRequests, or HandleEvents and Update, apply them in the order
 * asked. Each test builds a starting stack, clears the log, and checks the exact order of create,
 * enter, leave and destroy entries. It also checks how events, updates and rendering travel
 * through the stack.
 */
#include "RecordingState.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

using namespace Vellmarch;
using namespace Vellmarch::Test;
using ::testing::ElementsAre;

namespace
{
  // The string becomes a String JSON value, which RecordingState::Enter logs through toString as
  // "enter hello".
  kelJSON::kelJSONData Text(const std::string& text)
  {
    kelJSON::kelJSONData data(kelJSON::kelJSONDataType::String);
    data.mValue.emplace<kelJSON::kelJSONValueIndex::Text>(text);
    return data;
  }

  SDL_Event AnyEvent()
  {
    SDL_Event event{};
    event.type = SDL_EVENT_KEY_DOWN;
    return event;
  }

  class StateManagerTest : public ::testing::Test
  {
  protected:
    StateScript script;
    std::unique_ptr<StateManager> manager = MakeRecordingManager(script);

    // All creations are queued first and applied in one processing call. The log is then cleared
    // so that setup entries don't show in the checks.
    void Build(std::initializer_list<StateTypes> types)
    {
      for (StateTypes type : types)
        manager->RequestStateCreation(type);
      manager->ProcessPendingStateRequests();
      script.log.clear();
    }
  };
}

TEST_F(StateManagerTest, CreationCoversTheTopAndEntersTheNewStateWithItsData)
{
  Build({StateTypes::MainMenu});
  manager->RequestStateCreation(StateTypes::NewGame, Text("hello"));
  manager->ProcessPendingStateRequests();
  // The old top is told it is covered before the new state exists, and only the new state receives
  // the data.
  EXPECT_THAT(script.log, ElementsAre("MainMenu leave covered", "NewGame create", "NewGame enter hello"));
}

TEST_F(StateManagerTest, SecondCreationOfTheSameTypeIsDroppedWithItsData)
{
  // The stack starts empty here, so creation logs no leave. The second request for the same type
  // in the batch is dropped, and its data "second" never arrives.
  manager->RequestStateCreation(StateTypes::Ingame, Text("first"));
  manager->RequestStateCreation(StateTypes::Ingame, Text("second"));
  manager->ProcessPendingStateRequests();
  EXPECT_THAT(script.log, ElementsAre("Ingame create", "Ingame enter first"));
}

TEST_F(StateManagerTest, TwoCreationsInOneBatchPushBoth)
{
  Build({StateTypes::MainMenu});
  manager->RequestStateCreation(StateTypes::Settings);
  manager->RequestStateCreation(StateTypes::Controls);
  manager->ProcessPendingStateRequests();
  // Settings, created earlier in the same batch, is itself covered by Controls.
  EXPECT_THAT(script.log, ElementsAre("MainMenu leave covered", "Settings create", "Settings enter",
                                      "Settings leave covered", "Controls create", "Controls enter"));
}

TEST_F(StateManagerTest, CreationsAndRemovalsInOneBatchApplyInTheOrderAsked)
{
  Build({StateTypes::MainMenu});
  manager->RequestStateCreation(StateTypes::Settings);
  manager->RequestStateRemoval();
  manager->ProcessPendingStateRequests();
  // After Settings is pushed and then removed, MainMenu is entered again without data.
  EXPECT_THAT(script.log, ElementsAre("MainMenu leave covered", "Settings create", "Settings enter",
                                      "Settings leave removed", "Settings destroy", "MainMenu enter"));

  script.log.clear();
  manager->RequestStateRemoval();
  manager->RequestStateCreation(StateTypes::Credits);
  manager->ProcessPendingStateRequests();
  // The removal runs first, so Credits lands on an empty stack and no state is covered.
  EXPECT_THAT(script.log,
              ElementsAre("MainMenu leave removed", "MainMenu destroy", "Credits create", "Credits enter"));
}

TEST_F(StateManagerTest, RemovalLeavesDestroysAndReentersTheUncoveredStateWithoutData)
{
  Build({StateTypes::MainMenu, StateTypes::Settings});
  manager->RequestStateRemoval();
  manager->ProcessPendingStateRequests();
  // The uncovered state gets a plain "enter" with no data, and the stack still holds it.
  EXPECT_THAT(script.log, ElementsAre("Settings leave removed", "Settings destroy", "MainMenu enter"));
  EXPECT_FALSE(manager->IsEmpty());
}

TEST_F(StateManagerTest, RemovingTheOnlyStateEmptiesTheStack)
{
  Build({StateTypes::MainMenu});
  manager->RequestStateRemoval();
  manager->ProcessPendingStateRequests();
  EXPECT_THAT(script.log, ElementsAre("MainMenu leave removed", "MainMenu destroy"));
  EXPECT_TRUE(manager->IsEmpty());
}

TEST_F(StateManagerTest, SurplusRemovalsAreIgnored)
{
  Build({StateTypes::MainMenu});
  manager->RequestStateRemoval();
  manager->RequestStateRemoval();
  manager->RequestStateRemoval();
  manager->ProcessPendingStateRequests();
  // Only one state existed, so two of the three removals have no effect. The manager still accepts
  // creations afterwards.
  EXPECT_TRUE(manager->IsEmpty());
  manager->RequestStateCreation(StateTypes::Credits);
  manager->ProcessPendingStateRequests();
  EXPECT_FALSE(manager->IsEmpty());
}

TEST_F(StateManagerTest, PurgeDestroysBottomToTopWithoutLeaveThenCreationBuildsTheNewBottom)
{
  Build({StateTypes::Play, StateTypes::Ingame, StateTypes::GameOver});
  manager->RequestStatePurge();
  manager->RequestStateCreation(StateTypes::MainMenu);
  manager->ProcessPendingStateRequests();
  // A purge logs no leave calls and destroys states from the bottom up, before the queued creation
  // runs.
  EXPECT_THAT(script.log, ElementsAre("Play destroy", "Ingame destroy", "GameOver destroy", "MainMenu create",
                                      "MainMenu enter"));
}

// The removal is requested inside Credits' Enter, while a batch is being applied, so it waits for
// the next processing call.
TEST_F(StateManagerTest, RequestsMadeWhileApplyingWaitForTheNextProcessing)
{
  script.onHook = [](State& state, StateTypes type, const std::string& hook) {
    if (hook == "enter" && type == StateTypes::Credits)
      state.RequestStateRemoval();
  };
  Build({StateTypes::MainMenu});
  manager->RequestStateCreation(StateTypes::Credits);
  manager->ProcessPendingStateRequests();
  EXPECT_THAT(script.log, ElementsAre("MainMenu leave covered", "Credits create", "Credits enter"));
  script.log.clear();
  manager->ProcessPendingStateRequests();
  EXPECT_THAT(script.log, ElementsAre("Credits leave removed", "Credits destroy", "MainMenu enter"));
}

// Events go to the top state first. Ingame stops them, so Play and MainMenu never see the event.
TEST_F(StateManagerTest, EventsAndUpdatesTravelDownUntilAStateStopsThem)
{
  Build({StateTypes::MainMenu, StateTypes::Play, StateTypes::Ingame});
  script.passEventsDown = [](StateTypes type) { return type != StateTypes::Ingame; };
  script.passUpdatesDown = [](StateTypes type) { return type != StateTypes::Play; };

  manager->HandleEvents(AnyEvent());
  manager->Update(33333);
  // Ingame passes the update down and Play stops it, so MainMenu is not updated.
  EXPECT_THAT(script.log, ElementsAre("Ingame event", "Ingame update 33333", "Play update 33333"));
}

TEST_F(StateManagerTest, RenderRunsBottomToTop)
{
  Build({StateTypes::Play, StateTypes::Ingame});
  manager->Render();
  // The top state renders last.
  EXPECT_THAT(script.log, ElementsAre("Play render", "Ingame render"));
}

// The creation requested inside Update is applied before Update returns, with no separate
// processing call.
TEST_F(StateManagerTest, HandleEventsAndUpdateApplyTheRequestsMadeDuringThem)
{
  script.onHook = [](State& state, StateTypes type, const std::string& hook) {
    if (hook == "update" && type == StateTypes::MainMenu)
      state.RequestStateCreation(StateTypes::Credits);
  };
  Build({StateTypes::MainMenu});
  manager->Update(33333);
  EXPECT_THAT(script.log, ElementsAre("MainMenu update 33333", "MainMenu leave covered", "Credits create",
                                      "Credits enter"));
}

// Type 11 is past the factory's range. The top was already covered when creation failed, so the
// log shows a leave without a following enter.
TEST_F(StateManagerTest, UnknownStateTypeThrowsAfterTheTopWasCovered)
{
  Build({StateTypes::MainMenu});
  manager->RequestStateCreation(static_cast<StateTypes>(11));
  try
  {
    manager->ProcessPendingStateRequests();
    FAIL() << "expected an exception";
  }
  catch (const std::runtime_error& error)
  {
    EXPECT_STREQ(error.what(), "State cannot be created: Unknown state type");
  }
  EXPECT_THAT(script.log, ElementsAre("MainMenu leave covered"));
}

// The queued Settings creation is never applied. Destroying the manager removes the existing
// states bottom first, with no leave calls.
TEST_F(StateManagerTest, DestroyingTheManagerDestroysStatesBottomToTopWithoutLeave)
{
  Build({StateTypes::Play, StateTypes::Ingame});
  manager->RequestStateCreation(StateTypes::Settings);
  manager.reset();
  EXPECT_THAT(script.log, ElementsAre("Play destroy", "Ingame destroy"));
}

// This manager is built from a context alone, and CreateState is called directly with type 200,
// which must throw.
TEST(GameStateFactory, EveryTypeOutsideTheTableIsRejected)
{
  StateManager manager(std::make_shared<StateContext>());
  EXPECT_THROW(manager.CreateState(static_cast<StateTypes>(200)), std::runtime_error);
}
