// Keys held a moment too long: Back, Confirm and the capture of a key act once per press,
// and a key held while a screen appears does nothing there until it is pressed again. The
// arrows keep repeating.
#include "StateTestSupport.h"
#include "support/RepeatUntil.h"

#include "core/StateManager.h"
#include "states/ControlsState.h"
#include "states/MainMenuState.h"
#include "states/SettingsState.h"

#include <functional>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  constexpr int CustomLevelsItem = 2;
  constexpr int SettingsItem = 3;
  constexpr int CreditsItem = 6;

  class HeldKeysTest : public ScreenTest
  {
  protected:
    void SetUp() override
    {
      services.Start(StateTypes::MainMenu);
      mainMenu = &Newest<MainMenuState>();
    }

    // Down until the menu's cursor is on the item, then Return.
    void Choose(const MenuNavigator& navigator, int item)
    {
      ASSERT_TRUE(RepeatUntil([&] { return navigator.GetCurrentMenuItem() == item; },
                              [&] { services.KeyDown(SDL_SCANCODE_DOWN); }, 16));
      services.KeyDown(SDL_SCANCODE_RETURN);
    }
    void ChooseInMainMenu(int item) { Choose(mainMenu->GetNavigator(), item); }
    // The settings hub, just opened.
    void ChooseInSettings(int item) { Choose(Newest<SettingsState>().GetNavigator(), item); }

    // Escape goes down, repeats for a while as a held key does, and comes up.
    void HoldEscape()
    {
      services.KeyHold(SDL_SCANCODE_ESCAPE);
      for (int repeat = 0; repeat < 25; ++repeat)
        services.KeyDown(SDL_SCANCODE_ESCAPE, true);
      services.KeyUp(SDL_SCANCODE_ESCAPE);
    }

    std::size_t Screens() { return services.Manager().GetStateCount(); }

    MainMenuState* mainMenu = nullptr;
  };
}

TEST_F(HeldKeysTest, AHeldEscapeLeavesOneScreenAndNeverQuits)
{
  const struct
  {
    const char* name;
    std::function<void()> open;
  } routes[] = {
      {"new game", [&] { services.KeyDown(SDL_SCANCODE_RETURN); }},
      {"custom levels", [&] { ChooseInMainMenu(CustomLevelsItem); }},
      {"credits", [&] { ChooseInMainMenu(CreditsItem); }},
      {"settings", [&] { ChooseInMainMenu(SettingsItem); }},
      {"controls", [&] { ChooseInMainMenu(SettingsItem); ChooseInSettings(0); }},
      {"video", [&] { ChooseInMainMenu(SettingsItem); ChooseInSettings(1); }},
      {"audio", [&] { ChooseInMainMenu(SettingsItem); ChooseInSettings(2); }},
      {"gameplay", [&] { ChooseInMainMenu(SettingsItem); ChooseInSettings(3); }},
  };
  for (const auto& route : routes)
  {
    SCOPED_TRACE(route.name);
    route.open();
    const std::size_t open = Screens();
    ASSERT_GE(open, 2u);
    HoldEscape();
    EXPECT_EQ(Screens(), open - 1);
    // Back to the main menu for the next route, one press at a time.
    while (Screens() > 1)
      services.KeyDown(SDL_SCANCODE_ESCAPE);
    ASSERT_EQ(Screens(), 1u) << "the main menu is still there";
  }
}

TEST_F(HeldKeysTest, TheCaptureDialogTakesNoRepeatAndAHeldEscapeOnlyClosesIt)
{
  ChooseInMainMenu(SettingsItem);
  ChooseInSettings(0);
  ControlsState& controls = Newest<ControlsState>();
  const int before = controls.GetEditedPlayerActions().at(Utils::PlayerActionType::MoveForward).key;

  // Return opens the capture; held, it repeats into the open dialog.
  services.KeyHold(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(controls.GetNavigator().IsModalDialogShown());
  for (int repeat = 0; repeat < 5; ++repeat)
    services.KeyDown(SDL_SCANCODE_RETURN, true);
  EXPECT_TRUE(controls.GetNavigator().IsModalDialogShown()) << "a repeat is not the new key";
  EXPECT_EQ(controls.GetEditedPlayerActions().at(Utils::PlayerActionType::MoveForward).key, before);
  services.KeyUp(SDL_SCANCODE_RETURN);

  const std::size_t open = Screens();
  HoldEscape();
  EXPECT_FALSE(controls.GetNavigator().IsModalDialogShown());
  EXPECT_EQ(Screens(), open) << "the controls menu stays";
  EXPECT_EQ(controls.GetEditedPlayerActions().at(Utils::PlayerActionType::MoveForward).key, before);

  // A fresh press is captured as ever.
  services.KeyDown(SDL_SCANCODE_RETURN);
  services.KeyDown(SDL_SCANCODE_W);
  EXPECT_EQ(controls.GetEditedPlayerActions().at(Utils::PlayerActionType::MoveForward).key, SDL_SCANCODE_W);
}

TEST_F(HeldKeysTest, AHeldReturnOpensOneScreenAndTheArrowsStillRepeat)
{
  ChooseInMainMenu(SettingsItem);
  SettingsState& settings = Newest<SettingsState>();
  services.KeyHold(SDL_SCANCODE_RETURN);
  for (int repeat = 0; repeat < 5; ++repeat)
    services.KeyDown(SDL_SCANCODE_RETURN, true);
  services.KeyUp(SDL_SCANCODE_RETURN);
  EXPECT_EQ(Screens(), 3u) << "the controls menu opened once, and nothing in it was chosen";
  services.KeyDown(SDL_SCANCODE_ESCAPE);
  ASSERT_EQ(Screens(), 2u);

  services.KeyHold(SDL_SCANCODE_DOWN);
  services.KeyDown(SDL_SCANCODE_DOWN, true);
  services.KeyDown(SDL_SCANCODE_DOWN, true);
  services.KeyUp(SDL_SCANCODE_DOWN);
  EXPECT_EQ(settings.GetNavigator().GetCurrentMenuItem(), 3) << "the press and two repeats";
}
