// The mouse in the menus: the item under the pointer is selected with the keys' sound, a
// click activates it, a volume follows a drag along its bar, a click on a controls row opens
// the capture and a click on a dialog answers it, the wheel walks a long list of custom
// levels, and a click there picks a level. The places come from the frame last drawn.
#include "SettingsMenuTestSupport.h"

#include "core/StateManager.h"
#include "states/AudioSettingsState.h"
#include "states/ControlsState.h"
#include "states/CustomLevelsState.h"
#include "states/MainMenuState.h"

#include <fstream>
#include <optional>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  // Item indices count from zero in each screen's menu, so SettingsItem is the main menu's fourth
  // entry; MusicVolumeItem belongs to the audio page, and ResetItem and OKItem to the controls
  // page.
  constexpr int SettingsItem = 3;
  constexpr int HowToPlayItem = 5;
  constexpr int MusicVolumeItem = 3;
  constexpr int ResetItem = 7;
  constexpr int OKItem = 9;

  class MouseTest : public ScreenTest
  {
  protected:
    // The area the screen drew for the item's part, after drawing a frame.
    static const MenuPointer::Area& AreaOf(const MenuPointer& pointer, int item,
                                           MenuPointer::Part part = MenuPointer::Part::Item)
    {
      for (const auto& area : pointer.GetAreas())
        if (area.item == item && area.part == part)
          return area;
      throw std::runtime_error("no area for item " + std::to_string(item));
    }

    static float CentreX(const MenuPointer::Area& area) { return (area.left + area.right) * 0.5f; }
    static float CentreY(const MenuPointer::Area& area) { return (area.top + area.bottom) * 0.5f; }

    // Clicks at the centre of the item's area, so a wide row or bar is hit well inside its edges;
    // it throws through AreaOf when the last frame drew no such area.
    void ClickOn(const MenuPointer& pointer, int item, MenuPointer::Part part = MenuPointer::Part::Item)
    {
      const MenuPointer::Area& area = AreaOf(pointer, item, part);
      services.Click(CentreX(area), CentreY(area));
    }
  };
}

TEST_F(MouseTest, ThePointerWalksTheMainMenuAndAClickOpensTheSettings)
{
  services.Start(StateTypes::MainMenu);
  MainMenuState& menu = Newest<MainMenuState>();
  services.Render();
  const auto& widgets = menu.GetGUI().mWidgets;
  // Only Item parts are kept, since bars, hints and dialog buttons also appear in GetAreas() and
  // would break the one-area-per-widget count.
  std::vector<MenuPointer::Area> buttons;
  for (const auto& area : menu.GetPointer().GetAreas())
    if (area.part == MenuPointer::Part::Item)
      buttons.push_back(area);
  ASSERT_EQ(buttons.size(), widgets.size()) << "one area per button";
  for (const auto& area : buttons)
  {
    SCOPED_TRACE(area.item);
    // Taken before each move, so the checks below compare against whatever the previous pass left
    // selected.
    const int before = menu.GetNavigator().GetCurrentMenuItem();
    SilenceSounds();
    services.MouseMove(CentreX(area), CentreY(area));
    // A disabled button lies under the pointer but must not take the selection, so the expected
    // item falls back to the one held before the move.
    const bool enabled = !widgets[static_cast<std::size_t>(area.item)]->isDisabled;
    EXPECT_EQ(menu.GetNavigator().GetCurrentMenuItem(), enabled ? area.item : before);
    EXPECT_EQ(SoundPlaying(), enabled && area.item != before) << "the keys' sound, only for a change";
    // The GUI's highlighted widget must follow the navigator for enabled and disabled items alike,
    // so the two cannot drift apart.
    EXPECT_EQ(menu.GetGUI().mSelectedWidgetID, widgets[static_cast<std::size_t>(menu.GetNavigator().GetCurrentMenuItem())]->id);
    // Redraws after each move so the next pass reads areas from a frame that shows the new
    // selection.
    services.Render();
  }
  const int before = menu.GetNavigator().GetCurrentMenuItem();
  // (5, 5) lies in the corner, outside every button, so the selection must stay where the last
  // pass left it.
  services.MouseMove(5.0f, 5.0f);
  EXPECT_EQ(menu.GetNavigator().GetCurrentMenuItem(), before) << "nothing under the pointer";

  ClickOn(menu.GetPointer(), SettingsItem);
  EXPECT_EQ(log.created.back(), StateTypes::Settings);
}

