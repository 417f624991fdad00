// The map-completed and game-over screens over a stand-in play state: the numbers shown,
// the frozen state below, and where confirming leads.
#include "StateTestSupport.h"

#include "kelJSON/ExpectThrowMessage.h"
#include "kelJSON/kelJSONStream.h"
#include "states/MainMenuState.h"
#include "states/MapCompletedState.h"
#include "text/Font.h"
#include "text/FontManager.h"
#include "text/LocalizationManager.h"

#include <cmath>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  kelJSON::kelJSONData Json(const char* text)
  {
    kelJSON::kelJSONData data;
    kelJSON::kelJSONStream().ParseContent(text, data);
    return data;
  }

  class SummaryScreenTest : public ScreenTest
  {
  protected:
    // A game under way, as the play state leaves it for these screens.
    void StartPlay() { services.Start(StateTypes::Play); }

    void Push(StateTypes type, std::optional<kelJSON::kelJSONData> data = std::nullopt)
    {
      services.Manager().RequestStateCreation(type, std::move(data));
      services.Manager().ProcessPendingStateRequests();
    }

    // The colours of the rows above the control hints, whose icons reach up to row 552.
    static std::vector<std::uint8_t> TextRows(const std::vector<std::uint8_t>& frame)
    {
      std::vector<std::uint8_t> colours;
      for (std::size_t offset = 0; offset < 1280u * 4u * 540u; ++offset)
        if (offset % 4 != 3)
          colours.push_back(frame[offset]);
      return colours;
    }
  };
}

TEST_F(SummaryScreenTest, MapCompletedShowsTheMapsNumbersCentred)
{
  StartPlay();
  Push(StateTypes::MapCompleted, Json(R"({"MapID": "3", "Moves": "41", "Pushes": "12"})"));
  services.Render();
  services.SaveShotIfAsked("map_completed");
  const std::vector<std::uint8_t> shown = services.ReadFrame();

  // The same lines drawn by hand: the block centred in the 720-pixel window, the numbers filled in.
  Font& font = *services.Context().fontManager->GetFont(48);
  const auto section = services.Context().localizationManager->GetSectionItems("MapCompleted");
  const float line = static_cast<float>(font.GetLineHeight());
  float y = std::floor((720.0f - static_cast<float>(section.size()) * line) / 2.0f);
  services.GetFramework().ClearWindow(0.0f, 0.0f, 0.0f, 1.0f);
  for (auto [id, text] : section)
  {
    for (const auto& [placeholder, value] :
         {std::pair<std::string, std::string>("[MAP_NUMBER]", "3"), {"[MOVES]", "41"}, {"[PUSHES]", "12"}})
      if (const auto at = text.find(placeholder); at != std::string::npos)
        text.replace(at, placeholder.size(), value);
    font.RenderText(text, Font::HorizontalAlignment::Center, Font::VerticalAlignment::None, {0.0f, y, 0.0f}, 1280.0f,
                    720.0f, glm::vec4(255.0f), true);
    y += line;
  }
  EXPECT_TRUE(TextRows(shown) == TextRows(services.ReadFrame()));

  const MapCompletedStateData& data = Newest<MapCompletedState>().GetData();
  EXPECT_EQ(data.mapID, "3");
  EXPECT_EQ(data.moves, "41");
  EXPECT_EQ(data.pushes, "12");
}

TEST_F(SummaryScreenTest, MapCompletedFreezesThePlayStateAndReturnsToIt)
{
  StartPlay();
  Push(StateTypes::MapCompleted, Json(R"({"MapID": "1", "Moves": "5", "Pushes": "2"})"));
  services.Update(3);
  services.KeyDown(SDL_SCANCODE_SPACE);
  EXPECT_EQ(log.updates, 0);
  EXPECT_EQ(log.events, 0);

  SilenceSounds();
  services.KeyDown(SDL_SCANCODE_RETURN, true);
  EXPECT_FALSE(SoundPlaying()) << "a repeat of a Return held since before confirms nothing";
  EXPECT_EQ(log.entered.size(), 1u);
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(SoundPlaying());
  EXPECT_EQ(log.entered.size(), 2u) << "the play state is on top again";
  services.KeyDown(SDL_SCANCODE_RETURN, true);
  EXPECT_EQ(log.events, 1) << "further repeats reach the play state";

  Push(StateTypes::MapCompleted, Json(R"({"MapID": "2", "Moves": "5", "Pushes": "2"})"));
  services.ButtonDown(SDL_GAMEPAD_BUTTON_SOUTH);
  EXPECT_EQ(log.entered.size(), 3u);
}

