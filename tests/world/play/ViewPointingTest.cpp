// Pointing in the first-person view: the ray through the pointer stepped through the grid
// (walls, blocks, the floor and the ceiling, a ray past a corner), and in the real game the
// cell under the pointer outlined where it is drawn, clicks that walk there or push a block,
// and the pointer that shows with the mouse and hides at a key or a button.
#include "PointingSession.h"

#include "framework/Framework.h"
#include "render/Camera.h"
#include "states/PlanPointer.h"
#include "world/view/ViewPicker.h"

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  // Headings of the camera, in degrees.
  constexpr float North = 0.0f;
  constexpr float East = 90.0f;
  constexpr float West = 270.0f;

  // A room with a block in it; rows are z, columns x.
  const std::vector<std::string> BlockRoom{"#########", //
                                           "#       #", //
                                           "#   $   #", //
                                           "#       #", //
                                           "#       #", //
                                           "#########"};

  // A pillar to aim past.
  const std::vector<std::string> PillarRoom{"#########", //
                                            "#       #", //
                                            "#  #    #", //
                                            "#       #", //
                                            "#########"};

  ViewPicker PickerOf(const std::vector<std::string>& rows)
  {
    const glm::ivec2 size(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    return ViewPicker(size, [rows, size](glm::ivec2 cell) {
      if (cell.x < 0 || cell.y < 0 || cell.x >= size.x || cell.y >= size.y)
        return Rules::CellContent::Wall;
      switch (rows[static_cast<std::size_t>(cell.y)][static_cast<std::size_t>(cell.x)])
      {
      case '#':
        return Rules::CellContent::Wall;
      case '$':
        return Rules::CellContent::Block;
      default:
        return Rules::CellContent::Free;
      }
    });
  }

  // The player's camera as the game sets it up, on a cell with a heading.
  Camera EyeOn(glm::ivec2 cell, float heading)
  {
    Camera camera(16.0f / 9.0f);
    camera.SetFieldOfView(60.0f);
    camera.SetPosition({static_cast<float>(cell.x) + 0.5f, 0.5f, static_cast<float>(cell.y) + 0.5f});
    camera.SetHorizontalAngle(heading);
    return camera;
  }

  glm::vec2 DeviceCoordinatesOf(const Camera& camera, glm::vec3 point)
  {
    const glm::vec4 clip = camera.Matrix() * glm::vec4(point, 1.0f);
    return glm::vec2(clip) / clip.w;
  }

  struct AimCase
  {
    const char* what;
    glm::ivec2 eye;
    float heading;
    // The point of the world under the pointer, or else the pointer's device coordinates.
    std::optional<glm::vec3> aim;
    glm::vec2 pointer;
    std::optional<glm::ivec2> picked;
  };

  TEST(ViewPickerTest, ThePointerPicksTheFloorCellOrTheBlockItShowsAndNeverAWall)
  {
    const ViewPicker picker = PickerOf(BlockRoom);
    const AimCase cases[] = {
        {"a wall straight ahead, on its face", {1, 1}, West, glm::vec3(1.0f, 0.5f, 1.5f), {}, std::nullopt},
        {"the horizon straight ahead: the far wall", {1, 4}, North, std::nullopt, {0.0f, 0.0f}, std::nullopt},
        {"a block two cells ahead, on its face", {4, 4}, North, glm::vec3(4.5f, 0.5f, 3.0f), {}, glm::ivec2(4, 2)},
        {"a block's face above the horizon", {4, 4}, North, glm::vec3(4.5f, 0.9f, 3.0f), {}, glm::ivec2(4, 2)},
        {"the floor just before a block", {4, 4}, North, glm::vec3(4.5f, 0.0f, 3.05f), {}, glm::ivec2(4, 3)},
        {"the floor one cell ahead", {1, 4}, North, glm::vec3(1.5f, 0.0f, 3.5f), {}, glm::ivec2(1, 3)},
        {"the floor three cells ahead", {1, 4}, North, glm::vec3(1.5f, 0.0f, 1.5f), {}, glm::ivec2(1, 1)},
        {"the floor ahead and aside", {1, 4}, East, glm::vec3(3.5f, 0.0f, 2.5f), {}, glm::ivec2(3, 2)},
        {"the floor at a cell's far corner", {1, 4}, North, glm::vec3(1.98f, 0.0f, 2.02f), {}, glm::ivec2(1, 2)},
        {"above the horizon: the ceiling", {1, 4}, North, std::nullopt, {0.0f, 0.5f}, std::nullopt},
        {"the window's top edge", {4, 4}, North, std::nullopt, {0.0f, 1.0f}, std::nullopt},
        {"the window's bottom left corner", {4, 4}, North, std::nullopt, {-1.0f, -1.0f}, glm::ivec2(3, 3)},
    };
    for (const AimCase& aim : cases)
    {
      SCOPED_TRACE(aim.what);
      const Camera camera = EyeOn(aim.eye, aim.heading);
      const glm::vec2 pointer = aim.aim ? DeviceCoordinatesOf(camera, *aim.aim) : aim.pointer;
      ASSERT_LE(glm::abs(pointer.x), 1.0f) << "the point is in view";
      ASSERT_LE(glm::abs(pointer.y), 1.0f) << "the point is in view";
      EXPECT_EQ(picker.CellAt(camera.Matrix(), pointer), aim.picked);
    }
  }

  struct RayCase
  {
    const char* what;
    glm::vec3 origin;
    glm::vec3 direction;
    std::optional<glm::ivec2> picked;
  };

  TEST(ViewPickerTest, ARayPassesACornerItMissesAndStopsAtOneItTouches)
  {
    const ViewPicker picker = PickerOf(PillarRoom);
    // From (1.5, 1.5) the rays pass the pillar's north-east corner (4, 2) a hair to the north
    // or to the south, and come down at x = 6.5.
    const glm::vec3 eye(1.5f, 0.5f, 1.5f);
    const RayCase cases[] = {
        {"grazing past the corner", eye, {5.0f, -0.5f, 0.99f}, glm::ivec2(6, 2)},
        {"clipping the corner", eye, {5.0f, -0.5f, 1.01f}, std::nullopt},
        {"through the corner itself", eye, {5.0f, -0.5f, 1.0f}, glm::ivec2(6, 2)},
        {"straight down on its own cell", eye, {0.0f, -1.0f, 0.0f}, glm::ivec2(1, 1)},
        {"straight up", eye, {0.0f, 1.0f, 0.0f}, std::nullopt},
        {"level along the room to its wall", eye, {1.0f, 0.0f, 0.0f}, std::nullopt},
        {"from a cell's edge", {2.0f, 0.5f, 1.5f}, {1.0f, -0.2f, 0.0f}, glm::ivec2(4, 1)},
        {"from below the floor", {1.5f, -0.1f, 1.5f}, {1.0f, 0.5f, 0.0f}, std::nullopt},
        {"from above the ceiling", {1.5f, 1.1f, 1.5f}, {1.0f, -0.5f, 0.0f}, std::nullopt},
        {"from inside a wall", {0.5f, 0.5f, 0.5f}, {1.0f, -0.1f, 1.0f}, std::nullopt},
        {"from outside the map", {-0.5f, 0.5f, 1.5f}, {1.0f, -0.1f, 0.0f}, std::nullopt},
        {"from nowhere", glm::vec3(std::nanf("")), {1.0f, -0.1f, 0.0f}, std::nullopt},
        {"in no direction", eye, glm::vec3(std::nanf("")), std::nullopt},
    };
    for (const RayCase& ray : cases)
    {
      SCOPED_TRACE(ray.what);
      EXPECT_EQ(picker.CellAlong(ray.origin, ray.direction), ray.picked);
    }
  }

  TEST(ViewPickerTest, WindowCornersAreTheDeviceCorners)
  {
    const glm::vec2 window(800.0f, 600.0f);
    EXPECT_EQ(ViewPicker::DeviceCoordinates({0.0f, 0.0f}, window), glm::vec2(-1.0f, 1.0f));
    EXPECT_EQ(ViewPicker::DeviceCoordinates(window, window), glm::vec2(1.0f, -1.0f));
    EXPECT_EQ(ViewPicker::DeviceCoordinates(window / 2.0f, window), glm::vec2(0.0f));
  }

  // A hall the player looks along to the north, from (2, 6), with a block to push aside.
  const char* const Hall = "#######\n"
                           "#     #\n"
                           "#     #\n"
                           "#  $  #\n"
                           "#     #\n"
                           "#     #\n"
                           "# @  .#\n"
                           "#######\n";

  class ViewPointingSession : public PointingSession
  {
  protected:
    ViewPointingSession() = default;
    ViewPointingSession(int width, int height) : PointingSession(width, height) {}

    glm::vec2 Window() const
    {
      const Framework& framework = services.GetFramework();
      return {static_cast<float>(framework.mWindowWidth), static_cast<float>(framework.mWindowHeight)};
    }
    // The window position where a point of the world is drawn now.
    glm::vec2 ScreenOf(glm::vec3 point)
    {
      const glm::vec4 clip = CurrentMap().GetPlayerCamera()->Matrix() * glm::vec4(point, 1.0f);
      const glm::vec2 device = glm::vec2(clip) / clip.w;
      return glm::vec2(device.x + 1.0f, 1.0f - device.y) * 0.5f * Window();
    }
    glm::vec2 FloorCentreOf(glm::ivec2 cell)
    {
      return ScreenOf({static_cast<float>(cell.x) + 0.5f, 0.0f, static_cast<float>(cell.y) + 0.5f});
    }
    // The middle of the outline's side along an edge of the cell, on the cell's own floor.
    glm::vec2 OutlineSideOf(glm::ivec2 cell, Rules::Direction edge)
    {
      const Rules::Step step = Rules::StepOf(edge);
      const glm::vec2 middle = glm::vec2(cell) + 0.5f + 0.495f * glm::vec2(step.dx, step.dy);
      return ScreenOf({middle.x, 0.01f, middle.y});
    }
    // Draws a frame and answers whether the outline's white shows at the window position
    // or a pixel beside it.
    bool OutlineShowsAt(glm::vec2 pixel)
    {
      services.Render();
      const std::vector<std::uint8_t> frame = services.ReadFrame();
      const glm::ivec2 window(Window());
      const glm::ivec2 centre(glm::floor(pixel));
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
        {
          const glm::ivec2 at = glm::clamp(centre + glm::ivec2(dx, dy), glm::ivec2(0), window - 1);
          const std::size_t index = (static_cast<std::size_t>(at.y) * static_cast<std::size_t>(window.x) +
                                     static_cast<std::size_t>(at.x)) * 4;
          if (frame[index] >= 250 && frame[index + 1] >= 250 && frame[index + 2] >= 250)
            return true;
        }
      return false;
    }
    void Point(glm::vec2 pixel)
    {
      services.MouseMove(pixel.x, pixel.y);
      services.Update();
    }
    void RightClick(glm::vec2 pixel)
    {
      SDL_Event right{};
      right.type = SDL_EVENT_MOUSE_BUTTON_DOWN;
      right.button.button = SDL_BUTTON_RIGHT;
      right.button.x = pixel.x;
      right.button.y = pixel.y;
      services.Send(right);
    }
    void StartInTheHall()
    {
      PlayCustomLevel(Hall);
      ASSERT_EQ(PlayerCell(), glm::ivec2(2, 6));
      ASSERT_EQ(Rules::DirectionOfCamera(CurrentMap().GetPlayer()->GetCameraDir()), Rules::Direction::North);
    }
  };

  class ViewPointingTest : public ViewPointingSession
  {
  };

  class ViewClickTest : public ViewPointingSession, public ::testing::WithParamInterface<glm::ivec2>
  {
  protected:
    ViewClickTest() : ViewPointingSession(GetParam().x, GetParam().y) {}
  };

  TEST_P(ViewClickTest, AClickInTheViewWalksToTheCellOutlinedUnderThePointer)
  {
    StartInTheHall();
    // Three cells ahead, then from there one across and two ahead; the outline is looked
    // for on the side of the cell away from the block.
    const std::array<std::pair<glm::ivec2, Rules::Direction>, 2> steps{
        {{{2, 3}, Rules::Direction::West}, {{1, 1}, Rules::Direction::East}}};
    EXPECT_FALSE(OutlineShowsAt(OutlineSideOf(steps[0].first, steps[0].second)))
        << "nothing is outlined before the mouse moves";
    for (const auto& [cell, side] : steps)
    {
      SCOPED_TRACE(testing::Message() << "cell " << cell.x << "," << cell.y);
      const glm::vec2 pixel = FloorCentreOf(cell);
      Point(pixel);
      EXPECT_TRUE(SDL_CursorVisible()) << "the pointer shows once the mouse moves";
      EXPECT_EQ(Hud().GetPointing().pointed, cell);
      EXPECT_FALSE(Hud().GetPointing().way.empty()) << "the way there is marked, as for the plan";
      EXPECT_TRUE(OutlineShowsAt(OutlineSideOf(cell, side))) << "the cell is outlined where it is drawn";
      services.Click(pixel.x, pixel.y);
      EXPECT_TRUE(Play().IsWalkingPointedWay());
      WalkToTheEnd();
      EXPECT_EQ(PlayerCell(), cell);
    }
  }

  INSTANTIATE_TEST_SUITE_P(WindowSizes, ViewClickTest, ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(800, 600)),
                           [](const auto& size) { return std::to_string(size.param.x) + "x" + std::to_string(size.param.y); });

  TEST_F(ViewPointingTest, AClickOnABlockChoosesItAndAClickOnATargetPushesItThere)
  {
    StartInTheHall();
    const glm::ivec2 block(3, 3);
    const glm::ivec2 target(4, 3);
    const glm::vec2 onBlock = ScreenOf({3.5f, 0.5f, 4.0f});

    // Dropped by a right click, by Escape and by a click on a wall, as in the plan view.
    services.Click(onBlock.x, onBlock.y);
    ASSERT_TRUE(Play().GetPlanPointer().HasChoice());
    RightClick(onBlock);
    EXPECT_FALSE(Play().GetPlanPointer().HasChoice());
    services.Click(onBlock.x, onBlock.y);
    services.KeyDown(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(Play().GetPlanPointer().HasChoice());
    EXPECT_FALSE(Play().IsPlanShown());
    services.Click(onBlock.x, onBlock.y);
    const glm::vec2 onWall = ScreenOf({1.0f, 0.5f, 4.5f});
    services.Click(onWall.x, onWall.y);
    EXPECT_FALSE(Play().GetPlanPointer().HasChoice());

    services.Click(onBlock.x, onBlock.y);
    for (int update = 0; update < 200 && Play().GetPlanPointer().IsSearching(); ++update)
      services.Update();
    services.Update();
    EXPECT_EQ(Hud().GetPointing().chosenBlock, block);
    EXPECT_TRUE(Hud().GetPointing().IsTarget(target));

    const glm::vec2 onTarget = FloorCentreOf(target);
    Point(onTarget);
    EXPECT_EQ(Hud().GetPointing().pointed, target) << "the floor beside the block, not the block";
    services.Click(onTarget.x, onTarget.y);
    WalkToTheEnd();
    const auto board = SolverBoardOf(CurrentMap());
    EXPECT_EQ(board->GetBlocks(), std::vector<int>{SolverCell(*board, target)});
    EXPECT_EQ(CurrentMap().GetPlayer()->GetPushes(), 1u);
    EXPECT_FALSE(Play().GetPlanPointer().HasChoice());
  }

  TEST_F(ViewPointingTest, ThePointerShowsWithTheMouseAndHidesWithTheOutlineAtAKeyOrAButton)
  {
    StartInTheHall();
    EXPECT_FALSE(SDL_CursorVisible()) << "play starts for the keys";
    const glm::ivec2 cell(2, 3);
    const glm::vec2 pixel = FloorCentreOf(cell);
    Point(pixel);
    EXPECT_TRUE(SDL_CursorVisible());
    EXPECT_EQ(Hud().GetPointing().pointed, cell);

    // The pointer rests while the player walks: the pointed cell is the one under it now.
    services.Click(pixel.x, pixel.y);
    WalkToTheEnd();
    EXPECT_EQ(PlayerCell(), cell);
    EXPECT_NE(Hud().GetPointing().pointed, cell) << "the pointed cell follows the view";
    Point(FloorCentreOf({2, 2}));
    EXPECT_EQ(Hud().GetPointing().pointed, glm::ivec2(2, 2));

    // A turn to the west by a key, then back by a button; each time a cell in view is pointed
    // at first.
    struct Press
    {
      std::function<void()> press;
      glm::ivec2 cell;
      Rules::Direction side;
    };
    const auto& actions = StateManager::mPlayerActions;
    const auto turnLeftKey = static_cast<SDL_Scancode>(actions.at(Utils::PlayerActionType::TurnLeft).key);
    const auto turnRightButton = static_cast<SDL_GamepadButton>(actions.at(Utils::PlayerActionType::TurnRight).button);
    const Press presses[] = {{[&] { services.KeyDown(turnLeftKey); }, {2, 1}, Rules::Direction::West},
                             {[&] { services.ButtonDown(turnRightButton); }, {1, 3}, Rules::Direction::North}};
    for (const Press& press : presses)
    {
      const glm::vec2 side = OutlineSideOf(press.cell, press.side);
      Point(FloorCentreOf(press.cell));
      EXPECT_TRUE(SDL_CursorVisible());
      ASSERT_EQ(Hud().GetPointing().pointed, press.cell);
      EXPECT_TRUE(OutlineShowsAt(side));
      press.press();
      EXPECT_FALSE(SDL_CursorVisible()) << "a key or a button hides the pointer";
      EXPECT_FALSE(Play().GetPlanPointer().GetPointed()) << "and the pointed cell goes with it";
      EXPECT_FALSE(OutlineShowsAt(side)) << "and the outline";
      services.Update();
      UpdateUntilIdle();
      EXPECT_FALSE(Hud().GetPointing().pointed) << "nothing is pointed at until the mouse moves";
    }
    EXPECT_EQ(Rules::DirectionOfCamera(CurrentMap().GetPlayer()->GetCameraDir()), Rules::Direction::North)
        << "the key and the button turned the player as ever";
  }

  TEST_F(ViewPointingTest, ThePanelsHideTheViewFromThePointer)
  {
    StartInTheHall();
    // The left panel's bottom left corner lies over the floor of the view.
    const glm::vec2 corner(4.0f, Window().y - 4.0f);
    ASSERT_TRUE(Hud().IsOverPanel(corner));
    ASSERT_TRUE(ViewPicker::OfMap(CurrentMap())
                    .CellAt(CurrentMap().GetPlayerCamera()->Matrix(), ViewPicker::DeviceCoordinates(corner, Window())))
        << "the view shows a floor cell under the panel";
    Point(corner);
    EXPECT_FALSE(Hud().GetPointing().pointed);
    services.Click(corner.x, corner.y);
    EXPECT_FALSE(Play().IsWalkingPointedWay());
  }
}
