// The main menu with the real menu files: which items a player can reach with and without
// a save game and a highscore, what each item does, the dialogs, and the highscore shown
// exactly as the player typed the name.
#include "StateTestSupport.h"
#include "support/RepeatUntil.h"

#include "gui/GUI.h"
#include "kelJSON/ExpectThrowMessage.h"
#include "render/Mesh.h"
#include "render/Program.h"
#include "resources/ResourceManager.h"
#include "resources/TextureHandle.h"
#include "states/MainMenuState.h"
#include "text/FontManager.h"
#include "text/LocalizationManager.h"
#include "world/records/SaveGameFiles.h"

#include <filesystem>
#include <fstream>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  // Item positions in the main menu file.
  constexpr int NewGame = 0;
  // Continue and Highscore need the files WriteGameFiles makes; without them they are disabled and
  // the cursor jumps over them.
  constexpr int Continue = 1;
  constexpr int CustomLevels = 2;
  constexpr int Settings = 3;
  constexpr int Highscore = 4;
  constexpr int HowToPlay = 5;
  constexpr int Credits = 6;
  constexpr int Quit = 7;

  class MainMenuTest : public ScreenTest
  {
  protected:
    // A finished game leaves a save game and a highscore behind.
    void WriteGameFiles(const std::string& escapedName = "Ann")
    {
      // Both folders are created before the write; create_directories does nothing when a folder
      // already exists.
      std::filesystem::create_directories("save");
      std::filesystem::create_directories("high");
      // The Continue test reads these back as map 3, 40 moves and 12 pushes; the name goes in in
      // its escaped form, and the stored document gives it back decoded to UTF-8.
      SaveGameFiles::WriteProgress({3, escapedName, 40, 12, 0, 0, false});
    }

    void StartMenu()
    {
      services.Start(StateTypes::MainMenu);
      // Newest finds the state just created, which is the menu because it is the only state.
      mMenu = &Newest<MainMenuState>();
    }

    // The menu stays on the stack below the screens it opens.
    MainMenuState& Menu() { return *mMenu; }

    int Selected() { return Menu().GetNavigator().GetCurrentMenuItem(); }

    // Presses Down up to 16 times; the cursor skips a disabled item, so it can never be reached,
    // and asking for one fails the assertion.
    void MoveTo(int position)
    {
      ASSERT_TRUE(RepeatUntil([&] { return Selected() == position; }, [&] { services.KeyDown(SDL_SCANCODE_DOWN); }, 16));
    }

  private:
    // Set only by StartMenu, which therefore has to run before Menu, Selected or MoveTo.
    MainMenuState* mMenu = nullptr;
  };
}

TEST_F(MainMenuTest, WithoutFilesContinueAndHighscoreAreGreyAndSkipped)
{
  StartMenu();
  const GUI& gui = Menu().GetGUI();
  // The menu file has eight items, matching positions 0 to 7 above.
  ASSERT_EQ(gui.mWidgets.size(), 8u);
  EXPECT_TRUE(gui.mWidgets[Continue]->isDisabled);
  EXPECT_TRUE(gui.mWidgets[Highscore]->isDisabled);
  EXPECT_EQ(Selected(), NewGame);

  std::vector<int> visited;
  // From NewGame, seven Downs give CustomLevels (Continue skipped), Settings, HowToPlay (Highscore
  // skipped), Credits, Quit, a wrap to NewGame, and CustomLevels again.
  for (int press = 0; press < 7; ++press)
  {
    services.KeyDown(SDL_SCANCODE_DOWN);
    visited.push_back(Selected());
  }
  EXPECT_EQ(visited, (std::vector<int>{CustomLevels, Settings, HowToPlay, Credits, Quit, NewGame, CustomLevels}));
  // From CustomLevels the first Up reaches NewGame (Continue skipped) and the second wraps to
  // Quit.
  services.ButtonDown(SDL_GAMEPAD_BUTTON_DPAD_UP);
  services.ButtonDown(SDL_GAMEPAD_BUTTON_DPAD_UP);
  EXPECT_EQ(Selected(), Quit) << "up from the first item wraps to the last";
  // The GUI follows the navigator: the selected widget's id is the item's name, and only that
  // widget is active.
  EXPECT_EQ(gui.mSelectedWidgetID, "Quit");
  EXPECT_TRUE(gui.mWidgets[Quit]->isActive);
  EXPECT_FALSE(gui.mWidgets[NewGame]->isActive);
}

TEST_F(MainMenuTest, WithFilesContinueAndHighscoreCanBeChosen)
{
  WriteGameFiles();
  StartMenu();
  const GUI& gui = Menu().GetGUI();
  EXPECT_FALSE(gui.mWidgets[Continue]->isDisabled);
  EXPECT_FALSE(gui.mWidgets[Highscore]->isDisabled);
  // With the files present, both items are reachable: one Down lands on Continue, and three more
  // pass CustomLevels and Settings to reach Highscore.
  services.KeyDown(SDL_SCANCODE_DOWN);
  EXPECT_EQ(Selected(), Continue);
  services.KeyDown(SDL_SCANCODE_DOWN);
  services.KeyDown(SDL_SCANCODE_DOWN);
  services.KeyDown(SDL_SCANCODE_DOWN);
  EXPECT_EQ(Selected(), Highscore);
}