TEST_F(MouseTest, AClickAnswersTheMainMenusDialog)
{
  services.Start(StateTypes::MainMenu);
  MainMenuState& menu = Newest<MainMenuState>();
  services.Render();
  ClickOn(menu.GetPointer(), HowToPlayItem);
  ASSERT_TRUE(menu.GetNavigator().IsModalDialogShown());
  // The dialog's own areas exist only once a frame has drawn it, hence the render before the
  // click.
  services.Render();
  services.Click(10.0f, 10.0f);
  EXPECT_FALSE(menu.GetNavigator().IsModalDialogShown());
  EXPECT_EQ(menu.GetNavigator().GetCurrentMenuItem(), HowToPlayItem);
  // A count of one shows that the click neither opened a screen nor left the main menu.
  EXPECT_EQ(services.Manager().GetStateCount(), 1u) << "the click closed the dialog and did nothing else";
}

TEST_F(MouseTest, TheMusicVolumeFollowsADragAndOKKeepsIt)
{
  // Built straight on the stack with music data rather than through the menus;
  // ProcessPendingStateRequests makes it exist before Newest looks for it.
  services.Manager().RequestStateCreation(StateTypes::AudioSettings, MusicData("theme.ogg"));
  services.Manager().ProcessPendingStateRequests();
  AudioSettingsState& page = Newest<AudioSettingsState>();
  services.Render();
  const MenuPointer::Area bar = AreaOf(page.GetPointer(), MusicVolumeItem, MenuPointer::Part::Bar);
  const float y = CentreY(bar);
  const float width = bar.right - bar.left;

  services.MouseMove(bar.left, y);
  // Pressing at the bar's left end selects the row and sets the volume to 0, the start of the
  // 0-to-1 range spread over the bar's width.
  services.MouseButton(bar.left, y, true);
  EXPECT_EQ(page.GetNavigator().GetCurrentMenuItem(), MusicVolumeItem);
  EXPECT_FLOAT_EQ(page.GetEditedMusicVolume(), 0.0f);
  // The trailing true keeps the button held; x at three quarters of the width gives 0.75 even
  // though y lies 200 pixels below the bar.
  services.MouseMove(bar.left + width * 0.75f, y + 200.0f, true);
  EXPECT_FLOAT_EQ(page.GetEditedMusicVolume(), 0.75f) << "the drag follows the pointer off the bar's line";
  services.MouseMove(bar.right + 300.0f, y, true);
  EXPECT_FLOAT_EQ(page.GetEditedMusicVolume(), 1.0f) << "past the end is the end";
  services.MouseMove(bar.left + width * 0.75f, y, true);
  // Releasing at 0.75 ends the drag, so the plain move after it must leave the value alone.
  services.MouseButton(bar.left + width * 0.75f, y, false);
  services.MouseMove(bar.left + width * 0.2f, y);
  EXPECT_FLOAT_EQ(page.GetEditedMusicVolume(), 0.75f) << "let go, the pointer only points";

  services.Render();
  // Item 5 of the audio page is the one whose click stores the edited values, as the checks on
  // mGameSettings and the settings file show.
  ClickOn(page.GetPointer(), 5);
  EXPECT_FLOAT_EQ(services.GetFramework().mGameSettings->musicVolume, 0.75f);
  // The file holds the volume with six decimals, so 0.75 appears as 0.750000.
  EXPECT_NE(ReadSettingsFile().find("MusicVolume=0.750000"), std::string::npos);
}

