// The video settings menu with the real menu file: the modes it offers from what the
// display reports (SDL's own report, which headless is empty, or a display the test makes
// up), changes applied to the window and stored in config.ini, the windowed-mode preview
// and its undoing, and vertical sync greying out the refresh rate.
#include "SettingsMenuTestSupport.h"

#include "states/DisplayModeChoice.h"
#include "states/VideoSettingsState.h"

#include <SDL3/SDL_video.h>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  // Positions in the video settings menu file.
  constexpr int Resolution = 0;
  // Row 5 is not used by these tests.
  constexpr int RefreshRate = 1;
  constexpr int FieldOfView = 2;
  constexpr int WindowedMode = 3;
  constexpr int VSync = 4;
  constexpr int MenuBackdrop = 6;
  constexpr int OK = 7;
  constexpr int Cancel = 8;

  // Only size, rate and pixel density are set; every other field stays zero.
  SDL_DisplayMode Mode(int width, int height, float refreshRate)
  {
    SDL_DisplayMode mode{};
    mode.w = width;
    mode.h = height;
    mode.refresh_rate = refreshRate;
    mode.pixel_density = 1.0f;
    return mode;
  }

  // A display with a choice of sizes at two rates, some too small or at a rate not offered.
  DisplayModes WideDisplay()
  {
    // At 60 Hz the test expects only 1280 x 768, 1600 x 900 and 1920 x 1080, in rising order: 1024
    // x 768 and 1280 x 720 are left out, and the 59.94 Hz mode is at no offered rate.
    DisplayModes modes;
    modes.fullscreen = {Mode(2560, 1440, 144.0f), Mode(1920, 1080, 144.0f), Mode(1920, 1080, 60.0f),
                        Mode(1600, 900, 60.0f),   Mode(1366, 768, 59.94f),  Mode(1280, 768, 60.0f),
                        Mode(1024, 768, 60.0f),   Mode(1280, 720, 60.0f)};
    // The current mode's 144 Hz is the fallback when the asked rate has no modes.
    modes.current = Mode(1920, 1080, 144.0f);
    return modes;
  }

  class VideoSettingsTest : public ::testing::Test
  {
  protected:
    // With no display made up, the menu asks SDL, which headless reports no modes.
    VideoSettingsState& OpenVideo(std::optional<DisplayModes> display = std::nullopt)
    {
      // Set before the hub is built, as CreateState reads it when the video menu is made.
      mDisplay = std::move(display);
      services.Manager().RequestStateCreation(StateTypes::Settings, MusicData("theme.ogg"));
      services.Manager().ProcessPendingStateRequests();
      // Down moves the hub to its second item, whose Return builds the video menu and so sets
      // mVideo.
      services.KeyDown(SDL_SCANCODE_DOWN);
      services.KeyDown(SDL_SCANCODE_RETURN);
      // Points at the menu on the stack; it stays valid only while that menu is open.
      return *mVideo;
    }

    void MoveTo(int position)
    {
      // Sixteen presses bound the loop, so an unreachable position fails the assertion instead of
      // hanging.
      for (int press = 0; press < 16 && mVideo->GetNavigator().GetCurrentMenuItem() != position; ++press)
        services.KeyDown(SDL_SCANCODE_DOWN);
      ASSERT_EQ(mVideo->GetNavigator().GetCurrentMenuItem(), position);
    }

    void Press(SDL_Scancode key, int times = 1)
    {
      for (int press = 0; press < times; ++press)
        services.KeyDown(key);
    }

    GameSettings& Settings() { return *services.GetFramework().mGameSettings; }
    Framework& GetFramework() { return services.GetFramework(); }
    // Read from SDL's window flags, so it shows what the window does rather than what the settings
    // hold.
    bool FullScreen() { return (SDL_GetWindowFlags(GetFramework().mWindow.get()) & SDL_WINDOW_FULLSCREEN) != 0; }

    // The game's screens; the video menu asks the made-up display when there is one.
    std::unique_ptr<State> CreateState(StateTypes type, StateManager* manager, StateContext* context)
    {
      // Every other screen goes through a freshly made recording factory that writes to the same
      // log.
      if (type != StateTypes::VideoSettings)
        return RecordingFactory(log)(type, manager, context);
      // The made-up display is copied out on every ask, and the window passed in is ignored.
      auto video = mDisplay ? std::make_unique<VideoSettingsState>(manager, context,
                                                                   [this](SDL_Window*) { return *mDisplay; })
                            : std::make_unique<VideoSettingsState>(manager, context);
      mVideo = video.get();
      return video;
    }

    // Declared before services, whose factory uses it through CreateState.
    StandInLog log;
    GameServices services{1280, 720, [this](StateTypes type, StateManager* manager, StateContext* context) {
                            return CreateState(type, manager, context);
                          }};

  private:
    std::optional<DisplayModes> mDisplay;
    VideoSettingsState* mVideo = nullptr;
  };
}

