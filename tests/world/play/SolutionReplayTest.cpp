// Kept solutions watched in first person, levels shared through the clipboard in play, and
// the par of the player's own levels. A watched solution plays, pauses, steps both ways and
// is taken over with its moves in the undo history; watched to its end it completes the map
// but leaves the player's bests and solutions alone. Ctrl+C copies the level with its best
// solution in the text the one reader reads back; Ctrl+V checks a pasted solution and keeps
// it only when it solves. The solver works out a custom level's par in the background.
#include "world/GameSession.h"

#include "core/StateManager.h"
#include "kelJSON/kelJSONStream.h"
#include "states/CustomLevelPar.h"
#include "states/CustomLevelsState.h"
#include "states/MainMenuState.h"
#include "states/MapCompletedState.h"
#include "states/PlayState.h"
#include "world/import/LevelConverter.h"
#include "world/import/LevelStyle.h"
#include "world/level/LevelIdentity.h"
#include "world/level/LevelShare.h"
#include "world/map/Map.h"
#include "world/play/MoveHistory.h"
#include "world/play/PlayedLevel.h"
#include "world/play/SolutionPlayback.h"
#include "world/records/LevelPars.h"
#include "world/records/MapBests.h"
#include "world/records/SolutionBook.h"
#include "world/rules/Board.h"
#include "world/view/HUD.h"

#include <SDL3/SDL_clipboard.h>

#include <chrono>
#include <thread>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  constexpr int CustomLevelsItem = 2;

  // The block goes three cells east onto its goal: "rRRR" at best.
  const std::string RowLevel = "Title: Replay Row\n########\n#@ $  .#\n#      #\n########\n";
  // Four pushes east: "rRRRR".
  const std::string LongRowLevel = "Title: Replay Steps\n#########\n#@ $   .#\n#       #\n#########\n";
  // Seven blocks in an open hall: far more positions than a millisecond's search takes in.
  const std::string WideHall = "Title: Wide Hall\n"
                               "############\n"
                               "#          #\n"
                               "# $ $ $ $  #\n"
                               "#  .  .  . #\n"
                               "# $ $ $ .  #\n"
                               "#   .  . .@#\n"
                               "############\n";

  TextLevel LevelOf(const std::string& text)
  {
    return LevelText::Parse(text, "level.txt").levels.at(0);
  }

  class SolutionReplayTest : public GameSession
  {
  protected:
    HUD& Hud() { return *services.Context().hud; }

    void Control(SDL_Keycode letter, SDL_Scancode position)
    {
      services.KeyDownWith(position, SDL_KMOD_LCTRL, letter);
    }

    void Paste(const std::string& text)
    {
      ASSERT_TRUE(SDL_SetClipboardText(text.c_str()));
      Control(SDLK_V, SDL_SCANCODE_V);
    }

    std::string Copy()
    {
      Control(SDLK_C, SDL_SCANCODE_C);
      char* clipboard = SDL_GetClipboardText();
      std::string text = clipboard ? clipboard : "";
      SDL_free(clipboard);
      return text;
    }

    // Updates until the watched moves stand still with the count made, at most a few hundred times.
    void UpdateUntilMade(std::size_t made)
    {
      const SolutionPlayback* playback = Play().GetPlayback();
      ASSERT_NE(playback, nullptr);
      for (int update = 0; update < 400 && (playback->MovesMade() != made || !MoveHistory::IsAtRest(CurrentMap()));
           ++update)
        services.Update();
      ASSERT_EQ(playback->MovesMade(), made);
    }

    // Updates until the par search has ended, for at most a few seconds.
    void WaitForPar()
    {
      for (int wait = 0; wait < 1000 && Play().GetCustomLevelPar()->IsSearching(); ++wait)
      {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        services.Update();
      }
      ASSERT_FALSE(Play().GetCustomLevelPar()->IsSearching());
    }

    // Enters the level as the picker does, asking to watch its kept solution.
    void WatchFromPicker(const std::string& text, const char* kind)
    {
      const TextLevel level = LevelOf(text);
      const LevelIdentity identity = LevelIdentity::Of(level);
      kelJSON::kelJSONData data;
      ASSERT_TRUE(kelJSON::kelJSONStream().ParseContent(
          R"({"State": "CustomLevel", "ContentKey": ")" + identity.key + R"(", "KeySymmetry": ")" +
              std::to_string(identity.symmetry.Code()) + R"(", "Watch": ")" + kind + R"("})",
          data));
      data.insert("MapDocument", std::make_shared<kelJSON::kelJSONData>(
                                     kelJSON::kelJSONDataType::String, std::in_place_index<kelJSON::kelJSONValueIndex::Text>,
                                     LevelConverter::Convert(level, LevelStyle::Load(LevelStyle::DefaultPath))));
      // Over the picker, as the picker itself starts it: the play state passes every event
      // down, and only the picker knows to let them be.
      services.Start(StateTypes::MainMenu);
      MainMenuState& menu = Top<MainMenuState>();
      for (int press = 0; menu.GetNavigator().GetCurrentMenuItem() != CustomLevelsItem && press < 10; ++press)
        services.KeyDown(SDL_SCANCODE_DOWN);
      services.KeyDown(SDL_SCANCODE_RETURN);
      Top<CustomLevelsState>();
      services.Manager().RequestStateCreation(StateTypes::Play, data);
      services.Manager().ProcessPendingStateRequests();
      ASSERT_TRUE(Play().IsCustomLevel());
    }
  };
}

