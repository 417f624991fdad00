// Name entry: typed UTF-8 kept as Latin-9, the name handed to the play state, going back,
// text input only while the screen is on top however it goes, the blinking cursor, and the
// name of the last game offered.
#include "StateTestSupport.h"

#include "states/NewGameState.h"
#include "text/Utils.h"
#include "world/records/SaveGameFiles.h"

#include <SDL3/SDL_keyboard.h>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  class NewGameTest : public ScreenTest
  {
  protected:
    // Return on the main menu's initial selection opens name entry; the sounds are silenced
    // afterwards so each test sees only the sounds its own steps make.
    void SetUp() override
    {
      services.Start(StateTypes::MainMenu);
      services.KeyDown(SDL_SCANCODE_RETURN);
      screen = &Newest<NewGameState>();
      SilenceSounds();
    }

    NewGameState* screen = nullptr;
  };
}

TEST_F(NewGameTest, ATypedNameStartsTheGameAtTheFirstMap)
{
  services.TextInput("J");
  // A two-byte UTF-8 sequence stored as a single byte, so the name is six bytes long and the
  // cursor stands after the last one.
  services.TextInput("\xC3\xBC");
  services.TextInput("rgen");
  EXPECT_EQ(screen->GetPlayerName(), "J\xFCrgen");
  EXPECT_EQ(screen->GetCursorPosition(), 6);
  services.Render();
  services.SaveShotIfAsked("new_game_menu");

  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_EQ(log.created.back(), StateTypes::Play);
  ASSERT_EQ(log.entered.size(), 1u);
  const kelJSON::kelJSONData& data = *log.entered[0];
  EXPECT_EQ(data["State"].toString(), "NewGame");
  EXPECT_EQ(data["MapID"].toString(), "1");
  EXPECT_EQ(data["PlayerName"].toString(), "J\\u00fcrgen") << "the play state keeps names with escapes";
  EXPECT_EQ(data["TotalMoves"].toString(), "0");
  EXPECT_EQ(data["TotalPushes"].toString(), "0");
  // Starting the game from this screen plays no sound.
  EXPECT_FALSE(SoundPlaying());
}

TEST_F(NewGameTest, ANameThatLooksLikeMarkupStaysText)
{
  // The input has a space at each end, a quote, a caret and a backslash; End moves the cursor, and
  // the gamepad's south button confirms like Return.
  services.TextInput(" \"^C\\u ");
  services.Render();
  services.KeyDown(SDL_SCANCODE_END);
  services.Render();
  services.ButtonDown(SDL_GAMEPAD_BUTTON_SOUTH);
  ASSERT_EQ(log.entered.size(), 1u);
  EXPECT_EQ((*log.entered[0])["PlayerName"].toString(), "\"^C\\u") << "trimmed, otherwise as typed";
}

TEST_F(NewGameTest, ABlankNameStartsNothing)
{
  services.KeyDown(SDL_SCANCODE_RETURN);
  services.TextInput("   ");
  // The second argument marks a key repeat, which counts as a held Return rather than a fresh
  // press.
  services.KeyDown(SDL_SCANCODE_RETURN, true);
  services.KeyDown(SDL_SCANCODE_RETURN);
  // Neither the empty field nor a name of only spaces may start the game, so name entry stays the
  // newest screen built.
  EXPECT_EQ(log.created.back(), StateTypes::NewGame);
  EXPECT_TRUE(log.entered.empty());

  services.TextInput("A");
  services.KeyDown(SDL_SCANCODE_RETURN, true);
  EXPECT_EQ(log.created.back(), StateTypes::NewGame) << "a held Return's repeats start nothing";
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_EQ(log.created.back(), StateTypes::Play) << "a fresh press with a name starts the game";
}

