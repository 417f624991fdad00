// The gameplay settings page: opened from the settings hub, the step speed between its ends,
// the three switches, the pointed way's pace and the plans' orientation, "OK" storing and
// writing them under their own section, and "Cancel" or Escape leaving them as they were.
#include "SettingsMenuTestSupport.h"
#include "support/RepeatUntil.h"

#include "states/GameplaySettingsState.h"
#include "states/SettingsState.h"

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  // Position of the gameplay entry in the settings hub's menu, counted from 0; SetUp presses Down
  // until the hub's cursor reports it.
  constexpr int GameplayItem = 3;

  class GameplaySettingsTest : public ScreenTest
  {
  protected:
    // Each test starts with the hub as the only state and the gameplay page opened over it, so the
    // page is the newest state and the hub stays below it.
    void SetUp() override
    {
      services.Manager().RequestStateCreation(StateTypes::Settings, MusicData("theme.ogg"));
      // RequestStateCreation only queues the request; processing it here puts the hub on the stack
      // before Newest looks for it.
      services.Manager().ProcessPendingStateRequests();
      hub = &Newest<SettingsState>();
      // At most 8 Down presses; if the cursor never lands on the item, the assertion ends SetUp
      // and the test.
      ASSERT_TRUE(RepeatUntil([&] { return hub->GetNavigator().GetCurrentMenuItem() == GameplayItem; },
                              [&] { services.KeyDown(SDL_SCANCODE_DOWN); }, 8));
      services.KeyDown(SDL_SCANCODE_RETURN);
      page = &Newest<GameplaySettingsState>();
    }

    // The values the framework holds as stored; the page's GetEdited values differ from them until
    // OK.
    const GameSettings& Settings() { return *services.GetFramework().mGameSettings; }

    SettingsState* hub = nullptr;
    // Refreshed by the Cancel test each time it reopens the page, since each opening makes a new
    // page state.
    GameplaySettingsState* page = nullptr;
  };
}

