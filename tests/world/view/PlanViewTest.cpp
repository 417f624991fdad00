// The plan view and the minimap as the player sees them: a custom level chosen from the
// picker, Tab or the right stick press shows the whole level over the darkened view, the
// frame is read back and the cells are looked at where the HUD says it put them, at two
// window sizes; walking and pushing go on under it; the minimap of a level larger than its
// panel is drawn in a few calls and scrolls with the player, and where the minimap or the
// plan view draws cells smaller than their symbols, every floor cell still looks the same.
#include "world/GameSession.h"

#include "core/StateContext.h"
#include "framework/Framework.h"
#include "resources/ResourceManager.h"
#include "resources/TextureHandle.h"
#include "states/IngameState.h"
#include "states/PlayState.h"
#include "text/LocalizationManager.h"
#include "world/map/Map.h"
#include "world/play/Player.h"
#include "world/view/HUD.h"
#include "world/rules/Direction.h"
#include "world/view/PlanLayout.h"

#include <algorithm>
#include <cstdlib>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  struct Pixel
  {
    int r = 0, g = 0, b = 0;
    int Brightness() const { return r + g + b; }
  };

  class PlanViewTest : public GameSession
  {
  protected:
    HUD& Hud() { return *services.Context().hud; }

    // The frame as drawn now, at a point given in cells of the layout (0.5 is a cell's middle).
    Pixel At(const PlanLayout& layout, glm::vec2 cell) { return At(mFrame, layout, cell); }
    Pixel At(const std::vector<std::uint8_t>& frame, const PlanLayout& layout, glm::vec2 cell)
    {
      const glm::vec2 point = layout.origin + (cell - glm::vec2(layout.firstCell)) * layout.cellSize;
      const int width = services.GetFramework().mWindowWidth;
      const auto index = (static_cast<std::size_t>(point.y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(point.x)) * 4;
      return {frame[index], frame[index + 1], frame[index + 2]};
    }

    // The largest difference of a colour channel between the pixels of two cells.
    int CellDifference(const PlanLayout& layout, glm::ivec2 cell, glm::ivec2 other)
    {
      int largest = 0;
      const int size = static_cast<int>(layout.cellSize);
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
          const glm::vec2 within = (glm::vec2(x, y) + 0.5f) / layout.cellSize;
          const Pixel p = At(layout, glm::vec2(cell) + within);
          const Pixel q = At(layout, glm::vec2(other) + within);
          largest = std::max({largest, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
      return largest;
    }

    // Drawn smaller than its symbols, the plan still shows every floor cell alike: the
    // pixels take the same texels of the symbol everywhere.
    void ExpectFloorCellsAlike(const PlanLayout& layout, glm::ivec2 floorFrom, glm::ivec2 floorTo)
    {
      const glm::ivec2 first = glm::max(layout.firstCell, floorFrom);
      const glm::ivec2 last = glm::min(layout.firstCell + layout.cells - 1, floorTo);
      int largest = 0;
      for (int y = first.y; y <= last.y; y += 3)
        for (int x = first.x; x <= last.x; x += 3)
          largest = std::max(largest, CellDifference(layout, first, {x, y}));
      // The panel under the minimap shows through by a few steps.
      EXPECT_LE(largest, 10);
    }

    void Draw()
    {
      services.Render();
      mFrame = services.ReadFrame();
    }

    std::vector<std::uint8_t> mFrame;
  };

  // A wall row above, a placed block (on a goal) left of the player, an open floor around.
  const char* const Room = "Facing: East\n"
                           "#######\n"
                           "#     #\n"
                           "#*@ $.#\n"
                           "#     #\n"
                           "#######\n";
}

TEST_F(PlanViewTest, TabShowsWallsAPlacedBlockAndTheArrowAtTwoWindowSizes)
{
  PlayCustomLevel(Room);
  Draw();
  const std::vector<std::uint8_t> plain = mFrame;
  services.KeyDown(SDL_SCANCODE_TAB);
  ASSERT_TRUE(Play().IsPlanShown());

  for (const glm::ivec2 window : {glm::ivec2(1280, 720), glm::ivec2(800, 600)})
  {
    SCOPED_TRACE(window.x);
    services.GetFramework().ApplyVideoChanges(false, true, 90, window.x, window.y, 60, SDL_DisplayMode{});
    Draw();
    const PlanLayout layout = Hud().PlanViewLayout();
    ASSERT_EQ(layout.cells, glm::ivec2(7, 5)) << "the whole level";
    EXPECT_TRUE(SaveScreenshot("plan_view_room_" + std::to_string(window.x)));
    EXPECT_GE(layout.cellSize, 32.0f) << "large";
    EXPECT_EQ(static_cast<int>(layout.cellSize) % 8, 0) << "whole pixels per texel";

    const Pixel wall = At(layout, {3.5f, 0.5f});
    const Pixel floor = At(layout, {3.5f, 1.5f});
    const Pixel placed = At(layout, {1.5f, 2.5f});
    const Pixel block = At(layout, {4.5f, 2.5f});
    EXPECT_GT(wall.Brightness(), floor.Brightness() + 60) << "walls stand out from the floor";
    EXPECT_GT(placed.g, placed.r + 40) << "a placed block shows the goal colour";
    EXPECT_GT(placed.g, placed.b);
    EXPECT_GT(block.r, block.g) << "an unplaced block is wood, not the goal colour";

    // The level starts facing east: the arrow's bright head lies right of the cell's middle,
    // its darker stem left, and the cell's corners show the floor.
    const Pixel ahead = At(layout, {2.8f, 2.5f});
    const Pixel behind = At(layout, {2.2f, 2.5f});
    const Pixel corner = At(layout, {2.15f, 2.15f});
    EXPECT_GT(ahead.r, 150);
    EXPECT_GT(ahead.g, behind.g + 40) << "head and stem";
    EXPECT_LT(corner.Brightness(), ahead.Brightness() - 200);
  }
  EXPECT_LE(Hud().PlanViewDrawCalls(), 2u) << "the plan on its ground in one, the arrow";

  // Escape closes it instead of opening the pause menu; so does the right stick press.
  services.KeyDown(SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(Play().IsPlanShown());
  EXPECT_EQ(Find<IngameState>(), nullptr);
  services.ButtonDown(SDL_GAMEPAD_BUTTON_RIGHT_STICK);
  EXPECT_TRUE(Play().IsPlanShown());
  services.ButtonDown(SDL_GAMEPAD_BUTTON_RIGHT_STICK);
  EXPECT_FALSE(Play().IsPlanShown());
  services.KeyDown(SDL_SCANCODE_TAB);
  services.KeyDown(SDL_SCANCODE_TAB);
  EXPECT_FALSE(Play().IsPlanShown());
}

TEST_F(PlanViewTest, HeadingUpTurnsTheMinimapAndThePlanViewSoTheFacingPointsUp)
{
  services.GetFramework().mGameSettings->mapHeading = MapHeading::HeadingUp;
  PlayCustomLevel(Room);
  const glm::ivec2 player(2, 2);
  // The frame at a point given in cells from the player's cell's top-left corner on the
  // screen, right and down: where a cell lies around the player is the picture's own truth.
  const auto around = [this, player](const PlanLayout& layout, glm::vec2 cells)
  {
    const glm::vec2 point = layout.PositionOf(player) + cells * layout.cellSize;
    const int width = services.GetFramework().mWindowWidth;
    const auto index = (static_cast<std::size_t>(point.y) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(point.x)) * 4;
    return Pixel{mFrame[index], mFrame[index + 1], mFrame[index + 2]};
  };
  // Where the block east of the player, the placed block west of it and the wall row north
  // of it lie on the screen, in cells from the player, for the facing drawn upwards.
  struct Case
  {
    const char* facing;
    glm::ivec2 cells;
    glm::vec2 block, placed, wall, floor;
  };
  const Case cases[] = {
      {"east up", {5, 7}, {0.5f, -1.5f}, {0.5f, 1.5f}, {-1.5f, -0.5f}, {-0.5f, -0.5f}},
      {"south up", {7, 5}, {-1.5f, 0.5f}, {1.5f, 0.5f}, {0.5f, 2.5f}, {0.5f, 1.5f}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.facing);
    if (&c != cases)
      Act(Utils::PlayerActionType::TurnRight);
    Draw();
    for (const bool plan : {false, true})
    {
      SCOPED_TRACE(plan ? "plan view" : "minimap");
      if (plan != Play().IsPlanShown())
      {
        services.KeyDown(SDL_SCANCODE_TAB);
        Draw();
      }
      const PlanLayout layout = plan ? Hud().PlanViewLayout() : Hud().MinimapLayout();
      EXPECT_EQ(layout.cells, c.cells) << "on its side facing east, upside down facing south";
      const Pixel block = around(layout, c.block);
      const Pixel placed = around(layout, c.placed);
      EXPECT_GT(block.r, block.g) << "the unplaced block ahead of the player";
      EXPECT_GT(placed.g, placed.r + 40) << "the placed block behind";
      EXPECT_GT(around(layout, c.wall).Brightness(), around(layout, c.floor).Brightness() + 60) << "north's wall";
      if (plan)
      {
        // The arrow's bright head above the cell's middle, its darker stem below.
        const Pixel ahead = around(layout, {0.5f, 0.2f});
        const Pixel behind = around(layout, {0.5f, 0.8f});
        EXPECT_GT(ahead.r, 150);
        EXPECT_GT(ahead.g, behind.g + 40) << "head and stem";
        EXPECT_TRUE(SaveScreenshot(std::string("plan_view_heading_") + (&c == cases ? "east" : "south")));
      }
    }
    services.KeyDown(SDL_SCANCODE_TAB);
  }
}

TEST_F(PlanViewTest, TheKeysFitBesideTheLeftPanelInEveryLanguageAtBothWindowSizes)
{
  PlayCustomLevel(Room);
  LocalizationManager& texts = *services.Context().localizationManager;
  const TextureHandle& left =
    *services.Context().resourceManager->GetResource<TextureHandle>(ResourceType::Texture, "HUDLeft");
  for (const glm::ivec2 window : {glm::ivec2(800, 600), glm::ivec2(1280, 720)})
  {
    services.GetFramework().ApplyVideoChanges(false, true, 90, window.x, window.y, 60, SDL_DisplayMode{});
    glm::vec2 panel;
    Hud().ScaledTextureSize(static_cast<float>(left.mWidth), static_cast<float>(left.mHeight), panel.x, panel.y,
                            static_cast<float>(Hud().CalculateScaleFactor()));
    for (const char* language : {"english", "german", "french", "italian", "spanish"})
    {
      texts.SetLanguageID(language);
      for (const bool plan : {false, true})
      {
        SCOPED_TRACE(testing::Message() << window.x << "x" << window.y << " " << language << (plan ? " plan" : ""));
        if (plan != Play().IsPlanShown())
          services.KeyDown(SDL_SCANCODE_TAB);
        const std::vector<HUD::KeyLine> lines = Hud().ShortcutLines();
        ASSERT_FALSE(lines.empty());
        std::string joined;
        for (const HUD::KeyLine& line : lines)
        {
          EXPECT_GE(line.corner.x, panel.x) << line.text;
          EXPECT_LE(line.corner.x + line.size.x, static_cast<float>(window.x)) << line.text;
          joined += (joined.empty() ? "" : "   ") + line.text;
        }
        EXPECT_EQ(joined, Hud().ShortcutsText()) << "every entry, in order";
        EXPECT_EQ(lines.back().corner.y + lines.back().size.y, static_cast<float>(window.y)) << "on the bottom edge";
        EXPECT_GE(lines.front().corner.y, static_cast<float>(window.y) - panel.y)
          << "beside the panel, clear of the message line above it";
      }
    }
    texts.SetLanguageID("english");
    EXPECT_TRUE(SaveScreenshot("plan_view_keys_" + std::to_string(window.x)));
    services.KeyDown(SDL_SCANCODE_TAB);
    EXPECT_TRUE(SaveScreenshot("play_keys_" + std::to_string(window.x)));
  }
}

TEST_F(PlanViewTest, TheGroundDarkensTheViewOneCellAroundThePlanAndNoFurther)
{
  PlayCustomLevel(Room);
  Draw();
  const std::vector<std::uint8_t> plain = mFrame;
  services.KeyDown(SDL_SCANCODE_TAB);
  Draw();
  const PlanLayout layout = Hud().PlanViewLayout();
  ASSERT_EQ(layout.cells, glm::ivec2(7, 5));

  // Half a cell and a cell and a half past each edge of the plan, in cells of the layout.
  const std::pair<glm::vec2, glm::vec2> outside[] = {
      {{-0.5f, 2.5f}, {-1.5f, 2.5f}}, {{7.5f, 2.5f}, {8.5f, 2.5f}},
      {{3.5f, -0.5f}, {3.5f, -1.5f}}, {{3.5f, 5.5f}, {3.5f, 6.5f}}};
  for (const auto& [border, beyond] : outside)
  {
    SCOPED_TRACE(testing::Message() << border.x << ", " << border.y);
    // The ground lets 30 of 255 parts of the view through and shows no symbol of the plan.
    EXPECT_LE(At(layout, border).Brightness(), At(plain, layout, border).Brightness() * 30 / 255 + 6);
    EXPECT_NEAR(At(layout, beyond).Brightness(), At(plain, layout, beyond).Brightness(), 6)
        << "the view itself past the border";
  }
}

TEST_F(PlanViewTest, PlayGoesOnUnderThePlanAndItFollowsAtOnce)
{
  PlayCustomLevel(Room);
  services.KeyDown(SDL_SCANCODE_TAB);
  // Turn to face the block at (4, 2) from the west, push it onto the goal.
  Act(Utils::PlayerActionType::MoveForward);
  Act(Utils::PlayerActionType::MoveForward);
  ASSERT_TRUE(Play().IsPlanShown());
  EXPECT_TRUE(CurrentMap().MapCompleted());
  services.Update();
  EXPECT_FALSE(Play().IsPlanShown()) << "never over the completed screen";
}

TEST_F(PlanViewTest, ThePlanNeverStaysOverTheMenu)
{
  PlayCustomLevel(Room);
  services.KeyDown(SDL_SCANCODE_TAB);
  SDL_Event lost{};
  lost.type = SDL_EVENT_WINDOW_FOCUS_LOST;
  services.Send(lost);
  ASSERT_NE(Find<IngameState>(), nullptr);
  EXPECT_FALSE(Play().IsPlanShown());
  // Tab in the menu does not reach the play state.
  services.KeyDown(SDL_SCANCODE_TAB);
  EXPECT_FALSE(Play().IsPlanShown());
}

TEST_F(PlanViewTest, ALargeLevelsMinimapTakesFewCallsAndScrollsWithThePlayer)
{
  // A walled 120 x 90 room, the player near the west wall, a block and its goal beside.
  std::string level;
  const int width = 120, height = 90;
  for (int y = 0; y < height; ++y)
  {
    std::string row(width, ' ');
    row.front() = row.back() = '#';
    if (y == 0 || y == height - 1)
      row.assign(width, '#');
    if (y == 45)
      row.replace(2, 3, "@$.");
    level += row + "\n";
  }
  PlayCustomLevel(level);
  Draw();
  EXPECT_LE(Hud().MinimapDrawCalls(), 3u);
  const PlanLayout minimap = Hud().MinimapLayout();
  EXPECT_EQ(minimap.cellSize, 4.0f) << "half a symbol: the smallest readable";
  EXPECT_LT(minimap.cells.x, width) << "a part, scrolled";
  EXPECT_TRUE(minimap.Shows({2, 45})) << "around the player";
  EXPECT_EQ(minimap.firstCell.x, 0) << "held at the west edge";
  // The floor north of the player's row.
  const glm::ivec2 floorFrom(1, 1), floorTo(width - 2, 44);
  ExpectFloorCellsAlike(minimap, floorFrom, floorTo);

  services.KeyDown(SDL_SCANCODE_TAB);
  Draw();
  const PlanLayout plan = Hud().PlanViewLayout();
  EXPECT_EQ(plan.cells, glm::ivec2(width, height)) << "the plan view shows it whole";
  EXPECT_LT(plan.cellSize, 8.0f) << "smaller than a symbol";
  ExpectFloorCellsAlike(plan, floorFrom, floorTo);
  // The player's arrow keeps twice a symbol's size, centred on its cell: it lights more
  // pixels than its cell holds.
  int lit = 0;
  const glm::vec2 centre(2.5f, 45.5f);
  for (int y = -8; y < 8; ++y)
    for (int x = -8; x < 8; ++x)
      lit += At(plan, centre + (glm::vec2(x, y) + 0.5f) / plan.cellSize).r > 150 ? 1 : 0;
  EXPECT_GT(lit, static_cast<int>(plan.cellSize * plan.cellSize)) << "cells of " << plan.cellSize << " pixels";
  EXPECT_TRUE(SaveScreenshot("plan_view_large_level"));
}

TEST(PlanLayoutTest, WholePixelsTheWholePlanWhereItFitsAndAScrolledPartWhereNot)
{
  struct Case
  {
    glm::ivec2 plan;
    glm::vec2 box;
    float smallest, largest;
    glm::ivec2 focus;
    float cellSize;
    glm::ivec2 firstCell, cells;
  };
  const Case cases[] = {
      // Capped at the largest, centred.
      {{7, 5}, {1000, 600}, 1, 48, {3, 2}, 48, {0, 0}, {7, 5}},
      // Above a symbol, a whole multiple of it: 600 / 13 = 46 gives 40.
      {{13, 13}, {1000, 600}, 1, 64, {0, 0}, 40, {0, 0}, {13, 13}},
      // Below a symbol, any whole pixel count: 600 / 100 = 6.
      {{100, 100}, {1000, 600}, 1, 64, {0, 0}, 6, {0, 0}, {100, 100}},
      // 256 cells, at least 4 pixels in a 224-pixel box: 56 cells around the focus.
      {{256, 256}, {224, 144}, 4, 8, {128, 128}, 4, {100, 110}, {56, 36}},
      // The window held at the plan's edges.
      {{256, 256}, {224, 144}, 4, 8, {0, 255}, 4, {0, 220}, {56, 36}},
      {{256, 256}, {224, 144}, 4, 8, {255, 0}, 4, {200, 0}, {56, 36}},
      // A box smaller than a pixel per cell still shows one cell a pixel.
      {{256, 256}, {100, 0.5f}, 1, 8, {10, 10}, 1, {0, 10}, {100, 1}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.plan.x << "x" << c.plan.y << " in " << c.box.x << "x" << c.box.y);
    const PlanLayout layout = FitPlan(c.plan, {10, 20}, c.box, c.smallest, c.largest, 8, c.focus);
    EXPECT_EQ(layout.cellSize, c.cellSize);
    EXPECT_EQ(layout.firstCell, c.firstCell);
    EXPECT_EQ(layout.cells, c.cells);
    const glm::vec2 shown = glm::vec2(layout.cells) * layout.cellSize;
    EXPECT_EQ(layout.origin, glm::floor(glm::vec2(10, 20) + (c.box - shown) / 2.0f)) << "centred";
    EXPECT_TRUE(layout.Shows(glm::clamp(c.focus, glm::ivec2(0), c.plan - 1)));
  }
}

TEST(PlanLayoutTest, ATurnedPlanPutsTheUpwardWayUpAndFindsEveryCellUnderItsPixels)
{
  for (const Rules::Direction up : Rules::kClockwise)
    for (const glm::vec2 box : {glm::vec2(400, 300), glm::vec2(24, 16)})
    {
      SCOPED_TRACE(testing::Message() << Rules::NameOf(up) << " up in " << box.x << "x" << box.y);
      // A 9 x 4 plan: whole in the large box, a scrolled part at 4 pixels a cell in the small one.
      const glm::ivec2 plan(9, 4);
      const glm::ivec2 focus(7, 1);
      const PlanLayout layout = FitPlan(plan, {10, 20}, box, 4, 32, 8, focus, up);
      EXPECT_EQ(layout.up, up);
      const glm::ivec2 turned = Rules::IndexOf(up) % 2 == 0 ? plan : glm::ivec2(plan.y, plan.x);
      EXPECT_EQ(layout.cells, glm::min(turned, glm::ivec2(box / layout.cellSize)));
      EXPECT_TRUE(layout.Shows(focus));

      // The cell a step the upward way from the focus lies a cell higher on the screen, the
      // one clockwise from it a cell to the right.
      const Rules::Step ahead = Rules::StepOf(up);
      const Rules::Step right = Rules::StepOf(Rules::TurnRight(up));
      EXPECT_EQ(layout.PositionOf(focus + glm::ivec2(ahead.dx, ahead.dy)),
                layout.PositionOf(focus) - glm::vec2(0.0f, layout.cellSize));
      EXPECT_EQ(layout.PositionOf(focus + glm::ivec2(right.dx, right.dy)),
                layout.PositionOf(focus) + glm::vec2(layout.cellSize, 0.0f));
      EXPECT_EQ(layout.PlanStep({0, -1}), glm::ivec2(ahead.dx, ahead.dy)) << "the up key goes the upward way";
      EXPECT_EQ(layout.PlanStep({1, 0}), glm::ivec2(right.dx, right.dy));
      EXPECT_EQ(layout.ScreenTurnsOf(up), 0);
      EXPECT_EQ(layout.ScreenTurnsOf(Rules::TurnLeft(up)), 3);

      // Every cell shown is found under its own pixels up to its edges, and none past the plan.
      int shown = 0;
      for (int y = -1; y <= plan.y; ++y)
        for (int x = -1; x <= plan.x; ++x)
        {
          const glm::ivec2 cell(x, y);
          if (!layout.Shows(cell))
            continue;
          ++shown;
          const glm::vec2 corner = layout.PositionOf(cell);
          for (const glm::vec2 within : {glm::vec2(0.01f), glm::vec2(0.99f), glm::vec2(0.01f, 0.99f)})
            EXPECT_EQ(layout.CellAt(corner + within * layout.cellSize), cell) << x << "," << y;
        }
      EXPECT_EQ(shown, layout.cells.x * layout.cells.y);
      const glm::vec2 far = layout.origin + glm::vec2(layout.cells) * layout.cellSize;
      EXPECT_FALSE(layout.CellAt(far + 0.5f));
      EXPECT_FALSE(layout.CellAt(layout.origin - 0.5f));
    }
}

TEST_F(PlanViewTest, AShippedMapKeepsItsMinimapInThePanelsWellAndShowsInThePlanView)
{
  StartNewGame({"Ann"});
  Draw();
  const PlanLayout minimap = Hud().MinimapLayout();
  const MapHandler& handler = CurrentMap().GetMapHandler();
  EXPECT_EQ(minimap.cells, glm::ivec2(handler.mWidth, handler.mHeight));
  EXPECT_EQ(minimap.firstCell, glm::ivec2(0, 0));
  EXPECT_EQ(minimap.cellSize, 8.0f);
  EXPECT_EQ(minimap.origin, glm::vec2(1280.0f - 29.5f * 8.0f, 19.0f));
  EXPECT_LE(Hud().MinimapDrawCalls(), 3u) << "the plan, the player and no marks";
  services.KeyDown(SDL_SCANCODE_TAB);
  EXPECT_TRUE(SaveScreenshot("plan_view_shipped_map"));
}
