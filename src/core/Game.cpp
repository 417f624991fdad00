// The game's start-up order, its services and the run of the main loop.
#include "core/Game.h"

#include "core/FileLocations.h"
#include "core/MainLoop.h"
#include "core/StateContext.h"
#include "core/StateManager.h"
#include "core/Timer.h"
#include "framework/ActionBindings.h"
#include "framework/Framework.h"
#include "gui/ScreenHelper.h"
#include "resources/ResourceList.h"
#include "resources/ResourceManager.h"
#include "text/FontManager.h"
#include "text/LocalizationManager.h"

#include <SDL3/SDL.h>

#include <iostream>
#include <stdexcept>

namespace Vellmarch
{
  // Starts on SDL's counter; SetPerformanceClock can replace it before Run hands a copy to the
  // loop.
  Game::Game() : mClock(PerformanceClock::FromSDL())
  {
  }

  // The state manager goes before the context it points into; the rest follows
  // the reverse order of declaration.
  Game::~Game()
  {
    mResourceManager.reset();
    mStateManager.reset();
    mContext.reset();
  }

  void Game::Init()
  {
    try
    {
      // Bad numbers in the bindings file make this throw, and the error is rethrown with the file
      // named. A file that cannot be parsed gives false and leaves the map as it was, and the next
      // call then fills every action not loaded.
      Utils::LoadActionBindings(Utils::ActionBindingsFile, StateManager::mPlayerActions);
    }
    catch (const std::exception& error)
    {
      throw std::runtime_error(std::string("Could not load action bindings JSON file: ") + error.what());
    }
    Utils::AddMissingActionBindings(StateManager::mPlayerActions);

    // Framework::Init receives the bindings, so they are loaded first; a framework failure ends
    // start-up, while missing audio only logs.
    mFramework = std::make_shared<Framework>(FileLocations::PlayerPath(Framework::SettingsFileName));
    if (!mFramework->Init(StateManager::mPlayerActions))
      throw std::runtime_error("Could not initialize framework!");

    if (!mFramework->InitAudioSubSystem())
      std::cerr << "Could not initialize audio sub system!\n";

    const ResourceList resources = ReadResourceList(ResourceListFilePath);
    mResourceManager = std::make_shared<ResourceManager>();
    mResourceManager->LoadResources(resources);

    mFPSCounter = std::make_shared<FPSCounter>();
    // Whole seconds on the clock now (counter 5,300,000,000 at 1 GHz gives 5), so CountFrame
    // publishes its first figure only when the next second begins.
    mFPSCounter->lastSecond = mClock.counter() / mClock.frequency();
    mTimer = std::make_shared<Timer>();

    // Fonts and screen helpers read from the resource manager, so resources load before them.
    mFontManager = std::make_shared<FontManager>(mResourceManager.get(), mFramework.get());
    mLocalizationManager = std::make_shared<LocalizationManager>();
    mLocalizationManager->Init("data/base/localizations/languages.json", mFramework->mGameSettings->languageID);
    // A language that is not offered falls back; the settings keep the one in use.
    mFramework->mGameSettings->languageID = mLocalizationManager->GetLanguageID();
    mScreenHelper = std::make_shared<ScreenHelper>();
    mScreenHelper->Init(mResourceManager.get(), "MenuScreenHelpersConfigFile");

    // The context holds plain pointers into the services above; it is filled before the state
    // manager can build any state that reads it.
    mContext = std::make_shared<StateContext>();
    mContext->framework = mFramework.get();
    mContext->resourceManager = mResourceManager.get();
    mContext->fontManager = mFontManager.get();
    mContext->localizationManager = mLocalizationManager.get();
    mContext->screenHelper = mScreenHelper.get();
    mContext->fpsCounter = mFPSCounter.get();
    mStateManager = std::make_shared<StateManager>(mContext);

    mFontManager->AddFonts({16, 24, 32, 48});

    SDL_WarpMouseInWindow(mFramework->mWindow.get(), static_cast<float>(mFramework->mWindowWidth) * 0.5f,
                          static_cast<float>(mFramework->mWindowHeight) * 0.5f);

    // Only queued here; Run applies it before the loop starts.
    mStateManager->RequestStateCreation(StateTypes::MainMenu);
  }

  void Game::Run()
  {
    // The first screen must exist before the loop first asks whether the stack is empty.
    mStateManager->ProcessPendingStateRequests();

    MainLoop loop(*mStateManager, *mTimer, *mFPSCounter, mClock, [this] { Render(); });
    loop.Run();
    // The loop has ended by a quit event or an empty stack; the bindings are saved with the
    // settings after that.
    mQuit = true;

    mFramework->SaveGameSettings(StateManager::mPlayerActions);
  }

  void Game::HandleEvents(SDL_Event& event)
  {
    // Drains every pending event; a quit event is still handed to the states after mQuit is set.
    while (SDL_PollEvent(&event))
    {
      if (event.type == SDL_EVENT_QUIT)
        mQuit = true;
      mStateManager->HandleEvents(event);
    }
  }

  void Game::Update(const unsigned long long& delta)
  {
    mStateManager->Update(delta);
  }

  void Game::Render()
  {
    // Clears to opaque black, draws the states bottom to top, presents, then tells the benchmark
    // callback if one is set.
    mFramework->ClearWindow(0.0f, 0.0f, 0.0f, 1.0f);
    mStateManager->Render();
    SDL_GL_SwapWindow(mFramework->mWindow.get());
    if (mFramePresented)
      mFramePresented();
  }
}
