// The dungeon behind the main menu: black until its map is read, then the map under a dark
// veil behind the menu's texts; still while another screen covers the menu; gone when the
// video settings turn it off or the custom levels may play over the menu. Its walk keeps to
// the floor of the shipped map, loops without a pause, and moves only as time is given.
#include "SettingsMenuTestSupport.h"
#include "support/RepeatUntil.h"

#include "render/Program.h"
#include "states/MainMenuState.h"
#include "states/MenuBackdrop.h"
#include "states/VideoSettingsState.h"
#include "world/map/Map.h"
#include "world/play/Player.h"
#include "world/view/MapFrame.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <utility>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  // Updates of a thirtieth of a second, as the game's loop makes them.
  constexpr std::uint64_t TicksPerSecond = 1'000'000;
  constexpr int UpdatesPerSecond = 30;
  // Main menu and video settings positions.
  constexpr int CustomLevelsItem = 2;
  constexpr int SettingsItem = 3;
  constexpr int BackdropRow = 6;
  constexpr int OKRow = 7;
  // What the veil lets through of the brightest pixel, with a little rounding.
  const int BrightestBehindVeil = static_cast<int>(std::ceil(255.0f - MenuBackdrop::VeilAlpha)) + 2;

  using Frame = std::vector<std::uint8_t>;

  bool IsBlack(const Frame& frame, std::size_t pixel)
  {
    return frame[pixel * 4] == 0 && frame[pixel * 4 + 1] == 0 && frame[pixel * 4 + 2] == 0;
  }

  int Brightest(const Frame& frame, std::size_t pixel)
  {
    return std::max({frame[pixel * 4], frame[pixel * 4 + 1], frame[pixel * 4 + 2]});
  }

  // The pixels the menu leaves black when it stands on black, two pixels or more away from
  // its texts and pictures (whose smoothed edges some drivers blend a little differently
  // over a picture than over black).
  std::vector<std::size_t> Background(const Frame& menuOnBlack, int width)
  {
    constexpr int Margin = 2;
    const int height = static_cast<int>(menuOnBlack.size() / 4) / width;
    const auto clear = [&](int x, int y) {
      for (int dy = -Margin; dy <= Margin; ++dy)
        for (int dx = -Margin; dx <= Margin; ++dx)
        {
          const int nx = std::clamp(x + dx, 0, width - 1);
          const int ny = std::clamp(y + dy, 0, height - 1);
          if (!IsBlack(menuOnBlack, static_cast<std::size_t>(ny * width + nx)))
            return false;
        }
      return true;
    };
    std::vector<std::size_t> pixels;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (clear(x, y))
          pixels.push_back(static_cast<std::size_t>(y * width + x));
    return pixels;
  }

  class MenuBackdropTest : public ::testing::Test
  {
  protected:
    MenuBackdropTest() { services.GetFramework().mGameSettings->menuBackdrop = true; }

    MainMenuState& StartMenu()
    {
      services.Start(StateTypes::MainMenu);
      return *mMenu;
    }

    void MoveTo(int position, const MenuNavigator& navigator)
    {
      ASSERT_TRUE(RepeatUntil([&] { return navigator.GetCurrentMenuItem() == position; },
                              [&] { services.KeyDown(SDL_SCANCODE_DOWN); }, 16));
    }

    // Draws frames and updates until the map is read and faded in; the frame after that.
    Frame ShowReadyBackdrop()
    {
      services.Render();
      services.Update(static_cast<int>(MenuBackdrop::FadeInSeconds * UpdatesPerSecond) + 2);
      services.Render();
      return services.ReadFrame();
    }

    static const Map& MapOf(const MainMenuState& menu) { return *menu.GetBackdrop()->GetMap(); }

    static constexpr int WindowWidth = 320;
    GameServices services{WindowWidth, 200, [this](StateTypes type, StateManager* manager, StateContext* context) {
                            std::unique_ptr<State> state;
                            if (type == StateTypes::MainMenu)
                            {
                              auto menu = std::make_unique<MainMenuState>(manager, context, TicksPerSecond);
                              mMenu = menu.get();
                              state = std::move(menu);
                            }
                            else
                              state = CreateGameState(type, manager, context);
                            if (type == StateTypes::VideoSettings)
                              mVideo = dynamic_cast<VideoSettingsState*>(state.get());
                            return state;
                          }};
    MainMenuState* mMenu = nullptr;
    VideoSettingsState* mVideo = nullptr;
  };
}