TEST_F(GameplaySettingsTest, TheChoicesAreStoredByOKUnderTheirOwnSection)
{
  EXPECT_EQ(page->GetEditedStepSpeed(), StepSpeed::Normal);
  // Left at the slowest choice clamps instead of wrapping.
  services.KeyDown(SDL_SCANCODE_LEFT);
  EXPECT_EQ(page->GetEditedStepSpeed(), StepSpeed::Normal) << "Normal is the slowest";
  services.KeyDown(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(page->GetEditedStepSpeed(), StepSpeed::Fast);
  // Gamepad and keyboard presses are mixed; after this press and one more Right the speed stands
  // at VeryFast.
  services.ButtonDown(SDL_GAMEPAD_BUTTON_DPAD_RIGHT);
  services.KeyDown(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(page->GetEditedStepSpeed(), StepSpeed::VeryFast) << "Very fast is the fastest";

  // Down to the hold-to-walk row and Return to switch it on; then the gamepad does the same for
  // remember-press on the next row.
  services.KeyDown(SDL_SCANCODE_DOWN);
  services.KeyDown(SDL_SCANCODE_RETURN);
  services.ButtonDown(SDL_GAMEPAD_BUTTON_DPAD_DOWN);
  services.ButtonDown(SDL_GAMEPAD_BUTTON_SOUTH);
  EXPECT_TRUE(page->GetEditedHoldToWalk());
  EXPECT_TRUE(page->GetEditedRememberPress());
  EXPECT_TRUE(page->GetEditedDeadBlockWarning()) << "the warning is on by default";
  // The third switch starts on, so one Return turns it off.
  services.KeyDown(SDL_SCANCODE_DOWN);
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(page->GetEditedDeadBlockWarning());
  EXPECT_EQ(Settings().stepSpeed, StepSpeed::Normal) << "nothing is stored before OK";

  // A pointed way: at step speed by default, then fast, then at once, the last choice.
  services.KeyDown(SDL_SCANCODE_DOWN);
  EXPECT_EQ(page->GetEditedPointedWalkSpeed(), PointedWalkSpeed::AtStepSpeed);
  services.KeyDown(SDL_SCANCODE_LEFT);
  EXPECT_EQ(page->GetEditedPointedWalkSpeed(), PointedWalkSpeed::AtStepSpeed);
  services.KeyDown(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(page->GetEditedPointedWalkSpeed(), PointedWalkSpeed::Fast);
  services.KeyDown(SDL_SCANCODE_RIGHT);
  services.KeyDown(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(page->GetEditedPointedWalkSpeed(), PointedWalkSpeed::AtOnce);

  // The plans' orientation: north up by default, the facing up the other and last choice.
  services.KeyDown(SDL_SCANCODE_DOWN);
  EXPECT_EQ(page->GetEditedMapHeading(), MapHeading::NorthUp);
  services.KeyDown(SDL_SCANCODE_LEFT);
  EXPECT_EQ(page->GetEditedMapHeading(), MapHeading::NorthUp);
  services.KeyDown(SDL_SCANCODE_RIGHT);
  services.KeyDown(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(page->GetEditedMapHeading(), MapHeading::HeadingUp);

  // The row after the orientation is OK; Return there stores all six choices, writes the file and
  // closes the page.
  services.KeyDown(SDL_SCANCODE_DOWN);
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_EQ(services.Manager().GetStateCount(), 1u) << "the page is gone";
  EXPECT_EQ(Settings().stepSpeed, StepSpeed::VeryFast);
  EXPECT_TRUE(Settings().holdToWalk);
  EXPECT_TRUE(Settings().rememberPress);
  EXPECT_FALSE(Settings().deadBlockWarning);
  EXPECT_EQ(Settings().pointedWalkSpeed, PointedWalkSpeed::AtOnce);
  EXPECT_EQ(Settings().mapHeading, MapHeading::HeadingUp);
  // The section keeps this key order, with CRLF line ends between entries.
  EXPECT_NE(ReadSettingsFile().find("[Gameplay]\r\nStepSpeed=VeryFast\r\nHoldToWalk=true\r\nRememberPress=true\r\n"
                                    "DeadBlockWarning=false\r\nPointedWalk=AtOnce\r\nMapHeading=HeadingUp"),
            std::string::npos);
  EXPECT_TRUE(hub->IsVisible()) << "back in the hub";
}

TEST_F(GameplaySettingsTest, CancelAndEscapeKeepTheStoredChoices)
{
  // One pass leaves through Cancel, pressed with Return, and the next leaves by Escape; each pass
  // first edits the same two choices.
  for (const SDL_Scancode leave : {SDL_SCANCODE_RETURN, SDL_SCANCODE_ESCAPE})
  {
    SCOPED_TRACE(SDL_GetScancodeName(leave));
    // Step speed goes to Fast and hold-to-walk is switched on, on the page only.
    services.KeyDown(SDL_SCANCODE_RIGHT);
    services.KeyDown(SDL_SCANCODE_DOWN);
    services.KeyDown(SDL_SCANCODE_RETURN);
    if (leave == SDL_SCANCODE_RETURN)
    {
      // Up from the first row wraps to "Cancel".
      services.KeyDown(SDL_SCANCODE_UP);
      services.KeyDown(SDL_SCANCODE_UP);
    }
    // Return now presses Cancel; Escape leaves from the hold-to-walk row.
    services.KeyDown(leave);
    EXPECT_EQ(Settings().stepSpeed, StepSpeed::Normal);
    EXPECT_FALSE(Settings().holdToWalk);
    // The hub's cursor is still on the gameplay entry, so Return reopens the page with the stored
    // values for the next pass, and the pointer must be fetched again.
    services.KeyDown(SDL_SCANCODE_RETURN);
    page = &Newest<GameplaySettingsState>();
  }
}
