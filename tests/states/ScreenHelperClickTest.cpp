// The control hints under every screen can be clicked: each hint (its icon and its text)
// does what its key does, the map-completed screen goes on with a click anywhere, and the
// pointer is shown over the menus and hidden over the map as the top screen changes.
#include "SettingsMenuTestSupport.h"

#include "core/StateManager.h"
#include "gui/ScreenHelper.h"
#include "kelJSON/kelJSONStream.h"
#include "states/AudioSettingsState.h"
#include "states/ControlsState.h"
#include "states/CustomLevelsState.h"
#include "states/GameOverState.h"
#include "states/GameplaySettingsState.h"
#include "states/IngameState.h"
#include "states/MainMenuState.h"
#include "states/MapCompletedState.h"
#include "states/NewGameState.h"
#include "states/SettingsState.h"
#include "states/VideoSettingsState.h"
#include "text/LocalizationManager.h"

#include <SDL3/SDL_mouse.h>

#include <fstream>
#include <functional>
#include <sstream>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  // The parse result is ignored, so a malformed text gives whatever data the parser left.
  kelJSON::kelJSONData Json(const std::string& text)
  {
    kelJSON::kelJSONData data;
    kelJSON::kelJSONStream().ParseContent(text, data);
    return data;
  }

  // What a screen shows of its state: the selected item, an open dialog, the edited values.
  std::string Describe(State& screen)
  {
    std::ostringstream out;
    const auto menu = [&out](const MenuNavigator& navigator)
    { out << "item " << navigator.GetCurrentMenuItem() << (navigator.IsModalDialogShown() ? " dialog" : ""); };
    // Screens not named here, such as map completed and game over, add nothing, so their outcome
    // is only what was made and the stack's height.
    if (auto* main = dynamic_cast<MainMenuState*>(&screen))
      menu(main->GetNavigator());
    else if (auto* name = dynamic_cast<NewGameState*>(&screen))
      out << "name " << name->GetPlayerName() << " cursor " << name->GetCursorPosition();
    else if (auto* levels = dynamic_cast<CustomLevelsState*>(&screen))
      menu(levels->GetNavigator());
    else if (auto* pause = dynamic_cast<IngameState*>(&screen))
      menu(pause->GetNavigator());
    else if (auto* settings = dynamic_cast<SettingsState*>(&screen))
      menu(settings->GetNavigator());
    else if (auto* audio = dynamic_cast<AudioSettingsState*>(&screen))
    {
      menu(audio->GetNavigator());
      // Language and music volume are the values the audio page edits; a hint that changes either
      // must show up in the outcome.
      out << " " << audio->GetLanguageName() << " " << audio->GetEditedMusicVolume();
    }
    else if (auto* video = dynamic_cast<VideoSettingsState*>(&screen))
    {
      menu(video->GetNavigator());
      out << " " << video->GetResolutionText() << " " << video->GetFieldOfViewText();
    }
    else if (auto* gameplay = dynamic_cast<GameplaySettingsState*>(&screen))
    {
      menu(gameplay->GetNavigator());
      out << " speed " << static_cast<int>(gameplay->GetEditedStepSpeed());
    }
    else if (auto* controls = dynamic_cast<ControlsState*>(&screen))
      menu(controls->GetNavigator());
    return out.str();
  }

  class ScreenHelperClickTest : public ScreenTest
  {
  protected:
    struct Screen
    {
      const char* helperID;
      // Builds the screen on an empty stack, with what lies below it.
      std::function<void()> open;
    };

    // Requests are processed at once so the new state exists, and is logged, before the next step.
    void Open(StateTypes type, std::optional<kelJSON::kelJSONData> data = std::nullopt)
    {
      services.Manager().RequestStateCreation(type, std::move(data));
      services.Manager().ProcessPendingStateRequests();
    }

    // Every Run starts from an empty stack, so each outcome depends only on the screen under test
    // and the one action.
    void Empty()
    {
      services.Manager().RequestStatePurge();
      services.Manager().ProcessPendingStateRequests();
      // The audio page changes the language at once; every run starts from the stored one.
      services.Context().localizationManager->SetLanguageID(services.GetFramework().mGameSettings->languageID);
    }

    // The screens that were made, the stack's height and, while it is still the top, what the
    // screen under test shows.
    std::string Outcome(std::size_t createdBefore, State& screen, std::size_t heightBefore)
    {
      std::ostringstream out;
      for (std::size_t index = createdBefore; index < log.created.size(); ++index)
        out << "made " << static_cast<int>(log.created[index]) << "; ";
      const std::size_t height = services.Manager().GetStateCount();
      out << "height " << height;
      // The description is read only when no screen was made and the height is unchanged;
      // otherwise the screen under test may be gone or covered.
      if (height == heightBefore && log.created.size() == createdBefore)
        out << "; " << Describe(screen);
      return out.str();
    }

    // Opens the screen, draws it (the pointer knows where the hints are only once they are
    // drawn; a key press needs no frame), and does one thing to it: the outcome.
    std::string Run(const Screen& screen, const std::function<void(const MenuPointer&)>& act, bool draw = true)
    {
      // Rebuilding the screen for every action keeps outcomes comparable: a key press and a click
      // each start from the same fresh stack.
      Empty();
      screen.open();
      // The last state built is the screen under test, since open() builds the states beneath it
      // first.
      State& top = *log.built.back();
      const auto* pointed = dynamic_cast<MenuScreen*>(&top);
      if (!pointed)
        throw std::runtime_error(std::string(screen.helperID) + " is not a screen for the mouse");
      if (draw)
        services.Render();
      // Counted after the frame, so only what the action causes shows up in the outcome.
      const std::size_t created = log.created.size();
      const std::size_t height = services.Manager().GetStateCount();
      act(pointed->GetPointer());
      return Outcome(created, top, height);
    }

    // Hint areas come back in the order the pointer recorded them, which the main test expects to
    // be the hints' own order.
    static std::vector<MenuPointer::Area> Hints(const MenuPointer& pointer)
    {
      std::vector<MenuPointer::Area> hints;
      for (const auto& area : pointer.GetAreas())
        if (area.part == MenuPointer::Part::Hint)
          hints.push_back(area);
      return hints;
    }

    std::vector<Screen> Screens()
    {
      // The closing brace is left off so that each map-completed case can append its own fields
      // before closing the object.
      const std::string completed = R"({"MapID": "3", "Moves": "41", "Pushes": "12")";
      return {
          {"MainMenuScreenHelp", [this] { Open(StateTypes::MainMenu); }},
          {"CustomLevelsScreenHelp",
           [this]
           {
             Open(StateTypes::MainMenu);
             Open(StateTypes::CustomLevels);
           }},
          {"NewGameMenuScreenHelp",
           [this]
           {
             Open(StateTypes::MainMenu);
             Open(StateTypes::NewGame);
             services.TextInput("Ann");
           }},
          {"IngameScreenHelp",
           [this]
           {
             Open(StateTypes::Play);
             Open(StateTypes::Ingame);
           }},
          {"SettingsMenuScreenHelp",
           [this]
           {
             Open(StateTypes::MainMenu);
             Open(StateTypes::Settings, MusicData("theme.ogg"));
           }},
          {"AudioSettingsMenuScreenHelp",
           [this]
           {
             Open(StateTypes::MainMenu);
             Open(StateTypes::AudioSettings, MusicData("theme.ogg"));
           }},
          {"VideoSettingsMenuScreenHelp",
           [this]
           {
             Open(StateTypes::MainMenu);
             Open(StateTypes::VideoSettings);
           }},
          {"GameplaySettingsMenuScreenHelp",
           [this]
           {
             Open(StateTypes::MainMenu);
             Open(StateTypes::GameplaySettings);
           }},
          {"ControlsMenuScreenHelp",
           [this]
           {
             Open(StateTypes::MainMenu);
             Open(StateTypes::Controls);
           }},
          {"MapCompletedScreenHelp",
           [this, completed]
           {
             Open(StateTypes::Play);
             Open(StateTypes::MapCompleted, Json(completed + "}"));
           }},
          {"PackLevelCompletedScreenHelp",
           [this, completed]
           {
             Open(StateTypes::Play);
             Open(StateTypes::MapCompleted,
                  Json(completed + R"(, "LevelName": "Two", "Pack": {"Solved": "01", "Level": "0"}})"));
           }},
          {"LastMapCompletedScreenHelp",
           [this, completed]
           {
             Open(StateTypes::Play);
             Open(StateTypes::MapCompleted, Json(completed + R"(, "LastMap": "true"})"));
           }},
          {"GameOverScreenHelp",
           [this]
           {
             Open(StateTypes::Play);
             Open(StateTypes::GameOver);
           }},
      };
    }
  };
}