TEST_F(MenuBackdropTest, TheMenuStandsOnBlackUntilTheMapIsReadThenOnTheDarkenedDungeon)
{
  MainMenuState& menu = StartMenu();
  ASSERT_NE(menu.GetBackdrop(), nullptr) << "on by default";
  services.Update();
  EXPECT_FALSE(menu.GetBackdrop()->IsReady()) << "the map waits until the menu has been drawn once";

  services.Render();
  const Frame onBlack = services.ReadFrame();
  const std::vector<std::size_t> background = Background(onBlack, WindowWidth);
  ASSERT_GT(background.size(), onBlack.size() / 4 / 3) << "the menu leaves much of the window to the backdrop";

  services.Update();
  ASSERT_TRUE(menu.GetBackdrop()->IsReady());
  services.Render();
  const Frame fadingIn = services.ReadFrame();
  EXPECT_TRUE(std::all_of(background.begin(), background.end(), [&](std::size_t pixel) { return IsBlack(fadingIn, pixel); }))
      << "the dungeon fades in from black";

  const Frame shown = ShowReadyBackdrop();
  services.SaveShotIfAsked("main_menu_backdrop");
  EXPECT_EQ(menu.GetBackdrop()->CurrentVeilAlpha(), MenuBackdrop::VeilAlpha);
  const auto lit = std::count_if(background.begin(), background.end(), [&](std::size_t pixel) { return !IsBlack(shown, pixel); });
  EXPECT_GT(lit, static_cast<std::ptrdiff_t>(background.size() / 2)) << "the dungeon fills the window behind the menu";
  int brightest = 0;
  for (const std::size_t pixel : background)
    brightest = std::max(brightest, Brightest(shown, pixel));
  EXPECT_LE(brightest, BrightestBehindVeil) << "the veil keeps the dungeon dark under the texts";
  EXPECT_GT(brightest, 8);
}

