// Shared by the screen tests: the game's services with a factory that records which screens
// were built and stands in for the screens this branch does not have (the play state).
#pragma once

#include "core/State.h"
#include "framework/AudioMixer.h"
#include "framework/Framework.h"
#include "states/StateFactory.h"
#include "support/GameServices.h"

#include <SDL3/SDL_hints.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <optional>
#include <vector>

namespace Vellmarch::Test
{
  // What the stand-in screens saw.
  struct StandInLog
  {
    std::vector<StateTypes> created;
    // The screens in the order they were built; valid while they are on the stack.
    std::vector<State*> built;
    std::vector<std::optional<kelJSON::kelJSONData>> entered;
    int events = 0;
    int updates = 0;
  };

  // Counts the events and updates that reach it and remembers the data it is entered with.
  class StandInState : public State
  {
  public:
    StandInState(StateManager* manager, StateContext* context, StandInLog& log) : State(manager, context), mLog(log) {}

    // Releases are not counted: every press the tests make comes with one.
    bool HandleEvents(const SDL_Event& event) override
    {
      if (event.type != SDL_EVENT_KEY_UP && event.type != SDL_EVENT_GAMEPAD_BUTTON_UP)
        ++mLog.events;
      return true;
    }
    bool Update(const unsigned long long&) override
    {
      ++mLog.updates;
      return true;
    }
    void Render() override {}
    void Enter(std::optional<kelJSON::kelJSONData> data) override { mLog.entered.push_back(std::move(data)); }

  private:
    StandInLog& mLog;
  };

  // The game's screens; the play state is a stand-in.
  inline StateManager::StateFactory RecordingFactory(StandInLog& log)
  {
    return [&log](StateTypes type, StateManager* manager, StateContext* context) -> std::unique_ptr<State>
    {
      log.created.push_back(type);
      std::unique_ptr<State> state = type == StateTypes::Play ? std::make_unique<StandInState>(manager, context, log)
                                                              : CreateGameState(type, manager, context);
      log.built.push_back(state.get());
      return state;
    };
  }

  // Audio through SDL's disk driver running twenty times slower than real time, so a menu
  // sound is still playing seconds after it started, however busy the machine is.
  class SlowAudio
  {
  public:
    SlowAudio()
    {
      const std::string output = (mFolder.Path() / "audio.raw").string();
      SDL_SetHintWithPriority(SDL_HINT_AUDIO_DRIVER, "disk", SDL_HINT_OVERRIDE);
      SDL_SetHintWithPriority(SDL_HINT_AUDIO_DISK_OUTPUT_FILE, output.c_str(), SDL_HINT_OVERRIDE);
      SDL_SetHintWithPriority(SDL_HINT_AUDIO_DISK_TIMESCALE, "20", SDL_HINT_OVERRIDE);
      SDL_SetHintWithPriority(SDL_HINT_AUDIO_DEVICE_SAMPLE_FRAMES, "512", SDL_HINT_OVERRIDE);
    }
    ~SlowAudio()
    {
      for (const char* hint : {SDL_HINT_AUDIO_DRIVER, SDL_HINT_AUDIO_DISK_OUTPUT_FILE, SDL_HINT_AUDIO_DISK_TIMESCALE,
                               SDL_HINT_AUDIO_DEVICE_SAMPLE_FRAMES})
        SDL_ResetHint(hint);
    }

    SlowAudio(const SlowAudio&) = delete;
    SlowAudio& operator=(const SlowAudio&) = delete;

  private:
    TempDirectory mFolder;
  };

  // The screens of the game in a 1280 x 720 window, with a stand-in play state.
  class ScreenTest : public ::testing::Test
  {
  protected:
    // The screen built last, which must still be on the stack.
    template <typename T> T& Newest()
    {
      T* state = log.built.empty() ? nullptr : dynamic_cast<T*>(log.built.back());
      if (!state)
        throw std::runtime_error("the newest screen is not of the asked class");
      return *state;
    }

    // Whether any sound effect is being heard.
    bool SoundPlaying() const
    {
      const AudioMixer* mixer = services.GetFramework().GetMixer();
      if (!mixer)
        return false;
      for (int channel = 0; channel < AudioMixer::ChannelCount; ++channel)
        if (mixer->ChannelPlaying(channel))
          return true;
      return false;
    }

    void SilenceSounds() { services.GetFramework().StopSounds(); }

    SlowAudio audio;
    StandInLog log;
    GameServices services{1280, 720, RecordingFactory(log)};
  };
}
