// Starting and stopping SDL, the window, the OpenGL context and the gamepads.
#include "framework/Framework.h"

#include <glad/gl.h>
#include <SDL3/SDL.h>
#include <stb_image.h>

#include <iostream>
#include <stdexcept>
#include <string>
#include <utility>

namespace Vellmarch
{
  namespace
  {
    constexpr const char* WindowTitle = "Vellmarch";
    constexpr const char* WindowIconPath = "data/gfx/icon.png";

    std::string SDLError()
    {
      // The text is copied into a std::string so it can be joined with + in the exception
      // messages.
      return SDL_GetError();
    }
  }

  Framework::Framework(std::filesystem::path settingsFile) : mSettingsFile(std::move(settingsFile)) {}

  Framework::~Framework()
  {
    // The context is destroyed while its window still exists.
    if (mGLContext)
    {
      SDL_GL_DestroyContext(mGLContext);
      mGLContext = nullptr;
    }
    CleanUp();
    mGameControllers.clear();
    mGameSettings.reset();
    mWindow.reset();
    // The icon surface goes before the pixels it borrows are freed.
    mWindowIcon.reset();
    stbi_image_free(mWindowIconPixels);
    // Each step is undone only if Init got that far, so a Framework that never ran Init, or threw
    // partway, tears down only what it set up.
    if (mGLLibraryLoaded)
      SDL_GL_UnloadLibrary();
    if (mSDLInitialized)
      SDL_Quit();
  }