TEST_F(MenuBackdropTest, ScreensOverTheMenuStopItAndTheVideoSettingTurnsItOffOnReturn)
{
  MainMenuState& menu = StartMenu();
  services.Render();
  const std::vector<std::size_t> background = Background(services.ReadFrame(), WindowWidth);
  ShowReadyBackdrop();
  const Map& map = MapOf(menu);

  MoveTo(SettingsItem, menu.GetNavigator());
  services.KeyDown(SDL_SCANCODE_RETURN);
  const glm::vec3 coveredAt = map.GetPlayer()->GetCamera()->GetPosition();
  const unsigned drawCalls = map.RenderCounters().drawCalls;
  services.Update(10);
  services.Render();
  EXPECT_EQ(map.GetPlayer()->GetCamera()->GetPosition(), coveredAt) << "the walk waits under the settings";
  EXPECT_EQ(map.RenderCounters().drawCalls, drawCalls) << "and is not drawn under them";

  services.KeyDown(SDL_SCANCODE_DOWN);
  services.KeyDown(SDL_SCANCODE_RETURN);
  ASSERT_NE(mVideo, nullptr);
  MoveTo(BackdropRow, mVideo->GetNavigator());
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(services.GetFramework().mGameSettings->menuBackdrop) << "stored only by OK";
  MoveTo(OKRow, mVideo->GetNavigator());
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(services.GetFramework().mGameSettings->menuBackdrop);
  EXPECT_NE(ReadSettingsFile().find("ShowFPS=false\r\nMenuBackdrop=false\r\n"), std::string::npos) << ReadSettingsFile();
  EXPECT_NE(menu.GetBackdrop(), nullptr) << "the menu learns of it when it is shown again";

  services.KeyDown(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(menu.GetBackdrop(), nullptr);
  // The first item selected again, so the texts stand where they stood on black.
  MoveTo(0, menu.GetNavigator());
  services.Update(2);
  services.Render();
  const Frame off = services.ReadFrame();
  EXPECT_TRUE(std::all_of(background.begin(), background.end(), [&](std::size_t pixel) { return IsBlack(off, pixel); }))
      << "off, the menu stands on black";
}

TEST_F(MenuBackdropTest, TheCustomLevelsWhichMayPlayOverTheMenuLeaveItNoMap)
{
  MainMenuState& menu = StartMenu();
  ShowReadyBackdrop();
  MoveTo(CustomLevelsItem, menu.GetNavigator());
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_EQ(menu.GetBackdrop(), nullptr);
  services.KeyDown(SDL_SCANCODE_ESCAPE);
  ASSERT_NE(menu.GetBackdrop(), nullptr) << "back on the menu it is made again";
  EXPECT_FALSE(menu.GetBackdrop()->IsReady()) << "and read after the next frame";
}

TEST_F(MenuBackdropTest, TheWalkKeepsToTheFloorAndLoopsWithoutAPause)
{
  const std::vector<Rules::PlanAction> route = MenuBackdrop::RouteActions(MenuBackdrop::Route);
  EXPECT_THROW(MenuBackdrop::RouteActions("FFX"), std::invalid_argument);

  std::unique_ptr<Program> program = Program::LoadFromFile("data/shaders/main.vert", "data/shaders/main.frag");
  MenuBackdrop backdrop(&services.Context(), TicksPerSecond);
  backdrop.Update(GameServices::Step);
  ASSERT_FALSE(backdrop.IsReady());
  backdrop.Render(*program);
  backdrop.Update(GameServices::Step);
  ASSERT_TRUE(backdrop.IsReady());
  const Map& map = *backdrop.GetMap();
  const Camera& camera = *map.GetPlayer()->GetCamera();

  // The route on the map's walls and blocks: from the spawn, every cell floor, back at the start.
  const glm::vec3 start = camera.GetPosition();
  const glm::ivec2 spawn(static_cast<int>(start.x), static_cast<int>(start.z));
  const std::vector<glm::ivec2> cells = MenuBackdrop::RouteCells(spawn, map.GetPlayer()->GetCameraDir(), route);
  std::set<std::pair<int, int>> routeCells;
  for (const glm::ivec2 cell : cells)
  {
    EXPECT_FALSE(map.GetTileIsBlocking(Map::WallGrid, cell.x, cell.y)) << "a wall or block at " << cell.x << ", " << cell.y;
    routeCells.emplace(cell.x, cell.y);
  }
  EXPECT_EQ(cells.back(), cells.front()) << "the loop ends where it starts";
  const auto rights = std::count(route.begin(), route.end(), Rules::PlanAction::TurnRight);
  const auto lefts = std::count(route.begin(), route.end(), Rules::PlanAction::TurnLeft);
  EXPECT_EQ((rights - lefts) % 4, 0) << "and facing as it starts";

  // Walked: each update moves or turns the camera, only ever over the route's cells, until
  // it stands at its start again.
  const float startAngle = camera.GetHorizontalAngle();
  std::set<std::pair<int, int>> visited;
  // A step or turn lasts 2/3 s in play; SlowDown times that here, and one update more for
  // the update that ends it.
  const int updatesPerAction =
      static_cast<int>(std::ceil(2.0 / 3.0 * MenuBackdrop::SlowDown * UpdatesPerSecond)) + 1;
  const int limit = 2 * updatesPerAction * static_cast<int>(route.size());
  int period = 0;
  glm::vec3 position = start;
  float angle = startAngle;
  for (int update = 1; update <= limit && period == 0; ++update)
  {
    backdrop.Update(GameServices::Step);
    const glm::vec3 now = camera.GetPosition();
    const float nowAngle = camera.GetHorizontalAngle();
    ASSERT_TRUE(now != position || nowAngle != angle) << "the walk paused at update " << update;
    const glm::ivec2 cell(static_cast<int>(std::floor(now.x)), static_cast<int>(std::floor(now.z)));
    ASSERT_FALSE(map.GetTileIsBlocking(Map::WallGrid, cell.x, cell.y)) << "inside a wall at update " << update;
    visited.emplace(cell.x, cell.y);
    if (glm::distance(now, start) < 1e-4f && std::fmod(std::fabs(nowAngle - startAngle), 360.0f) < 1e-3f)
      period = update;
    position = now;
    angle = nowAngle;
  }
  EXPECT_EQ(visited, routeCells) << "the walk goes where the route says";
  EXPECT_GE(period, (updatesPerAction - 2) * static_cast<int>(route.size())) << "slowly";
  EXPECT_LE(period, updatesPerAction * static_cast<int>(route.size()));
}
