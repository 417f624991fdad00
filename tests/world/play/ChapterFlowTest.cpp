// The chapters as a player meets them: the card of a new chapter shown once, over its first
// map, after the chapter before or when a continued game starts there, and never on a
// restart or in the middle of a chapter; each chapter's music; and a game finished on the
// last map of a shorter list going on with the next map when continued.
#include "world/GameSession.h"
#include "support/RepeatUntil.h"

#include "core/StateContext.h"
#include "core/StateManager.h"
#include "framework/AudioMixer.h"
#include "framework/Framework.h"
#include "resources/ConfigHandle.h"
#include "resources/MusicHandle.h"
#include "resources/ResourceManager.h"
#include "states/ChapterCardState.h"
#include "states/MainMenuState.h"
#include "states/MapCompletedState.h"
#include "states/PlayState.h"
#include "text/Utils.h"
#include "world/map/Map.h"
#include "world/records/SaveGameFiles.h"

using namespace Vellmarch;
using namespace Vellmarch::Test;
using Utils::PlayerActionType;

namespace
{
  constexpr int ContinueItem = 1;

  class ChapterFlowTest : public GameSession
  {
  protected:
    // Maps 1, 2 and 3 of the shipped ones; map 1 is chapter 1, maps 2 and 3 chapter 2.
    void UseMapList(const std::string& path)
    {
      services.Context().resourceManager->GetResource<ConfigHandle>(ResourceType::ConfigFile, "MapListConfigFile")
        ->Load(path);
    }

    void UseChapterList() { UseMapList(std::string(VELLMARCH_TEST_DATA_DIR) + "/world/chapter_map_list.json"); }

    void CompleteMapAndGoOn(std::uint32_t mapID)
    {
      PlayLetters(Solve(mapID).letters);
      services.Update();
      Top<MapCompletedState>();
      services.KeyDown(SDL_SCANCODE_RETURN);
    }

    const AudioMusic* Music(const char* name)
    {
      return services.Context().resourceManager->GetResource<MusicHandle>(ResourceType::Music, name)->mMusic.get();
    }

    // The silent audio device of the tests plays the music like any other.
    void ExpectMusic(const char* name)
    {
      const AudioMixer* mixer = services.GetFramework().GetMixer();
      ASSERT_NE(mixer, nullptr);
      EXPECT_EQ(mixer->CurrentMusic(), Music(name)) << name;
    }

    void ChooseContinue()
    {
      services.Start(StateTypes::MainMenu);
      MainMenuState& menu = Top<MainMenuState>();
      ASSERT_TRUE(RepeatUntil([&] { return menu.GetNavigator().GetCurrentMenuItem() == ContinueItem; },
                              [&] { services.KeyDown(SDL_SCANCODE_DOWN); }, 16));
      services.KeyDown(SDL_SCANCODE_RETURN);
      // The card, when there is one, comes with the next round of screen changes.
      services.Update();
    }

    // The mean colour of the view above the HUD, 0-255 each.
    glm::dvec3 MeanColour()
    {
      services.Render();
      const std::vector<std::uint8_t> frame = services.ReadFrame();
      glm::dvec3 sum(0.0);
      int count = 0;
      for (int y = 200; y < 600; ++y)
        for (int x = 0; x < 1280; ++x, ++count)
          for (int c = 0; c < 3; ++c)
            sum[c] += frame[static_cast<std::size_t>((y * 1280 + x) * 4 + c)];
      return sum / static_cast<double>(count);
    }

    static GameProgress SavedAt(std::uint32_t mapID, std::uint32_t moves, std::uint32_t pushes)
    {
      GameProgress progress;
      progress.mapID = mapID;
      progress.playerName = "Ida";
      progress.totalMoves = moves;
      progress.totalPushes = pushes;
      return progress;
    }
  };
}

TEST_F(ChapterFlowTest, ANewChapterShowsItsCardOnceOverItsFirstMap)
{
  UseChapterList();
  StartNewGame({"Ida"});
  services.Update();
  EXPECT_EQ(CountBuilt(StateTypes::ChapterCard), 0) << "the game's first map opens no chapter";
  ExpectMusic("ingame.ogg");

  CompleteMapAndGoOn(1);
  services.Update();
  ASSERT_EQ(Play().GetCurrentMapID(), 2u);
  ChapterCardState& card = Top<ChapterCardState>();
  EXPECT_EQ(card.GetChapter(), 2u);
  EXPECT_EQ(card.GetNumberText(), "Chapter II");
  EXPECT_EQ(card.GetNameText(), "The Flooded Cistern");
  ExpectMusic("cistern.ogg"); // under the card already
  EXPECT_TRUE(SaveScreenshot("chapter_card"));

  // The map waits under the card: a step key goes nowhere.
  const glm::vec3 start = CurrentMap().GetPlayer()->GetPosition();
  services.KeyDown(static_cast<SDL_Scancode>(StateManager::mPlayerActions.at(PlayerActionType::MoveForward).key));
  services.Update(30);
  EXPECT_EQ(CurrentMap().GetPlayer()->GetPosition(), start);
  EXPECT_EQ(CurrentMap().GetPlayer()->GetMoves(), 0u);

  services.KeyDown(SDL_SCANCODE_RETURN, true);
  EXPECT_NE(Find<ChapterCardState>(), nullptr) << "a held Return from the screen before passes no card";
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_EQ(Find<ChapterCardState>(), nullptr);

  // A restart of the chapter's first map shows no card again, nor does the chapter's next map.
  Act(PlayerActionType::MoveForward);
  Act(PlayerActionType::RestartMap);
  services.Update();
  EXPECT_EQ(CurrentMap().GetPlayer()->GetMoves(), 0u);
  CompleteMapAndGoOn(2);
  services.Update();
  ASSERT_EQ(Play().GetCurrentMapID(), 3u);
  EXPECT_EQ(Find<ChapterCardState>(), nullptr);
  EXPECT_EQ(CountBuilt(StateTypes::ChapterCard), 1);
}

