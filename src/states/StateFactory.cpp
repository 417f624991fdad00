// Making a screen by its state type.
#include "states/StateFactory.h"

#include "states/AudioSettingsState.h"
#include "states/ChapterCardState.h"
#include "states/ControlsState.h"
#include "states/CreditsState.h"
#include "states/CustomLevelsState.h"
#include "states/GameOverState.h"
#include "states/GameplaySettingsState.h"
#include "states/IngameState.h"
#include "states/MainMenuState.h"
#include "states/MapCompletedState.h"
#include "states/NewGameState.h"
#include "states/PlayState.h"
#include "states/SettingsState.h"
#include "states/VideoSettingsState.h"

namespace Vellmarch
{
  // Each call builds a fresh screen and hands ownership to the caller. Every screen receives the
  // same manager and context pointers, passed through unchanged.
  std::unique_ptr<State> CreateGameState(StateTypes type, StateManager* manager, StateContext* context)
  {
    switch (type)
    {
    case StateTypes::MainMenu:
      return std::make_unique<MainMenuState>(manager, context);
    case StateTypes::NewGame:
      return std::make_unique<NewGameState>(manager, context);
    case StateTypes::Settings:
      return std::make_unique<SettingsState>(manager, context);
    case StateTypes::Controls:
      return std::make_unique<ControlsState>(manager, context);
    case StateTypes::VideoSettings:
      return std::make_unique<VideoSettingsState>(manager, context);
    case StateTypes::AudioSettings:
      return std::make_unique<AudioSettingsState>(manager, context);
    case StateTypes::Credits:
      return std::make_unique<CreditsState>(manager, context);
    case StateTypes::Play:
      return std::make_unique<PlayState>(manager, context);
    case StateTypes::Ingame:
      return std::make_unique<IngameState>(manager, context);
    case StateTypes::MapCompleted:
      return std::make_unique<MapCompletedState>(manager, context);
    case StateTypes::GameOver:
      return std::make_unique<GameOverState>(manager, context);
    case StateTypes::CustomLevels:
      return std::make_unique<CustomLevelsState>(manager, context);
    case StateTypes::GameplaySettings:
      return std::make_unique<GameplaySettingsState>(manager, context);
    case StateTypes::ChapterCard:
      return std::make_unique<ChapterCardState>(manager, context);
    // Any StateTypes value without a case above ends up here and yields null, so a screen type
    // only becomes creatable once it has its own case in this switch.
    default:
      return nullptr;
    }
  }
}