TEST_F(MainMenuTest, ContinueHandsTheSaveGameToThePlayState)
{
  WriteGameFiles("J\\u00fcrgen");
  StartMenu();
  MoveTo(Continue);
  services.KeyDown(SDL_SCANCODE_RETURN);
  // log.created records each state creation in order; log.entered holds the data passed on
  // entering, with one entry for the Play state.
  EXPECT_EQ(log.created, (std::vector<StateTypes>{StateTypes::MainMenu, StateTypes::Play}));
  ASSERT_EQ(log.entered.size(), 1u);
  ASSERT_TRUE(log.entered[0].has_value());
  const kelJSON::kelJSONData& data = *log.entered[0];
  // Every field reads back as a string, the numbers too.
  EXPECT_EQ(data["State"].toString(), "ContinueGame");
  EXPECT_EQ(data["MapID"].toString(), "3");
  EXPECT_EQ(data["PlayerName"].toString(), "J\xC3\xBCrgen");
  EXPECT_EQ(data["TotalMoves"].toString(), "40");
  EXPECT_EQ(data["TotalPushes"].toString(), "12");
}

TEST_F(MainMenuTest, ItemsOpenTheirScreens)
{
  StartMenu();
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_EQ(log.created.back(), StateTypes::NewGame);
  EXPECT_TRUE(SoundPlaying()) << "activation confirms with a sound";
  // Escape closes each opened screen, which puts the menu back on top for the next MoveTo.
  services.KeyDown(SDL_SCANCODE_ESCAPE);

  MoveTo(CustomLevels);
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_EQ(log.created.back(), StateTypes::CustomLevels);
  services.KeyDown(SDL_SCANCODE_ESCAPE);

  MoveTo(Settings);
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_EQ(log.created.back(), StateTypes::Settings);
  services.KeyDown(SDL_SCANCODE_ESCAPE);

  MoveTo(Credits);
  services.ButtonDown(SDL_GAMEPAD_BUTTON_SOUTH);
  EXPECT_EQ(log.created.back(), StateTypes::Credits);
  services.KeyDown(SDL_SCANCODE_ESCAPE);

  MoveTo(Quit);
  // The second argument marks a key repeat, which the menu ignores.
  services.KeyDown(SDL_SCANCODE_RETURN, true);
  EXPECT_FALSE(services.Manager().IsEmpty()) << "a held Return does not activate";
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(services.Manager().IsEmpty()) << "Quit empties the stack, which ends the game";
}