TEST_F(ScreenHelperClickTest, EveryHintOfEveryScreenDoesWhatItsKeyDoes)
{
  // Two levels, so that the picker's list has somewhere to go.
  std::filesystem::create_directories(services.Folder() / "levels");
  std::ofstream(services.Folder() / "levels" / "two.txt") << "#####\n#@$.#\n#####\n\n#####\n#.$@#\n#####\n";
  // The hint definitions per screen ID are read here; the first Run then collects the matching
  // boxes from a drawn frame.
  const ScreenHelper& helper = *services.Context().screenHelper;
  for (const Screen& screen : Screens())
  {
    SCOPED_TRACE(screen.helperID);
    const ScreenHelperResult* hints = helper.GetScreenHelper(screen.helperID);
    ASSERT_NE(hints, nullptr);
    std::vector<SDL_Scancode> keys;
    for (const auto& item : hints->items)
      if (item->key)
        keys.push_back(*item->key);
    ASSERT_EQ(keys.size(), hints->items.size()) << "every hint has a key";

    std::vector<MenuPointer::Area> areas;
    // The first Run only reads the boxes; its outcome is the screen left untouched, compared
    // against the last hint's click at the end.
    const std::string untouched = Run(screen, [&](const MenuPointer& pointer) { areas = Hints(pointer); });
    ASSERT_EQ(areas.size(), keys.size()) << "one box per hint, where it is drawn";
    for (std::size_t index = 0; index < areas.size(); ++index)
    {
      const MenuPointer::Area& area = areas[index];
      SCOPED_TRACE(SDL_GetScancodeName(keys[index]));
      EXPECT_EQ(area.key, keys[index]) << "the boxes follow the hints' order";
      EXPECT_GE(area.left, 0.0f);
      // 1280 is the width GameServices was built with, so every box must lie on the screen.
      EXPECT_LE(area.right, 1280.0f);
      EXPECT_LT(area.left, area.right);
      EXPECT_LT(area.top, area.bottom);
      if (index > 0)
      {
        EXPECT_LE(areas[index - 1].right, area.left) << "hints on one line do not overlap";
      }

      const float middleY = (area.top + area.bottom) * 0.5f;
      const std::string pressed =
        Run(screen, [&](const MenuPointer&) { services.KeyDown(keys[index]); }, false);
      // On the icon (the box's left end) and on the text (its right end).
      for (const float x : {area.left + 2.0f, area.right - 2.0f})
      {
        SCOPED_TRACE(x);
        // Each click runs on a freshly built screen; its outcome must equal the key's, at the icon
        // end and at the text end.
        const std::string clicked = Run(screen, [&](const MenuPointer&) { services.Click(x, middleY); });
        EXPECT_EQ(clicked, pressed);
      }
    }
    // The keys do something on every screen: going on, going back, or another item.
    const MenuPointer::Area& last = areas.back();
    EXPECT_NE(Run(screen, [&](const MenuPointer&) { services.Click(last.left + 2.0f, (last.top + last.bottom) * 0.5f); }),
              untouched);
  }
}