TEST(DisplayModeChoiceTest, OnlyCommonRatesAndSizesFromTheMinimumAreOffered)
{
  const DisplayModes wide = WideDisplay();
  // Asked 60, with 144 from the current mode as the fallback: 60 has modes, so it is kept.
  const DisplayModeChoice at60 = ChooseDisplayModes(wide.fullscreen, 60, FallbackRefreshRate(wide.current));
  EXPECT_EQ(at60.refreshRate, 60);
  EXPECT_EQ(at60.refreshRates, (std::vector<int>{60, 144}));
  std::vector<std::pair<int, int>> sizes;
  for (const SDL_DisplayMode& mode : at60.displayModes)
    sizes.emplace_back(mode.w, mode.h);
  EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{1280, 768}, {1600, 900}, {1920, 1080}}));

  const struct
  {
    const char* name;
    std::vector<SDL_DisplayMode> modes;
    std::optional<SDL_DisplayMode> current;
    int asked;
    int rate;
    std::size_t offered;
  } cases[] = {
      {"a rate no mode has falls back to the current one", wide.fullscreen, wide.current, 75, 144, 2},
      {"a current rate not offered falls back to 60", wide.fullscreen, Mode(1920, 1080, 75.0f), 75, 60, 3},
      {"no current mode falls back to 60", wide.fullscreen, std::nullopt, 50, 60, 3},
      {"a display reporting no modes", {}, wide.current, 60, 144, 0},
      {"a display's one mode at rate 0", {Mode(1280, 800, 0.0f)}, Mode(1280, 800, 0.0f), 60, 60, 0},
      {"a display's one mode at 0 asked for 0", {Mode(1280, 800, 0.0f)}, Mode(1280, 800, 0.0f), 0, 0, 1},
  };
  for (const auto& entry : cases)
  {
    // Case one: no mode is at 75, so the fallback 144 is taken, and 144 has two sizes, 2560 x 1440
    // and 1920 x 1080.
    const DisplayModeChoice choice = ChooseDisplayModes(entry.modes, entry.asked, FallbackRefreshRate(entry.current));
    EXPECT_EQ(choice.refreshRate, entry.rate) << entry.name;
    EXPECT_EQ(choice.displayModes.size(), entry.offered) << entry.name;
  }
}

