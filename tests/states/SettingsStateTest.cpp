// The settings hub with the real menu file: opened from the main menu and from the
// in-game menu with the music each plays, it opens the three settings menus, hands the
// music name on to the audio menu, and goes back where it came from.
#include "SettingsMenuTestSupport.h"

#include "states/MainMenuState.h"
#include "states/SettingsState.h"

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  // Positions in the main menu and the settings menu files.
  constexpr int MainMenuSettings = 3;
  constexpr int Controls = 0;
  constexpr int Audio = 2;
  constexpr int Gameplay = 3;

  class SettingsHubTest : public SettingsMenuTest
  {
  protected:
    // The hub stays below the menus it opens, so it is remembered when it is built.
    void KeepHub() { mHub = &Newest<SettingsState>(); }
    SettingsState& Hub() { return *mHub; }

  private:
    SettingsState* mHub = nullptr;
  };
}

TEST_F(SettingsHubTest, OpenedFromTheMainMenuItTakesTheMenuMusicAndGoesBackThere)
{
  services.Start(StateTypes::MainMenu);
  MainMenuState& mainMenu = Newest<MainMenuState>();
  MoveTo(mainMenu, MainMenuSettings);
  services.KeyDown(SDL_SCANCODE_RETURN);
  KeepHub();
  EXPECT_EQ(Hub().GetMusicFileName(), "theme.ogg");
  EXPECT_TRUE(Hub().IsVisible());
  services.Render();
  services.SaveShotIfAsked("settings_menu");

  SilenceSounds();
  services.KeyDown(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(SoundPlaying()) << "leaving confirms with a sound";
  services.KeyDown(SDL_SCANCODE_DOWN);
  EXPECT_EQ(mainMenu.GetNavigator().GetCurrentMenuItem(), MainMenuSettings + 2) << "the main menu has the keys again";
}

TEST_F(SettingsHubTest, EachItemOpensItsMenuAndTheHubHidesMeanwhile)
{
  OpenSettings("ingame.ogg");
  KeepHub();
  EXPECT_EQ(Hub().GetMusicFileName(), "ingame.ogg");
  services.KeyDown(SDL_SCANCODE_UP);
  EXPECT_EQ(Hub().GetNavigator().GetCurrentMenuItem(), Gameplay) << "Up on the first item wraps";

  const struct
  {
    int item;
    StateTypes opens;
  } items[] = {{Controls, StateTypes::Controls},
               {1, StateTypes::VideoSettings},
               {Audio, StateTypes::AudioSettings},
               {Gameplay, StateTypes::GameplaySettings}};
  for (const auto& entry : items)
  {
    MoveTo(Hub(), entry.item);
    const std::size_t built = log.created.size();
    services.KeyDown(SDL_SCANCODE_RETURN, true);
    EXPECT_EQ(log.created.size(), built) << "a held Return does not activate";
    services.KeyDown(SDL_SCANCODE_RETURN);
    EXPECT_EQ(log.created.back(), entry.opens);
    EXPECT_FALSE(Hub().IsVisible());
    services.ButtonDown(SDL_GAMEPAD_BUTTON_EAST);
    EXPECT_TRUE(Hub().IsVisible());
    EXPECT_EQ(Hub().GetMusicFileName(), "ingame.ogg") << "coming back without data keeps the name";
  }
  EXPECT_FALSE(services.Manager().IsEmpty());
  services.ButtonDown(SDL_GAMEPAD_BUTTON_EAST);
  EXPECT_TRUE(services.Manager().IsEmpty()) << "East leaves the hub too";
}

TEST_F(SettingsHubTest, HeldDownMovesOnEveryRepeat)
{
  OpenSettings();
  KeepHub();
  // Around the four items and on to the second.
  for (int press = 0; press < 5; ++press)
    services.KeyDown(SDL_SCANCODE_DOWN, press > 0);
  EXPECT_EQ(Hub().GetNavigator().GetCurrentMenuItem(), 1);
  EXPECT_EQ(Hub().GetGUI().mSelectedWidgetID, "Video");
  EXPECT_TRUE(Hub().GetGUI().mWidgets[1]->isActive);
}