TEST_F(ScreenHelperClickTest, AClickAnywhereOnTheMapCompletedScreenGoesOn)
{
  // Play lies beneath, so going on from the completed map leaves a stack of one.
  Open(StateTypes::Play);
  Open(StateTypes::MapCompleted, Json(R"({"MapID": "1", "Moves": "5", "Pushes": "2"})"));
  services.Render();
  SilenceSounds();
  services.MouseMove(30.0f, 30.0f);
  // A release with no press, and a wheel step, must not count as a click.
  services.MouseButton(30.0f, 30.0f, false);
  EXPECT_EQ(services.Manager().GetStateCount(), 2u) << "moving and letting go do nothing";
  services.Wheel(30.0f, 30.0f, 1.0f);
  EXPECT_EQ(services.Manager().GetStateCount(), 2u);
  services.Click(30.0f, 30.0f);
  EXPECT_EQ(services.Manager().GetStateCount(), 1u);
  // Two entries: the first from opening Play, the second when the completed screen leaves and Play
  // is on top again.
  EXPECT_EQ(log.entered.size(), 2u) << "the play state is on top again, as after Return";
  EXPECT_TRUE(SoundPlaying());
}

TEST_F(ScreenHelperClickTest, ThePointerIsShownOverMenusAndHiddenOverTheMap)
{
  // The stand-in play state is a screen without a pointer, as the play state is.
  const struct
  {
    const char* step;
    std::function<void()> change;
    bool shown;
  } steps[] = {
      {"main menu", [this] { Open(StateTypes::MainMenu); }, true},
      {"a game starts", [this] { Empty(); Open(StateTypes::Play); }, false},
      {"pause menu", [this] { Open(StateTypes::Ingame); }, true},
      {"settings over it", [this] { Open(StateTypes::Settings, MusicData("ingame.ogg")); }, true},
      {"back", [this] { services.KeyDown(SDL_SCANCODE_ESCAPE); }, true},
      {"resumed", [this] { services.KeyDown(SDL_SCANCODE_ESCAPE); }, false},
      {"map completed", [this] { Open(StateTypes::MapCompleted); }, true},
      {"next map", [this] { services.KeyDown(SDL_SCANCODE_RETURN); }, false},
      {"game over", [this] { Open(StateTypes::GameOver); }, true},
      {"main menu again", [this] { services.KeyDown(SDL_SCANCODE_RETURN); }, true},
      {"quit", [this] { services.KeyDown(SDL_SCANCODE_ESCAPE); }, true},
  };
  // Each step changes the stack, then an update and a frame run before the pointer's visibility is
  // checked against the screen then on top.
  for (const auto& step : steps)
  {
    SCOPED_TRACE(step.step);
    // Updates and frames between changes leave the pointer alone.
    step.change();
    services.Update(2);
    services.Render();
    EXPECT_EQ(SDL_CursorVisible(), step.shown);
  }
  // Escape on the last main menu leaves the stack empty.
  EXPECT_TRUE(services.Manager().IsEmpty());
}