TEST_F(VideoSettingsTest, ADisplayWithoutModesShowsTheWindowSizeAndKeepsTheStoredMode)
{
  const struct
  {
    const char* name;
    std::optional<DisplayModes> display;
  } displays[] = {
      {"SDL's report (headless: no modes)", std::nullopt},
      {"one mode at refresh rate 0", DisplayModes{{Mode(1280, 800, 0.0f)}, Mode(1280, 800, 0.0f)}},
  };
  for (const auto& entry : displays)
  {
    const SDL_DisplayMode stored = Mode(1920, 1080, 60.0f);
    // Stored before opening, so the menu starts from it; OK must leave it as it is.
    Settings().fullscreenMode = stored;
    VideoSettingsState& video = OpenVideo(entry.display);
    EXPECT_TRUE(video.GetDisplayModes().empty()) << entry.name;
    EXPECT_EQ(video.GetResolutionText(), "1280x720") << entry.name;
    EXPECT_EQ(video.GetRefreshRateText(), "60") << entry.name;
    // The cursor starts on Resolution; with no modes, neither direction changes the shown size.
    Press(SDL_SCANCODE_LEFT);
    Press(SDL_SCANCODE_RIGHT, 2);
    MoveTo(RefreshRate);
    Press(SDL_SCANCODE_RIGHT);
    Press(SDL_SCANCODE_LEFT);
    EXPECT_EQ(video.GetResolutionText(), "1280x720") << entry.name;
    EXPECT_EQ(video.GetRefreshRateText(), "60") << entry.name;
    services.Render();
    services.SaveShotIfAsked("video_settings_without_modes");

    MoveTo(OK);
    Press(SDL_SCANCODE_RETURN);
    EXPECT_EQ(Settings().fullscreenMode.w, stored.w) << entry.name;
    EXPECT_EQ(Settings().fullscreenMode.h, stored.h) << entry.name;
    EXPECT_EQ(Settings().width, 1280) << entry.name;
    EXPECT_EQ(Settings().height, 720) << entry.name;
    EXPECT_EQ(GetFramework().mWindowWidth, 1280) << entry.name;
    // The window size and 60 Hz are written, with CRLF line ends, as one block in this order.
    EXPECT_NE(ReadSettingsFile().find("[Video]\r\nWidth=1280\r\nHeight=720\r\nRefreshRate=60\r\n"), std::string::npos)
        << entry.name << "\n" << ReadSettingsFile();
    // OK already closed the video menu, so one Escape leaves the hub and empties the stack before
    // the next display.
    Press(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(services.Manager().IsEmpty());
  }
}

TEST_F(VideoSettingsTest, ChosenValuesAreAppliedToTheWindowAndStored)
{
  VideoSettingsState& video = OpenVideo(WideDisplay());
  // The stored window size is not among the 60 Hz sizes, so the first size is chosen.
  EXPECT_EQ(video.GetResolutionText(), "1280x768") << "the stored 1280 x 720 is not offered: the first mode";
  EXPECT_EQ(video.GetRefreshRates(), (std::vector<int>{60, 144}));
  Press(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(video.GetResolutionText(), "1600x900");
  // Three more presses from the middle size stop at the last one; there is no wrap.
  Press(SDL_SCANCODE_RIGHT, 3);
  EXPECT_EQ(video.GetResolutionText(), "1920x1080") << "the last mode stays";

  MoveTo(RefreshRate);
  // The second press stays on 144, the last rate.
  Press(SDL_SCANCODE_RIGHT, 2);
  EXPECT_EQ(video.GetRefreshRateText(), "144");
  EXPECT_EQ(video.GetDisplayModes().size(), 2u) << "the modes of the new rate";
  EXPECT_EQ(video.GetResolutionText(), "1920x1080") << "kept, as the new rate has it";
  // Back on Resolution at 144 Hz: Right goes from 1920 x 1080 to 2560 x 1440.
  services.KeyDown(SDL_SCANCODE_UP);
  Press(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(video.GetResolutionText(), "2560x1440");
  MoveTo(RefreshRate);
  Press(SDL_SCANCODE_LEFT);
  EXPECT_EQ(video.GetResolutionText(), "1280x768") << "60 Hz lacks 2560 x 1440: the first mode";
  // At 60 Hz again, Right takes 1280 x 768 to 1600 x 900, the size OK later stores.
  services.KeyDown(SDL_SCANCODE_UP);
  Press(SDL_SCANCODE_RIGHT);

  MoveTo(FieldOfView);
  // Seventy presses end at 120, which the OK later stores as the field of view.
  Press(SDL_SCANCODE_RIGHT, 70);
  EXPECT_EQ(video.GetFieldOfViewText(), "120");
  // The second argument marks a repeat, which this row ignores.
  services.KeyDown(SDL_SCANCODE_LEFT, true);
  EXPECT_EQ(video.GetFieldOfViewText(), "120") << "a held key changes it once";
  ASSERT_FALSE(Settings().menuBackdrop) << "the test folder's settings turn it off";
  MoveTo(MenuBackdrop);
  Press(SDL_SCANCODE_RETURN);
  services.Render();
  services.SaveShotIfAsked("video_settings");

  MoveTo(OK);
  Press(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(Settings().menuBackdrop);
  EXPECT_EQ(GetFramework().mWindowWidth, 1600);
  EXPECT_EQ(GetFramework().mWindowHeight, 900);
  EXPECT_EQ(GetFramework().mFieldOfView, 120);
  EXPECT_EQ(Settings().fullscreenMode.w, 1600);
  EXPECT_EQ(Settings().fullscreenMode.refresh_rate, 60.0f);
  // The whole Video section in order, so a changed key order or a missing key fails here.
  EXPECT_NE(ReadSettingsFile().find("[Video]\r\nWidth=1600\r\nHeight=900\r\nRefreshRate=60\r\nFOV=120\r\n"
                                    "WindowedMode=true\r\nVSync=false\r\nShowFPS=false\r\nMenuBackdrop=true\r\n"),
            std::string::npos)
      << ReadSettingsFile();
}

TEST_F(VideoSettingsTest, VerticalSyncGreysOutTheRefreshRate)
{
  // Set before opening, so the refresh row starts disabled.
  Settings().vSync = true;
  VideoSettingsState& video = OpenVideo(WideDisplay());
  const GUI& gui = video.GetGUI();
  EXPECT_TRUE(gui.mWidgets[RefreshRate]->isDisabled);
  // From Resolution, Down jumps over the disabled refresh row.
  services.KeyDown(SDL_SCANCODE_DOWN);
  EXPECT_EQ(video.GetNavigator().GetCurrentMenuItem(), FieldOfView) << "the cursor skips the grey row";
  MoveTo(VSync);
  // Turning VSync off enables the row at once, before OK.
  Press(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(gui.mWidgets[RefreshRate]->isDisabled);
  MoveTo(Cancel);
  // Wrapping from Cancel lands on Resolution; the next Down now stops at the enabled refresh row.
  services.KeyDown(SDL_SCANCODE_DOWN);
  EXPECT_EQ(video.GetNavigator().GetCurrentMenuItem(), Resolution) << "Down on the last item wraps";
  services.KeyDown(SDL_SCANCODE_DOWN);
  EXPECT_EQ(video.GetNavigator().GetCurrentMenuItem(), RefreshRate);
  Press(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(video.GetRefreshRateText(), "144");
  MoveTo(MenuBackdrop);
  Press(SDL_SCANCODE_RETURN);
  MoveTo(Cancel);
  // Left on Cancel moves the selection to OK, and Right goes back before Return cancels.
  Press(SDL_SCANCODE_LEFT);
  EXPECT_EQ(gui.mSelectedWidgetID, "OK");
  Press(SDL_SCANCODE_RIGHT);
  Press(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(Settings().vSync) << "Cancel stores nothing";
  EXPECT_FALSE(Settings().menuBackdrop);
  // The rate chosen on screen was 144, but Cancel leaves the stored 60.
  EXPECT_EQ(Settings().refreshRate, 60);
}

TEST_F(VideoSettingsTest, WindowedModeIsPreviewedAtOnceAndCancelUndoesIt)
{
  ASSERT_FALSE(FullScreen());
  OpenVideo();
  MoveTo(WindowedMode);
  Press(SDL_SCANCODE_RETURN);
  // The settings start windowed, so Return on this row previews full screen.
  EXPECT_TRUE(FullScreen()) << "the preview reaches the window at once";
  EXPECT_TRUE(Settings().windowedMode) << "but not the settings";
  MoveTo(Cancel);
  Press(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(FullScreen());
  EXPECT_EQ(GetFramework().mWindowWidth, 1280);
  EXPECT_EQ(GetFramework().mWindowHeight, 720);

  // The hub's cursor is still on its Video item, so Return opens a new video menu, which
  // CreateState points mVideo at.
  Press(SDL_SCANCODE_RETURN);
  MoveTo(WindowedMode);
  Press(SDL_SCANCODE_RETURN);
  // Escape leaves without undoing the preview, and the stored windowed setting stays true.
  Press(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(FullScreen()) << "Escape leaves the preview in force";
  EXPECT_TRUE(Settings().windowedMode);

  Press(SDL_SCANCODE_RETURN);
  MoveTo(WindowedMode);
  // Two Returns turn the preview off and on again, ending windowed at the stored 1280 x 720.
  Press(SDL_SCANCODE_RETURN, 2);
  EXPECT_FALSE(FullScreen()) << "switched off and on again";
  EXPECT_EQ(GetFramework().mWindowWidth, 1280) << "back to the stored window size";
  MoveTo(OK);
  Press(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(FullScreen());
  // OK writes the windowed setting to config.ini.
  EXPECT_NE(ReadSettingsFile().find("WindowedMode=true"), std::string::npos);
}