// Watched from the completed screen, the fewest-moves solution plays from the start to the
// end and completes the map; the completion keeps no bests and no solution of its own.
TEST_F(SolutionReplayTest, AKeptSolutionIsWatchedToTheEndAndItsCompletionKeepsNothing)
{
  PlayCustomLevel(RowLevel);
  const std::string key = Play().GetCustomLevelKey();
  Paste("Solution: rRRR");
  EXPECT_EQ(Hud().GetMessage(), "Solution checked: 4 moves, 3 pushes");
  // Played the long way round, the player's own completion.
  PlayLetters("durRRR");
  ASSERT_TRUE(CurrentMap().MapCompleted());
  services.Update();
  EXPECT_EQ(Top<MapCompletedState>().GetData().bestMoves, "6");

  services.KeyDown(SDL_SCANCODE_W);
  ASSERT_NE(Play().GetPlayback(), nullptr);
  EXPECT_TRUE(Play().IsWatched());
  EXPECT_EQ(CurrentMap().GetPlayer()->GetMoves(), 0u) << "watched from the start";
  EXPECT_EQ(Play().GetPlayback()->MoveCount(), 4u);
  EXPECT_NE(Hud().ShortcutsText().find("Replay: move 0 of 4"), std::string::npos) << Hud().ShortcutsText();
  for (int update = 0; update < 600 && !CurrentMap().MapCompleted(); ++update)
    services.Update();
  ASSERT_TRUE(CurrentMap().MapCompleted());
  services.Update();
  const MapCompletedStateData& shown = Top<MapCompletedState>().GetData();
  EXPECT_EQ(shown.moves, "4");
  EXPECT_EQ(shown.pushes, "3");
  EXPECT_TRUE(shown.bestMoves.empty()) << "no bests for a watched completion";

  MapBests bests;
  bests.Load();
  ASSERT_TRUE(bests.Find(key).has_value());
  EXPECT_EQ(bests.Find(key)->moves, 6u) << "the player's own best stands";
  SolutionBook book;
  book.Load();
  ASSERT_NE(book.Find(key), nullptr);
  EXPECT_EQ(book.Find(key)->fewestMoves.moves, 4u);
  EXPECT_EQ(book.Find(key)->fewestPushes.moves, 4u);

  services.KeyDown(SDL_SCANCODE_ESCAPE);
  services.Update();
  EXPECT_EQ(Find<PlayState>(), nullptr) << "back to the list";
}