TEST_F(MouseTest, AClickOnARowRebindsItAndAClickAnswersTheDialogs)
{
  services.Start(StateTypes::Controls);
  ControlsState& controls = Newest<ControlsState>();
  const auto keyOf = [&](Utils::PlayerActionType action) { return controls.GetEditedPlayerActions().at(action).key; };
  services.Render();
  // Row 2 is TurnLeft's row, as the key check below shows; the click both selects it and opens the
  // key capture.
  ClickOn(controls.GetPointer(), 2);
  ASSERT_TRUE(controls.GetNavigator().IsModalDialogShown()) << "the capture of the third row's key";
  EXPECT_EQ(controls.GetNavigator().GetCurrentMenuItem(), 2);
  // The capture takes the next key, so Z becomes TurnLeft's edited key while the dialog closes.
  services.KeyDown(SDL_SCANCODE_Z);
  EXPECT_EQ(keyOf(Utils::PlayerActionType::TurnLeft), SDL_SCANCODE_Z);

  // A click on the capture dialog cancels it.
  services.Render();
  ClickOn(controls.GetPointer(), 0);
  ASSERT_TRUE(controls.GetNavigator().IsModalDialogShown());
  services.Render();
  services.Click(20.0f, 20.0f);
  EXPECT_FALSE(controls.GetNavigator().IsModalDialogShown());
  // After the cancel, the edited MoveForward key must still equal the stored binding in
  // StateManager::mPlayerActions.
  EXPECT_EQ(keyOf(Utils::PlayerActionType::MoveForward),
            StateManager::mPlayerActions.at(Utils::PlayerActionType::MoveForward).key);

  // The reset question takes a click on its buttons only.
  services.Render();
  ClickOn(controls.GetPointer(), ResetItem);
  ASSERT_TRUE(controls.GetNavigator().IsModalDialogShown());
  services.Render();
  // (20, 20) is off the reset dialog's buttons; unlike the capture, this question ignores such a
  // click and stays open.
  services.Click(20.0f, 20.0f);
  EXPECT_TRUE(controls.GetNavigator().IsModalDialogShown()) << "a click beside the buttons";
  // Item 0's No part is the reset dialog's No button; clicking it closes the question and keeps
  // the edited Z.
  ClickOn(controls.GetPointer(), 0, MenuPointer::Part::No);
  EXPECT_FALSE(controls.GetNavigator().IsModalDialogShown());
  EXPECT_EQ(keyOf(Utils::PlayerActionType::TurnLeft), SDL_SCANCODE_Z) << "No resets nothing";

  services.Render();
  // OK copies the edited actions into StateManager::mPlayerActions and writes the settings file.
  ClickOn(controls.GetPointer(), OKItem);
  EXPECT_EQ(StateManager::mPlayerActions.at(Utils::PlayerActionType::TurnLeft).key, SDL_SCANCODE_Z);
  // 29 is SDL's value for SDL_SCANCODE_Z, so the file stores the scancode number itself.
  EXPECT_NE(ReadSettingsFile().find("3=Key=29"), std::string::npos) << "written as the keys' OK writes it";
}

TEST_F(MouseTest, TheWheelWalksTheCustomLevelsAndAClickPicksOne)
{
  std::string text;
  // Thirty small titled levels in one file, more than the list shows at once, so the wheel has
  // somewhere to go.
  for (int level = 1; level <= 30; ++level)
    text += "Title: Number " + std::to_string(level) + "\n#####\n#@$.#\n#####\n\n";
  std::filesystem::create_directories(services.Folder() / "levels");
  std::ofstream(services.Folder() / "levels" / "many.txt") << text;
  services.Start(StateTypes::CustomLevels);
  CustomLevelsState& picker = Newest<CustomLevelsState>();
  const int first = picker.GetNavigator().GetCurrentMenuItem();
  services.Render();
  // Beside the list, so the pointer itself selects nothing.
  for (int step = 0; step < 3; ++step)
    services.Wheel(5.0f, 5.0f, -1.0f);
  EXPECT_EQ(picker.GetNavigator().GetCurrentMenuItem(), first + 3);
  services.Wheel(5.0f, 5.0f, 1.0f);
  EXPECT_EQ(picker.GetNavigator().GetCurrentMenuItem(), first + 2);

  // Scrolling may have moved the rows, so the areas are redrawn before the click picks first + 5.
  services.Render();
  const int chosen = first + 5;
  ClickOn(picker.GetPointer(), chosen);
  ASSERT_EQ(log.created.back(), StateTypes::Play);
  EXPECT_EQ(picker.GetNavigator().GetCurrentMenuItem(), chosen);
  ASSERT_FALSE(log.entered.empty());
  // The play state is entered with State set to CustomLevel, unlike the NewGame entry used by name
  // entry.
  EXPECT_EQ((*log.entered.back())["State"].toString(), "CustomLevel");
}