  bool Framework::Init(Utils::PlayerActionMap& playerActions)
  {
    std::cout << "Compiled against SDL version: " << SDL_MAJOR_VERSION << "." << SDL_MINOR_VERSION << "."
              << SDL_MICRO_VERSION << "\n";
    const int linked = SDL_GetVersion();
    // SDL_GetVersion packs the version as major times a million, plus minor times a thousand, plus
    // micro; it is split apart here.
    std::cout << "Linking against SDL version: " << linked / 1000000 << "." << (linked / 1000) % 1000 << "."
              << linked % 1000 << std::endl;

    if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMEPAD))
      throw std::runtime_error("Could not initialize SDL: " + SDLError() + "!");
    mSDLInitialized = true;

    // The result of loading the default OpenGL library is recorded, so the destructor unloads it
    // only when it was loaded.
    mGLLibraryLoaded = SDL_GL_LoadLibrary(nullptr);
    // This needs the gamepad subsystem started above; gamepads already connected are opened here.
    AddGameControllers();

    // These attributes take effect when the context is created below, so they must come before it.
    // They ask for a 3.3 core profile with 8 bits per colour channel, 16-bit depth and 8-bit
    // stencil.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_BUFFER_SIZE, 32);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    // Settings come before the window because its size, fullscreen state and vertical sync are
    // read from them; the lines below dereference mGameSettings.
    LoadGameSettings(playerActions);

    if (mGameSettings->vSync)
    {
      // When the hint is refused, the setting is turned off so that it shows what was applied.
      if (!SDL_SetHintWithPriority("SDL_RENDER_VSYNC", "1", SDL_HINT_OVERRIDE))
        mGameSettings->vSync = false;
    }
    else
    {
      SDL_SetHintWithPriority("SDL_RENDER_VSYNC", "0", SDL_HINT_OVERRIDE);
    }
    mFieldOfView = mGameSettings->fov;

    int iconWidth = 0;
    int iconHeight = 0;
    int iconChannels = 0;
    // The icon is forced to 4 channels, so each row is 4 * width bytes, as passed to the surface.
    unsigned char* iconPixels = stbi_load(WindowIconPath, &iconWidth, &iconHeight, &iconChannels, 4);
    if (!iconPixels)
      throw std::runtime_error("Could not load window icon!");
    // Any earlier icon pixels are freed. The surface borrows these, so they are kept in a member
    // until the destructor.
    stbi_image_free(mWindowIconPixels);
    mWindowIconPixels = iconPixels;
    // The masks describe bytes R, G, B, A in memory order on a little-endian machine.
    mWindowIcon.reset(SDL_CreateSurfaceFrom(iconWidth, iconHeight,
                                            SDL_GetPixelFormatForMasks(32, 0x000000FF, 0x0000FF00, 0x00FF0000,
                                                                       0xFF000000),
                                            mWindowIconPixels, 4 * iconWidth));

    SDL_WindowFlags flags = SDL_WINDOW_OPENGL;
    if (!mGameSettings->windowedMode)
      flags |= SDL_WINDOW_FULLSCREEN;
    mWindow.reset(SDL_CreateWindow(WindowTitle, mGameSettings->width, mGameSettings->height, flags));
    if (!mWindow)
      throw std::runtime_error("Error while initializing window: " + SDLError() + "!");
    if (mWindowIcon)
      SDL_SetWindowIcon(mWindow.get(), mWindowIcon.get());

    mGLContext = SDL_GL_CreateContext(mWindow.get());
    if (!mGLContext)
      throw std::runtime_error("Error while initializing GL context: " + SDLError() + "!");

    // This needs the context created above to be current; SDL's lookup supplies the function
    // pointers.
    const int glVersion = gladLoadGL(reinterpret_cast<GLADloadfunc>(SDL_GL_GetProcAddress));
    if (glVersion == 0)
      throw std::runtime_error("Unable to initialize glad!");
    if (GLAD_VERSION_MAJOR(glVersion) < 3 || (GLAD_VERSION_MAJOR(glVersion) == 3 && GLAD_VERSION_MINOR(glVersion) < 3))
      throw std::runtime_error("No OpenGL 3.3 support detected!");

    std::cout << "Using OpenGL version: " << reinterpret_cast<const char*>(glGetString(GL_VERSION)) << std::endl;

    // The hint above only reaches SDL's own renderer; an OpenGL window needs
    // its swap interval set on the context.
    ApplySwapInterval(mGameSettings->vSync);
    // The size in pixels can differ from the window size on high-density displays, and the
    // viewport follows the pixels.
    ReadDrawableSize();

    // Depth testing, culling of back faces with counter-clockwise fronts, and standard alpha
    // blending apply to every draw that follows.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    return true;
  }

  void Framework::ClearWindow(float red, float green, float blue, float alpha)
  {
    glClearColor(red, green, blue, alpha);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }

  void Framework::Render()
  {
    SDL_GL_SwapWindow(mWindow.get());
  }

  bool Framework::ApplyVideoChanges(bool vSync, bool windowed, int fieldOfView, int width, int height, int,
                                    SDL_DisplayMode fullscreenMode)
  {
    bool vSyncOn = false;
    if (vSync)
      vSyncOn = SDL_SetHintWithPriority("SDL_RENDER_VSYNC", "1", SDL_HINT_OVERRIDE);
    else
      SDL_SetHintWithPriority("SDL_RENDER_VSYNC", "0", SDL_HINT_OVERRIDE);
    // The swap interval is set whatever the hint returns; the return value reports only the hint.
    ApplySwapInterval(vSync);

    if (windowed)
    {
      // The window leaves fullscreen before it is resized, and is then centred.
      SDL_SetWindowFullscreen(mWindow.get(), false);
      SDL_SetWindowSize(mWindow.get(), width, height);
      SDL_SetWindowPosition(mWindow.get(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    else
    {
      SDL_SetWindowFullscreen(mWindow.get(), true);
      SDL_SetWindowFullscreenMode(mWindow.get(), &fullscreenMode);
    }
    // Size changes reach the window asynchronously on some platforms.
    SDL_SyncWindow(mWindow.get());

    // The size is read after the sync, so the viewport matches the new size.
    ReadDrawableSize();
    mFieldOfView = fieldOfView;
    return vSyncOn;
  }

  void Framework::ReadDrawableSize()
  {
    SDL_GetWindowSizeInPixels(mWindow.get(), &mWindowWidth, &mWindowHeight);
    glViewport(0, 0, mWindowWidth, mWindowHeight);
  }

  void Framework::ApplySwapInterval(bool vSync)
  {
    if (mGLContext)
      SDL_GL_SetSwapInterval(vSync ? 1 : 0);
  }

  void Framework::AddGameControllers()
  {
    // The flag is reset here; AddGameController sets it again for each gamepad it opens.
    mHasGameControllers = false;
    int count = 0;
    SDL_JoystickID* joysticks = SDL_GetJoysticks(&count);
    if (!joysticks)
      return;
    for (int i = 0; i < count; ++i)
    {
      if (SDL_IsGamepad(joysticks[i]))
        AddGameController(joysticks[i]);
    }
    // SDL_GetJoysticks allocates the ID array, so it is freed here. Joysticks that SDL does not
    // report as gamepads are skipped.
    SDL_free(joysticks);
  }

  void Framework::AddGameController(unsigned joystickID)
  {
    // A gamepad that is already open is not opened twice.
    if (FindGameController(joystickID) != -1)
      return;
    SDL_Gamepad* gamepad = SDL_OpenGamepad(joystickID);
    if (!gamepad)
    {
      // A failure is only logged; the list and the flag stay as they were.
      std::cout << "Could not open game controller: " << SDL_GetError() << std::endl;
      return;
    }
    mGameControllers.emplace_back(gamepad);
    mHasGameControllers = true;
  }

  void Framework::RemoveGameController(unsigned joystickID)
  {
    const int index = FindGameController(joystickID);
    if (index == -1)
      return;
    // Erasing the owning pointer closes the gamepad through SDLGameControllerDeleter.
    mGameControllers.erase(mGameControllers.begin() + index);
    mHasGameControllers = !mGameControllers.empty();
  }

  int Framework::FindGameController(unsigned joystickID)
  {
    // This is a linear search by joystick ID. The index it returns stays valid only until the list
    // next changes.
    for (std::size_t i = 0; i < mGameControllers.size(); ++i)
    {
      if (SDL_GetJoystickID(SDL_GetGamepadJoystick(mGameControllers[i].get())) == joystickID)
        return static_cast<int>(i);
    }
    return -1;
  }
}