TEST_F(SummaryScreenTest, MapCompletedWithoutDataOrWithWrongData)
{
  StartPlay();
  Push(StateTypes::MapCompleted);
  EXPECT_EQ(Newest<MapCompletedState>().GetData().mapID, "");
  services.Render();

  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_THROW_MESSAGE(Push(StateTypes::MapCompleted, Json(R"({"MapID": "1", "Moves": "5"})")), std::runtime_error,
                       "Key was not found in object!");
}

// After a level of a pack: Return goes on with the pack's next unsolved level, Escape back to
// the list, and the screen says when the whole pack is solved.
TEST_F(SummaryScreenTest, MapCompletedAfterAPacksLevelOffersItsNextLevel)
{
  const LocalizationManager& texts = *services.Context().localizationManager;
  StartPlay();
  const auto completed = [](const char* solved, const char* level)
  {
    return Json((R"({"MapID": "1", "Moves": "5", "Pushes": "2", "LevelName": "Corridor", "Pack": {"Solved": ")" +
                 std::string(solved) + R"(", "Level": ")" + level + R"("}})")
                  .c_str());
  };
  Push(StateTypes::MapCompleted, completed("0101", "0"));
  MapCompletedState& screen = Newest<MapCompletedState>();
  ASSERT_TRUE(screen.GetPack().has_value());
  EXPECT_EQ(screen.GetPack()->next, 2u) << "the next unsolved after this one";
  EXPECT_EQ(screen.GetHelperID(), "PackLevelCompletedScreenHelp");
  EXPECT_TRUE(screen.BestLines().empty());
  services.Render();
  services.KeyDown(SDL_SCANCODE_RETURN);
  ASSERT_EQ(log.entered.size(), 2u);
  ASSERT_TRUE(log.entered.back().has_value());
  EXPECT_EQ((*log.entered.back())["NextLevel"].toString(), "2");

  // The last level of the pack, the others solved: the pack is done, and the next level is
  // its first.
  Push(StateTypes::MapCompleted, completed("1110", "3"));
  EXPECT_EQ(Newest<MapCompletedState>().GetPack()->next, 0u);
  EXPECT_EQ(Newest<MapCompletedState>().BestLines(),
            (std::vector<std::string>{texts.GetString("PackProgress", "AllSolved")}));
  services.Render();
  services.SaveShotIfAsked("pack_completed");
  services.KeyDown(SDL_SCANCODE_ESCAPE);
  ASSERT_EQ(log.entered.size(), 3u);
  EXPECT_FALSE(log.entered.back().has_value()) << "back to the list: no level asked for";

  // A level index outside the pack is no pack at all: Return simply goes on.
  Push(StateTypes::MapCompleted, completed("01", "7"));
  EXPECT_FALSE(Newest<MapCompletedState>().GetPack().has_value());
  EXPECT_EQ(Newest<MapCompletedState>().GetHelperID(), "MapCompletedScreenHelp");
  services.ButtonDown(SDL_GAMEPAD_BUTTON_SOUTH);
  EXPECT_EQ(log.entered.size(), 4u);
}

TEST_F(SummaryScreenTest, GameOverReturnsToAFreshMainMenu)
{
  StartPlay();
  Push(StateTypes::GameOver);
  services.Update();
  EXPECT_EQ(log.updates, 0);
  services.Render();
  services.SaveShotIfAsked("game_over");

  services.KeyDown(SDL_SCANCODE_A);
  EXPECT_EQ(log.created.back(), StateTypes::GameOver);
  services.ButtonDown(SDL_GAMEPAD_BUTTON_SOUTH);
  EXPECT_EQ(log.created.back(), StateTypes::MainMenu);
  // The main menu is alone on the stack: its removal empties it.
  Newest<MainMenuState>();
  services.KeyDown(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(services.Manager().IsEmpty());
}
