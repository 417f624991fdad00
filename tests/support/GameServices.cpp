/*
 * Starts the game's services the way the game does, inside a temporary folder, and feeds them
 * synthetic SDL events. PrepareGameFolder links the real data/ and writes a config.ini before
 * anything loads. The later relative paths depend on mInFolder being built from that folder first.
 * The services then start in a fixed order: bindings, framework, audio, resources, fonts,
 * localization, screen helper. The shared StateContext holds raw pointers to them, and the
 * destructor tears them down in reverse. Each input helper builds an event and hands it to Send.
 * Render and ReadFrame draw a frame and read it back top row first.
 */
#include "support/GameServices.h"

#include "framework/ActionBindings.h"
#include "framework/Framework.h"
#include "gui/ScreenHelper.h"
#include "resources/ResourceList.h"
#include "resources/ResourceManager.h"
#include "text/FontManager.h"
#include "text/LocalizationManager.h"

#include <glad/gl.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace Vellmarch::Test
{
  void PrepareGameFolder(const std::filesystem::path& folder, int width, int height)
  {
    // A link instead of a copy, so the tests read the real data without duplicating it.
    std::filesystem::create_directory_symlink(std::filesystem::path(VELLMARCH_SOURCE_DIR) / "data", folder / "data");
    std::ofstream settings(folder / "config.ini", std::ios::binary);
    // Lines end in CRLF.
    settings << "[Controls]\r\n";
    // Binds ids 1 to 7 as Key=3+id and Button=id: id 1 gets Key=4 and Button=1, id 7 gets Key=10
    // and Button=7.
    for (int id = 1; id <= 7; ++id)
      settings << id << "=Key=" << (3 + id) << ",Button=" << id << "\r\n";
    // The main menu stands on black unless a test asks for the dungeon behind it, so screen
    // tests read no map they do not look at.
    settings << "[Video]\r\nWidth=" << width << "\r\nHeight=" << height << "\r\nWindowedMode=true\r\n"
             << "MenuBackdrop=false\r\n";
  }

  namespace
  {
    // Lets the member initializer prepare the folder before mInFolder is built; mFolder is
    // declared earlier, so it already exists.
    std::filesystem::path PreparedFolder(const TempDirectory& folder, int width, int height)
    {
      PrepareGameFolder(folder.Path(), width, height);
      return folder.Path();
    }
  }

  GameServices::GameServices(int width, int height, StateManager::StateFactory factory)
    : mInFolder(PreparedFolder(mFolder, width, height))
  {
    // The bindings have to be in StateManager::mPlayerActions before Framework::Init receives
    // them.
    Utils::LoadActionBindings(Utils::ActionBindingsFile, StateManager::mPlayerActions);
    mFramework = std::make_shared<Framework>();
    if (!mFramework->Init(StateManager::mPlayerActions))
      throw std::runtime_error("framework did not start");
    // Audio starts only after Init has succeeded.
    mFramework->InitAudioSubSystem();

    mResourceManager = std::make_shared<ResourceManager>();
    mResourceManager->LoadResources(ReadResourceList(ResourceListFilePath));
    // Holds raw pointers to the resource manager and the framework, so both must outlive it, as
    // the destructor's order ensures.
    mFontManager = std::make_shared<FontManager>(mResourceManager.get(), mFramework.get());
    mLocalizationManager = std::make_shared<LocalizationManager>();
    // The language comes from the framework's settings, so the framework's Init must already have
    // run.
    mLocalizationManager->Init("data/base/localizations/languages.json", mFramework->mGameSettings->languageID);
    mScreenHelper = std::make_shared<ScreenHelper>();
    mScreenHelper->Init(mResourceManager.get(), "MenuScreenHelpersConfigFile");

    // The context only points at the services; the shared pointers below own them.
    mContext = std::make_shared<StateContext>();
    mContext->framework = mFramework.get();
    mContext->resourceManager = mResourceManager.get();
    mContext->fontManager = mFontManager.get();
    mContext->localizationManager = mLocalizationManager.get();
    mContext->screenHelper = mScreenHelper.get();
    // A null factory picks the StateManager constructor that builds the game's own states.
    mStateManager = factory ? std::make_shared<StateManager>(mContext, std::move(factory))
                            : std::make_shared<StateManager>(mContext);
  }

  GameServices::~GameServices()
  {
    // As the game: the states go before the services they draw with, the framework last.
    mStateManager.reset();
    mContext.reset();
    mScreenHelper.reset();
    mLocalizationManager.reset();
    mFontManager.reset();
    mResourceManager.reset();
    mFramework.reset();
  }

  void GameServices::Start(StateTypes type)
  {
    // Creation is only requested; processing the pending requests at once means the state exists
    // when Start returns.
    mStateManager->RequestStateCreation(type);
    mStateManager->ProcessPendingStateRequests();
  }

  void GameServices::KeyDown(SDL_Scancode scancode, bool repeat)
  {
    SDL_Event event{};
    event.type = SDL_EVENT_KEY_DOWN;
    event.key.scancode = scancode;
    event.key.down = true;
    event.key.repeat = repeat;
    try
    {
      Send(event);
    }
    catch (...)
    {
      // A screen that failed to open leaves the key let go all the same.
      KeyUp(scancode);
      throw;
    }
    // With repeat the key stays down, and the caller must send KeyUp.
    if (!repeat)
      KeyUp(scancode);
  }

  // Unlike KeyUp, the release here carries the same mod and key as the press.
  void GameServices::KeyDownWith(SDL_Scancode scancode, SDL_Keymod mod, SDL_Keycode key)
  {
    SDL_Event event{};
    event.type = SDL_EVENT_KEY_DOWN;
    event.key.scancode = scancode;
    event.key.key = key;
    event.key.mod = mod;
    event.key.down = true;
    Send(event);
    event.type = SDL_EVENT_KEY_UP;
    event.key.down = false;
    Send(event);
  }

  void GameServices::KeyHold(SDL_Scancode scancode)
  {
    SDL_Event event{};
    event.type = SDL_EVENT_KEY_DOWN;
    event.key.scancode = scancode;
    event.key.down = true;
    Send(event);
  }

  void GameServices::KeyUp(SDL_Scancode scancode)
  {
    SDL_Event event{};
    event.type = SDL_EVENT_KEY_UP;
    event.key.scancode = scancode;
    Send(event);
  }

  void GameServices::ButtonDown(SDL_GamepadButton button)
  {
    // Hold and then release, two events in order.
    ButtonHold(button);
    ButtonUp(button);
  }

  void GameServices::ButtonHold(SDL_GamepadButton button)
  {
    SDL_Event event{};
    event.type = SDL_EVENT_GAMEPAD_BUTTON_DOWN;
    event.gbutton.button = static_cast<Uint8>(button);
    event.gbutton.down = true;
    Send(event);
  }

  void GameServices::ButtonUp(SDL_GamepadButton button)
  {
    SDL_Event event{};
    event.type = SDL_EVENT_GAMEPAD_BUTTON_UP;
    event.gbutton.button = static_cast<Uint8>(button);
    Send(event);
  }

  void GameServices::MouseMove(float x, float y, bool leftHeld)
  {
    SDL_Event event{};
    event.type = SDL_EVENT_MOUSE_MOTION;
    event.motion.x = x;
    event.motion.y = y;
    // A move with the left button held reports it in the state mask, as a drag does.
    event.motion.state = leftHeld ? SDL_BUTTON_LMASK : 0;
    Send(event);
  }

  void GameServices::MouseButton(float x, float y, bool down)
  {
    SDL_Event event{};
    event.type = down ? SDL_EVENT_MOUSE_BUTTON_DOWN : SDL_EVENT_MOUSE_BUTTON_UP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.down = down;
    event.button.x = x;
    event.button.y = y;
    Send(event);
  }

  void GameServices::Click(float x, float y)
  {
    // Moves first, so the pointer is already over the spot when the button goes down.
    MouseMove(x, y);
    MouseButton(x, y, true);
    MouseButton(x, y, false);
  }

  void GameServices::Wheel(float x, float y, float steps)
  {
    MouseMove(x, y);
    SDL_Event event{};
    event.type = SDL_EVENT_MOUSE_WHEEL;
    event.wheel.y = steps;
    event.wheel.mouse_x = x;
    event.wheel.mouse_y = y;
    Send(event);
  }

  void GameServices::TextInput(const char* utf8)
  {
    SDL_Event event{};
    event.type = SDL_EVENT_TEXT_INPUT;
    // The event stores the pointer only; the text is not copied.
    event.text.text = utf8;
    Send(event);
  }

  int GameServices::PumpEvents()
  {
    int count = 0;
    SDL_Event event;
    // Drains SDL's queue until it is empty, so events pushed while earlier ones are handled are
    // also sent in this call.
    while (SDL_PollEvent(&event))
    {
      Send(event);
      ++count;
    }
    return count;
  }

  void GameServices::Update(int count)
  {
    for (int i = 0; i < count; ++i)
      mStateManager->Update(Step);
  }

  void GameServices::Render()
  {
    // Clears to opaque black first, so that areas a state does not draw read as black.
    mFramework->ClearWindow(0.0f, 0.0f, 0.0f, 1.0f);
    mStateManager->Render();
  }

  std::vector<std::uint8_t> GameServices::ReadFrame() const
  {
    // Uses the framework's window size, not the constructor's arguments.
    const int width = mFramework->mWindowWidth;
    const int height = mFramework->mWindowHeight;
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(height));
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> topDown(bottomUp.size());
    // Flips the rows: output row r comes from GL row height - 1 - r.
    for (int row = 0; row < height; ++row)
      std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(rowBytes) * (height - 1 - row),
                  static_cast<std::ptrdiff_t>(rowBytes), topDown.begin() + static_cast<std::ptrdiff_t>(rowBytes) * row);
    return topDown;
  }

  void GameServices::SaveShotIfAsked(const std::string& name) const
  {
    const char* folder = std::getenv("VELLMARCH_RENDER_SHOTS");
    // Does nothing when the variable is unset or empty.
    if (!folder || !*folder)
      return;
    std::filesystem::create_directories(folder);
    std::vector<std::uint8_t> frame = ReadFrame();
    // The window shows no alpha; the picture should not either.
    for (std::size_t alpha = 3; alpha < frame.size(); alpha += 4)
      frame[alpha] = 255;
    const std::string path = (std::filesystem::path(folder) / (name + ".png")).string();
    // The row stride is four bytes per pixel.
    stbi_write_png(path.c_str(), mFramework->mWindowWidth, mFramework->mWindowHeight, 4, frame.data(),
                   mFramework->mWindowWidth * 4);
  }
}