// Entered with the picker's flag: paused, stepped forward and back, faster and slower within
// the speeds, taken over; the moves made are the player's undo history and the level is
// finished by keys with the right counts.
TEST_F(SolutionReplayTest, SteppedBothWaysThenTakenOverAndFinishedByKeys)
{
  {
    const LevelIdentity identity = LevelIdentity::Of(LevelOf(LongRowLevel));
    SolutionBook book;
    book.Record(identity.key, identity.ToKeyOrientation("rRRRR"));
  }
  WatchFromPicker(LongRowLevel, "Moves");
  const SolutionPlayback& playback = *Play().GetPlayback();
  ASSERT_TRUE(playback.IsPlaying());
  services.KeyDown(SDL_SCANCODE_SPACE);
  EXPECT_FALSE(playback.IsPlaying());
  EXPECT_NE(Hud().ShortcutsText().find("Replay paused: move 0 of 5"), std::string::npos);

  for (int press = 0; press < 6; ++press)
    services.KeyDown(SDL_SCANCODE_UP);
  EXPECT_EQ(playback.Speed(), SolutionPlayback::Paces.size()) << "no faster than the fastest";
  for (int press = 0; press < 6; ++press)
    services.ButtonDown(SDL_GAMEPAD_BUTTON_DPAD_DOWN);
  EXPECT_EQ(playback.Speed(), 1u) << "no slower than the slowest";
  services.KeyDown(SDL_SCANCODE_KP_PLUS);
  services.KeyDown(SDL_SCANCODE_KP_PLUS);
  EXPECT_EQ(playback.Speed(), 3u);

  services.KeyDown(SDL_SCANCODE_RIGHT);
  UpdateUntilMade(1);
  services.ButtonDown(SDL_GAMEPAD_BUTTON_DPAD_RIGHT);
  UpdateUntilMade(2);
  EXPECT_EQ(CurrentMap().GetPlayer()->GetPushes(), 1u);
  services.KeyDown(SDL_SCANCODE_LEFT);
  UpdateUntilMade(1);
  EXPECT_EQ(CurrentMap().GetPlayer()->GetMoves(), 1u);
  EXPECT_EQ(CurrentMap().GetPlayer()->GetPushes(), 0u) << "the push taken back";
  services.KeyDown(SDL_SCANCODE_RIGHT);
  UpdateUntilMade(2);
  EXPECT_NE(Hud().ShortcutsText().find("move 2 of 5"), std::string::npos);

  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_EQ(Play().GetPlayback(), nullptr);
  EXPECT_EQ(Play().GetMoveHistory().UndoCount(), 2u);
  services.KeyDown(SDL_SCANCODE_BACKSPACE);
  services.Update();
  UpdateUntilIdle();
  EXPECT_EQ(CurrentMap().GetPlayer()->GetMoves(), 1u) << "undo works after taking over";
  PlayLetters("RRRR");
  ASSERT_TRUE(CurrentMap().MapCompleted());
  services.Update();
  EXPECT_EQ(Top<MapCompletedState>().GetData().moves, "5");
  EXPECT_EQ(Top<MapCompletedState>().GetData().pushes, "4");
  EXPECT_TRUE(Top<MapCompletedState>().GetData().bestMoves.empty()) << "watched moves stand in it";
}

// Without a kept solution, the flag says so and the level is played as usual.
TEST_F(SolutionReplayTest, NothingToWatchIsSaid)
{
  WatchFromPicker(RowLevel, "Pushes");
  EXPECT_EQ(Play().GetPlayback(), nullptr);
  EXPECT_FALSE(Play().IsWatched());
  EXPECT_EQ(Hud().GetMessage(), "No solution of this level is kept yet.");
}

// Ctrl+C puts the level with its best solution on the clipboard, which the one reader reads
// back; the solution replays on the level read. A shipped map is copied from its grid.
TEST_F(SolutionReplayTest, CtrlCCopiesTheLevelAndItsSolutionAsTheReaderReadsThem)
{
  PlayCustomLevel(RowLevel);
  EXPECT_EQ(LevelShare::Read(Copy(), "clipboard").levels.at(0).solution, "") << "nothing kept yet";
  EXPECT_EQ(Hud().GetMessage(), "Level copied.");
  // Kept by its check, written all in capitals as some players do.
  Paste("Solution\nRRRR");
  EXPECT_EQ(Hud().GetMessage(), "Solution checked: 4 moves, 3 pushes");

  const SharedText shared = LevelShare::Read(Copy(), "clipboard");
  EXPECT_EQ(Hud().GetMessage(), "Level and its best solution copied.");
  ASSERT_EQ(shared.levels.size(), 1u);
  const SharedLevel& copied = shared.levels[0];
  EXPECT_EQ(copied.level.title, "Replay Row");
  EXPECT_EQ(LevelIdentity::Of(copied.level).key, Play().GetCustomLevelKey());
  const Rules::SolutionCheck check = Rules::CheckSolution(Rules::Board(copied.level), copied.solution);
  EXPECT_TRUE(check.Solved());
  EXPECT_EQ(check.moves, 4);
  EXPECT_EQ(copied.solution, "rRRR") << "as the board played it";
}