TEST_F(MainMenuTest, EscapeQuitsButOnlyClosesADialog)
{
  StartMenu();
  MoveTo(HowToPlay);
  services.KeyDown(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(Menu().GetNavigator().IsModalDialogShown());
  // Dialog id 1 is the how-to-play dialog and id 2 the highscore one; while a dialog is open, no
  // widget is selected.
  EXPECT_EQ(Menu().GetNavigator().GetCurrentModalDialog()->id, 1u);
  EXPECT_TRUE(Menu().GetGUI().mSelectedWidgetID.empty());

  services.KeyDown(SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(Menu().GetNavigator().IsModalDialogShown());
  EXPECT_FALSE(services.Manager().IsEmpty());

  // With the dialog gone, the gamepad's East button quits as Escape would, leaving the stack
  // empty.
  services.ButtonDown(SDL_GAMEPAD_BUTTON_EAST);
  EXPECT_TRUE(services.Manager().IsEmpty());
}

TEST_F(MainMenuTest, AnyKeyClosesTheHighscoreDialogWithoutMovingTheSelection)
{
  WriteGameFiles();
  StartMenu();
  MoveTo(Highscore);
  services.KeyDown(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(Menu().GetNavigator().IsModalDialogShown());
  EXPECT_EQ(Menu().GetNavigator().GetCurrentModalDialog()->id, 2u);

  // The sounds are silenced first, so any sound SoundPlaying finds below can only come from
  // closing the dialog.
  SilenceSounds();
  services.KeyDown(SDL_SCANCODE_DOWN);
  EXPECT_FALSE(Menu().GetNavigator().IsModalDialogShown());
  EXPECT_TRUE(SoundPlaying());
  // The Down only closed the dialog and did not move the cursor, so Return opens the highscore
  // again.
  EXPECT_EQ(Selected(), Highscore);
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(Menu().GetNavigator().IsModalDialogShown()) << "nothing else happened while it was open";
}

TEST_F(MainMenuTest, BrokenFilesStopTheGameWithTheirMessages)
{
  WriteGameFiles();
  StartMenu();
  kelJSON::kelJSONData edited = SaveGameFiles::HighscoreDocument({3, "Ann", 40, 12, 0, 0, false});
  // Only the Highscore value is replaced, by 56, while the rest of the document stays as written;
  // the menu reports it as corrupted when the dialog opens.
  edited["Highscore"].mValue.emplace<kelJSON::kelJSONValueIndex::ULongLong>(56);
  ASSERT_TRUE(SaveGameFiles::WriteDocument(SaveGameFiles::HighscorePath(), edited));
  MoveTo(Highscore);
  EXPECT_THROW_MESSAGE(services.KeyDown(SDL_SCANCODE_RETURN), std::runtime_error,
                       "Highscore value in highscore data is corrupted!");

  // The save game is replaced by bytes that are not a save document.
  std::ofstream(SaveGameFiles::SaveGamePath(), std::ios::binary | std::ios::trunc) << "garbage";
  MoveTo(Continue);
  // Anything the failed load prints is captured and then thrown away, which keeps it out of the
  // test output.
  testing::internal::CaptureStdout();
  EXPECT_THROW_MESSAGE(services.KeyDown(SDL_SCANCODE_RETURN), std::runtime_error,
                       "Save game data could not be deserialized!");
  testing::internal::GetCapturedStdout();
}

TEST_F(MainMenuTest, MenuMusicPlaysUntilTheMenuIsRemoved)
{
  StartMenu();
  const AudioMixer* mixer = services.GetFramework().GetMixer();
  ASSERT_NE(mixer, nullptr);
  // The menu starts its music when it is made.
  EXPECT_TRUE(mixer->PlayingMusic());
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(mixer->PlayingMusic()) << "the new game menu covers the menu, the music goes on";
}

TEST_F(MainMenuTest, HighscoreDialogShowsTheNameLiterally)
{
  // Typed as "^CJürgen\u": a colour tag start, a Latin-9 letter and a cut-off escape.
  WriteGameFiles("^CJ\\u00fcrgen\\u");
  StartMenu();
  MoveTo(Highscore);
  services.KeyDown(SDL_SCANCODE_RETURN);
  // One frame is drawn with the dialog open; SaveShotIfAsked writes it under the given name only
  // on request.
  services.Render();
  services.SaveShotIfAsked("main_menu_highscore");
  const std::vector<std::uint8_t> shown = services.ReadFrame();

  // The dialog drawn by hand, the name spelt with the font's own escapes.
  const auto drawDialog = [this](const std::string& name)
  {
    // Draws the dialog straight through GUI::RenderModalDialog with the main shader, a quad, the
    // dialog background texture and the size-48 font.
    StateContext& context = services.Context();
    auto program = Program::LoadFromFile("data/shaders/main.vert", "data/shaders/main.frag");
    Mesh quad;
    quad.CreateQuadMesh(true);
    auto* background = context.resourceManager->GetResource<TextureHandle>(ResourceType::Texture, "MenuModalDialog");
    std::vector<std::string> lines;
    // Each line of the HighscoreDialog section has its placeholders filled; replace handles only
    // the first occurrence of each placeholder per line.
    for (auto [id, line] : context.localizationManager->GetSectionItems("HighscoreDialog"))
    {
      for (const auto& [placeholder, value] : {std::pair<std::string, std::string>("[HIGHSCORE_PLAYER_NAME]", name),
                                               {"[HIGHSCORE_MAP_ID]", "3"},
                                               {"[HIGHSCORE_TOTAL_MOVES]", "40"},
                                               {"[HIGHSCORE_TOTAL_PUSHES]", "12"}})
        if (const auto at = line.find(placeholder); at != std::string::npos)
          line.replace(at, placeholder.size(), value);
      lines.push_back(line);
    }
    // One colour is used for all three colour arguments, with components on a 0 to 255 scale.
    const glm::vec4 color(223.0f, 128.0f, 72.0f, 255.0f);
    // The window is cleared to black first, so nothing of the earlier frame remains around the
    // dialog.
    services.GetFramework().ClearWindow(0.0f, 0.0f, 0.0f, 1.0f);
    GUI::RenderModalDialog(context.framework, program.get(), &quad, context.fontManager->GetFont(48).get(), lines, "",
                           "", color, color, color, background, static_cast<float>(background->mWidth),
                           static_cast<float>(background->mHeight));
  };
  // Only the dialog box: the menu around it differs.
  const auto box = [](const std::vector<std::uint8_t>& frame)
  {
    std::vector<std::uint8_t> inside;
    // Takes rows 190 to 529 and columns 250 to 1029 of a 1280-pixel-wide RGBA frame, a 780 by 340
    // box around (640, 360); the first row starts at byte (190 × 1280 + 250) × 4 = 973800.
    for (int y = 360 - 170; y < 360 + 170; ++y)
      inside.insert(inside.end(), frame.begin() + (y * 1280 + 640 - 390) * 4,
                    frame.begin() + (y * 1280 + 640 + 390) * 4);
    return inside;
  };

  drawDialog("\\u005eCJ\\u00fcrgen\\u005cu");
  EXPECT_TRUE(box(shown) == box(services.ReadFrame())) << "the name is drawn as typed";
  // As a control, the plain name must give different pixels, or the equality above would prove
  // nothing.
  drawDialog("J\\u00fcrgen");
  EXPECT_FALSE(box(shown) == box(services.ReadFrame())) << "the comparison sees the difference";
}