TEST_F(NewGameTest, EscapeGoesBackWithASoundTheEastButtonWithout)
{
  EXPECT_TRUE(SDL_TextInputActive(services.GetFramework().mWindow.get()));
  // The east button backs out silently, and leaving the top of the stack stops text input.
  services.ButtonDown(SDL_GAMEPAD_BUTTON_EAST);
  EXPECT_FALSE(SoundPlaying());
  EXPECT_FALSE(SDL_TextInputActive(services.GetFramework().mWindow.get()));
  EXPECT_TRUE(log.entered.empty());

  services.KeyDown(SDL_SCANCODE_RETURN);
  ASSERT_EQ(log.created.back(), StateTypes::NewGame);
  services.KeyDown(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(SoundPlaying());
  // Three creations are the first main menu and two name entries; the main menu under name entry
  // was revealed, not rebuilt.
  EXPECT_EQ(log.created.size(), 3u) << "back in the main menu, nothing new was built";
}

TEST_F(NewGameTest, TheCursorBlinksOncePerSecond)
{
  // The timer adds up fractions of a second, so the blink may come a few steps early or late.
  const auto hundredth = static_cast<int>(SDL_GetPerformanceFrequency() / GameServices::Step / 100);
  EXPECT_TRUE(screen->IsCursorVisible());
  services.Update(99 * hundredth);
  EXPECT_TRUE(screen->IsCursorVisible());
  services.Update(2 * hundredth);
  EXPECT_FALSE(screen->IsCursorVisible());
  services.Render();
  // 99 + 2 + 97 hundredths make 1.98 s, still inside the hidden half; four more reach 2.02 s and
  // the cursor returns.
  services.Update(97 * hundredth);
  EXPECT_FALSE(screen->IsCursorVisible());
  services.Update(4 * hundredth);
  EXPECT_TRUE(screen->IsCursorVisible());
}

TEST(NewGameNameTest, TheFieldOffersTheNameOfTheLastGame)
{
  // A finished-looking record whose only varying field is the player name.
  const auto progress = [](const char* name)
  {
    GameProgress game;
    game.mapID = 2;
    game.playerName = name;
    game.totalMoves = 10;
    game.totalPushes = 3;
    return game;
  };
  const struct
  {
    const char* name;
    std::function<void()> write;
    const char* offered;
  } cases[] = {
      {"no files", [] {}, ""},
      {"a save game", [&] { SaveGameFiles::WriteProgress(progress("Zo\\u00eb")); }, "Zo\xEB"},
      {"only a highscore",
       [&] { SaveGameFiles::WriteDocument(SaveGameFiles::HighscorePath(), SaveGameFiles::HighscoreDocument(progress("Kim"))); },
       "Kim"},
      {"a damaged save game and a highscore",
       [&]
       {
         // A highscore beside an unreadable save game, so the field must take the highscore's name
         // when the save game cannot be read.
         SaveGameFiles::WriteDocument(SaveGameFiles::HighscorePath(), SaveGameFiles::HighscoreDocument(progress("Kim")));
         std::filesystem::create_directories(Utils::SaveGameFilePath);
         std::ofstream(SaveGameFiles::SaveGamePath(), std::ios::binary) << "garbage";
       },
       "Kim"},
      {"a name too long for the field", [&] { SaveGameFiles::WriteProgress(progress("Abcdefghijklmnopqrstuvwxyz")); },
       "Abcdefghijklmnopqr"},
  };
  for (const auto& entry : cases)
  {
    SCOPED_TRACE(entry.name);
    StandInLog log;
    // Each case gets its own services and log, so files written by one case are read only by its
    // own screen.
    GameServices services{1280, 720, RecordingFactory(log)};
    entry.write();
    services.Start(StateTypes::MainMenu);
    services.KeyDown(SDL_SCANCODE_RETURN);
    const auto* screen = dynamic_cast<NewGameState*>(log.built.back());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetPlayerName(), entry.offered);
    // The cursor always starts after the offered name, at its byte length, or at 0 for an empty
    // one.
    EXPECT_EQ(screen->GetCursorPosition(), static_cast<int>(std::string(entry.offered).size()));
  }
}

TEST_F(NewGameTest, TextInputStopsHoweverTheScreenGoes)
{
  SDL_Window* window = services.GetFramework().mWindow.get();
  EXPECT_TRUE(SDL_TextInputActive(window));
  services.KeyDown(SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(SDL_TextInputActive(window)) << "back to the main menu";

  services.KeyDown(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(SDL_TextInputActive(window));
  // A purge removes the whole stack at once; text input must stop then too, not only when the
  // screen is popped.
  services.Manager().RequestStatePurge();
  services.Manager().ProcessPendingStateRequests();
  EXPECT_FALSE(SDL_TextInputActive(window)) << "purged with the whole stack";
}