TEST_F(ChapterFlowTest, ContinuingShowsTheCardOnlyAtAChaptersFirstMap)
{
  UseChapterList();
  const struct
  {
    std::uint32_t mapID;
    bool card;
  } cases[] = {{1, false}, {2, true}, {3, false}};
  for (const auto& saved : cases)
  {
    SCOPED_TRACE("saved at map " + std::to_string(saved.mapID));
    SaveGameFiles::WriteProgress(SavedAt(saved.mapID, 10 * saved.mapID, saved.mapID));
    const int before = CountBuilt(StateTypes::ChapterCard);
    ChooseContinue();
    ASSERT_EQ(Play().GetCurrentMapID(), saved.mapID);
    EXPECT_EQ(Play().GetTotalMoves(), 10 * saved.mapID);
    EXPECT_EQ(CountBuilt(StateTypes::ChapterCard) - before, saved.card ? 1 : 0);
  }
}

// The save and the highscore a finished 24-map game wrote: the save at the start of map 24 with
// the totals before it, the highscore with map 24 counted.
TEST_F(ChapterFlowTest, AGameFinishedOnTheOldLastMapContinuesWithTheNextChapter)
{
  UseMapList("data/base/maplist.json");
  GameProgress finished = SavedAt(24, 900, 300);
  finished.currentMoves = 120;
  finished.currentPushes = 40;
  finished.gameCompleted = true;
  SaveGameFiles::WriteProgress(finished);

  ChooseContinue();
  ASSERT_EQ(Play().GetCurrentMapID(), 25u);
  EXPECT_EQ(Play().GetTotalMoves(), 900u);
  EXPECT_EQ(Play().GetTotalPushes(), 300u);
  EXPECT_EQ(Top<ChapterCardState>().GetChapter(), 2u);
  EXPECT_EQ(Utils::ConvertUnicodeEscapes(CurrentMap().GetPlayer()->mName), "Ida");
  // The old highscore is still read as it was.
  const HighscoreTexts highscore = SaveGameFiles::ReadHighscore();
  EXPECT_EQ(highscore.mapID, "24");
  EXPECT_EQ(highscore.totalMoves, "900");

  // Quitting during map 24 of the old game saved both files with the same totals: the map
  // was not done, and the game goes on there.
  services.Manager().RequestStatePurge();
  services.Manager().ProcessPendingStateRequests();
  SaveGameFiles::WriteProgress(SavedAt(24, 780, 260));
  ChooseContinue();
  EXPECT_EQ(Play().GetCurrentMapID(), 24u);
  EXPECT_EQ(Play().GetTotalMoves(), 780u);
  EXPECT_EQ(Find<ChapterCardState>(), nullptr);
}

TEST_F(ChapterFlowTest, TheLastMapOfTheGameStaysTheLastOne)
{
  UseMapList("data/base/maplist.json");
  GameProgress finished = SavedAt(60, 9000, 3000);
  finished.currentMoves = 400;
  finished.currentPushes = 90;
  finished.gameCompleted = true;
  SaveGameFiles::WriteProgress(finished);
  ChooseContinue();
  EXPECT_EQ(Play().GetNumberOfMaps(), 60u);
  EXPECT_EQ(Play().GetCurrentMapID(), 60u) << "a finished game replays its last map";
  EXPECT_EQ(Play().GetTotalMoves(), 8600u);
  ExpectMusic("deep.ogg");
}

// Maps whose start looks down a long way: the old halls in warm torchlight, the cistern in
// green-blue, the frozen deep in cold blue-white. The pictures land in the build tree.
TEST_F(ChapterFlowTest, EachChapterIsSeenInItsOwnColours)
{
  UseMapList("data/base/maplist.json");
  const struct
  {
    std::uint32_t mapID;
    const char* picture;
  } views[] = {{2, "chapter1_map02"}, {40, "chapter2_map40"}, {55, "chapter3_map55"}};
  std::vector<glm::dvec3> colours;
  for (const auto& view : views)
  {
    SCOPED_TRACE(view.picture);
    SaveGameFiles::WriteProgress(SavedAt(view.mapID, 10, 1));
    ChooseContinue();
    ASSERT_EQ(Play().GetCurrentMapID(), view.mapID);
    ASSERT_EQ(Find<ChapterCardState>(), nullptr);
    EXPECT_TRUE(SaveScreenshot(view.picture));
    colours.push_back(MeanColour());
  }
  EXPECT_GT(colours[0].r, colours[0].b) << "chapter I";
  EXPECT_GT(colours[1].g, colours[1].r) << "chapter II";
  EXPECT_GT(colours[2].b, colours[2].r + 10.0) << "chapter III";
}