TEST_F(SolutionReplayTest, AShippedMapIsCopiedFromItsGrid)
{
  StartNewGame({"Ann"});
  const SharedText shared = LevelShare::Read(Copy(), "clipboard");
  ASSERT_EQ(shared.levels.size(), 1u) << (shared.messages.empty() ? "" : shared.messages[0]);
  const TextLevel shipped =
      LevelText::LoadSingle(std::string(VELLMARCH_SOURCE_DIR) + "/tools/levels/01_first_steps.txt");
  EXPECT_EQ(LevelIdentity::Of(shared.levels[0].level).key, LevelIdentity::Of(shipped).key);
  // Its solution pasted back in another orientation is turned to the map and kept.
  const MapSolution first = Solve(1);
  TextLevel turned = shared.levels[0].level;
  std::reverse(turned.rows.begin(), turned.rows.end());
  std::string flipped = first.letters;
  for (char& letter : flipped)
    letter = letter == 'u' ? 'd' : letter == 'd' ? 'u' : letter == 'U' ? 'D' : letter == 'D' ? 'U' : letter;
  Paste(LevelShare::Write(turned, flipped));
  EXPECT_EQ(Hud().GetMessage(), "Solution checked: " + std::to_string(first.moves) + " moves, " +
                                    std::to_string(first.pushes) + " pushes");
  SolutionBook book;
  book.Load();
  ASSERT_NE(book.Find(Play().CurrentMapKey()), nullptr);
  EXPECT_EQ(book.Find(Play().CurrentMapKey())->fewestMoves.letters, first.letters);
}

// A pasted solution that fails is reported at its failing move and nothing is kept; text
// with no solution for this level says so.
TEST_F(SolutionReplayTest, APastedWrongSolutionIsReportedAtItsMove)
{
  PlayCustomLevel(RowLevel);
  const std::string key = Play().GetCustomLevelKey();
  struct Case
  {
    std::string pasted;
    std::string message;
  };
  const Case cases[] = {
      {"rru", "The solution fails at move 3: it walks into a wall."},
      {"rRRRR", "The solution fails at move 5: the level is already solved."},
      {"Solution (3 moves)\nrRR", "The level is not solved after the solution's 3 moves."},
      {"Title: Other\n#####\n#@$.#\n#####\n\nSolution\nR\n", "The pasted text holds no solution for this level."},
      {"hello", "The pasted text holds no solution for this level."},
  };
  for (const Case& pasted : cases)
  {
    Paste(pasted.pasted);
    EXPECT_EQ(Hud().GetMessage(), pasted.message) << pasted.pasted;
  }
  SolutionBook book;
  book.Load();
  EXPECT_EQ(book.Find(key), nullptr);
  EXPECT_EQ(CurrentMap().GetPlayer()->GetMoves(), 0u) << "checking moves nothing on the map";
}

// The par of a small level is proven in the background, kept with the player's files and
// shown on the completed screen.
TEST_F(SolutionReplayTest, TheParOfASmallLevelIsWorkedOutAndShown)
{
  PlayCustomLevel(RowLevel);
  WaitForPar();
  EXPECT_EQ(Play().GetCustomLevelPar()->Par(), 3u);
  LevelPars pars;
  pars.Load();
  EXPECT_EQ(pars.Find(Play().GetCustomLevelKey()), 3u);
  PlayLetters("rRRR");
  services.Update();
  EXPECT_EQ(Top<MapCompletedState>().PushesShown(), "3 (par 3)");
}

// A search that runs out of time proves nothing and keeps nothing.
TEST_F(SolutionReplayTest, AParBeyondTheLimitIsNotProven)
{
  PlayCustomLevel(WideHall);
  Play().SetParTimeLimit(std::chrono::milliseconds(1));
  WaitForPar();
  EXPECT_TRUE(Play().GetCustomLevelPar()->NotProven());
  EXPECT_FALSE(Play().GetCustomLevelPar()->Par().has_value());
  LevelPars pars;
  pars.Load();
  EXPECT_FALSE(pars.Find(Play().GetCustomLevelKey()).has_value());
}

// Leaving the level while its par is searched for cancels the search; nothing waits for it.
TEST_F(SolutionReplayTest, LeavingMidSearchDoesNotHang)
{
  PlayCustomLevel(WideHall);
  Play().SetParTimeLimit(std::chrono::minutes(10));
  services.Update();
  ASSERT_TRUE(Play().GetCustomLevelPar()->IsSearching());
  services.Manager().RequestStatePurge();
  services.Manager().ProcessPendingStateRequests();
  EXPECT_EQ(Find<PlayState>(), nullptr);
}
