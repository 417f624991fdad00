// The walk through the dungeon behind the main menu.
#include "states/MenuBackdrop.h"

#include "core/StateContext.h"
#include "framework/ActionBindings.h"
#include "framework/Framework.h"
#include "gui/MenuDrawing.h"
#include "render/Camera.h"
#include "render/Program.h"
#include "resources/ConfigHandle.h"
#include "resources/ResourceManager.h"
#include "resources/TextureHandle.h"
#include "world/map/Map.h"
#include "world/map/MapManager.h"
#include "world/play/Player.h"
#include "world/play/PointedWalk.h"
#include "world/rules/Direction.h"
#include "world/view/SurfaceProgram.h"

#include <glad/gl.h>

#include <algorithm>
#include <iostream>
#include <stdexcept>

namespace Vellmarch
{
  // Through the pillared hall: round the outer aisle, in along the middle row between the
  // blocks and their goals, and back to the spawn cell by the west aisle.
  const std::string MenuBackdrop::MapFileName = "07_pillared_hall.json";
  // Forty letters: 32 steps, six right turns and two left turns. The net turn is four quarter
  // turns right, so the walk ends facing as it began. RouteCells of this route yields 33 cells,
  // the start included.
  const std::string MenuBackdrop::Route = "FFFFFFFFRFFFFFFRFFRFFLFFFFLFFRFFRFFFFFFR";

  // RouteActions runs here, so a bad letter throws out of the constructor and never reaches Load's
  // handler.
  MenuBackdrop::MenuBackdrop(StateContext* context, std::uint64_t ticksPerSecond)
    : mContext(context), mTicksPerSecond(ticksPerSecond), mRoute(RouteActions(Route))
  {
    // Every action type gets its built-in binding. The map's update therefore reads a complete map
    // that the player's own key settings never touch.
    for (int number = 0; number < Utils::NumberOfPlayerActions; ++number)
    {
      const auto type = static_cast<Utils::PlayerActionType>(number);
      mActions[type] = Utils::BuiltInActionBinding(type);
    }
    mWindowQuad.CreateQuadMesh(false);
    mVeilTexture = mContext->resourceManager->GetResource<TextureHandle>(ResourceType::Texture, "NoBackground");
  }

  MenuBackdrop::~MenuBackdrop() = default;

  std::vector<Rules::PlanAction> MenuBackdrop::RouteActions(const std::string& route)
  {
    std::vector<Rules::PlanAction> actions;
    for (const char letter : route)
    {
      switch (letter)
      {
      case 'F':
        actions.push_back(Rules::PlanAction::Forward);
        break;
      case 'L':
        actions.push_back(Rules::PlanAction::TurnLeft);
        break;
      case 'R':
        actions.push_back(Rules::PlanAction::TurnRight);
        break;
      default:
        throw std::invalid_argument(std::string("A backdrop route knows no move '") + letter + "'");
      }
    }
    return actions;
  }

  std::vector<glm::ivec2> MenuBackdrop::RouteCells(glm::ivec2 start, int cameraDirection,
                                                   const std::vector<Rules::PlanAction>& actions)
  {
    // Turns change only the facing, and each Forward adds one cell. The result holds one more cell
    // than there are Forward actions. Walls are not consulted.
    std::vector<glm::ivec2> cells{start};
    Rules::Direction facing = Rules::DirectionOfCamera(cameraDirection);
    for (const Rules::PlanAction action : actions)
    {
      if (action == Rules::PlanAction::TurnLeft)
        facing = Rules::TurnLeft(facing);
      else if (action == Rules::PlanAction::TurnRight)
        facing = Rules::TurnRight(facing);
      else
      {
        const Rules::Step step = Rules::StepOf(facing);
        cells.push_back(cells.back() + glm::ivec2(step.dx, step.dy));
      }
    }
    return cells;
  }

  void MenuBackdrop::Load()
  {
    try
    {
      ResourceManager* resources = mContext->resourceManager;
      MapManager maps;
      // A local MapManager is enough here: only the chosen entry's id and paths are taken from it.
      maps.Init(resources->GetResource<ConfigHandle>(ResourceType::ConfigFile, "MapListConfigFile"));
      const auto& entries = maps.GetMapEntries();
      const auto entry = std::find_if(entries.begin(), entries.end(),
                                      [](const auto& candidate) { return candidate->fileName == MapFileName; });
      if (entry == entries.end())
        throw std::runtime_error("the map list has no " + MapFileName);
      // Scaling the ticks per second by SlowDown makes each step last SlowDown times as many
      // counter ticks: with 2, a move of N ticks in play takes 2N here.
      auto map = std::make_unique<Map>(mContext, mTicksPerSecond * SlowDown);
      const std::string path = (*entry)->filePath + (*entry)->fileName;
      if (!map->LoadFromFile((*entry)->id, path, (*entry)->sourceFilePath, resources, mActions, 0))
        throw std::runtime_error(path + " could not be read");
      // Assigned only after the load succeeded, so a failed load never leaves a partly read map in
      // mMap.
      mMap = std::move(map);
    }
    catch (const std::exception& error)
    {
      GiveUp(error);
    }
  }

  void MenuBackdrop::GiveUp(const std::exception& error)
  {
    // The menu works as well over black; the player only misses the view.
    std::cerr << "The dungeon behind the main menu could not be shown (" << error.what() << ").\n";
    // mFailed stops Update from calling Load again on later frames.
    mFailed = true;
    mMap.reset();
  }

  Utils::PlayerActionType MenuBackdrop::NextActionType()
  {
    const Rules::PlanAction action = mRoute[mNext];
    // The index wraps to the start after the last letter, so the loop repeats: with 40 letters,
    // index 39 is followed by 0.
    mNext = (mNext + 1) % mRoute.size();
    return PlayerActionOf(action);
  }

  void MenuBackdrop::PressNext()
  {
    // at() throws for a type without a binding. The constructor bound every type.
    mActions.at(NextActionType()).active = true;
  }

  void MenuBackdrop::Update(const unsigned long long& elapsed)
  {
    if (!mMap)
    {
      // Load waits for a Render call that found no map, so the first menu frame is shown before
      // the map is read.
      if (!mFailed && mFrameDrawnWithoutMap)
        Load();
      return;
    }
    // Counts only from the first update that has a map. The fade-in is driven by this count.
    mTicksSinceReady += elapsed;
    Player& player = *mMap->GetPlayer();
    // Only an idle player gets a press, so one action runs at a time. The next letter is taken
    // only here or below, when a movement has ended.
    if (player.GetMovementState() == PlayerMovementState::Idle)
      PressNext();
    mMap->Update(mActions, elapsed);
    // The next step or turn follows the one that just ended in the same update, so the walk
    // never pauses.
    if (player.HasMovementEnded())
    {
      // This uses the same index that PressNext advances, so no letter of the route is skipped or
      // taken twice.
      player.QueuePress(NextActionType());
      mMap->ContinueMoving(mActions, elapsed);
    }
  }

  float MenuBackdrop::CurrentVeilAlpha() const
  {
    if (!mMap)
      return 255.0f;
    // Example: 0.75 s after ready, faded is 0.5 and the alpha is 255 + (185 - 255) * 0.5 = 220.
    // From 1.5 s on it stays at 185.
    const double seconds = static_cast<double>(mTicksSinceReady) / static_cast<double>(mTicksPerSecond);
    const float faded = static_cast<float>(std::min(seconds / FadeInSeconds, 1.0));
    return 255.0f + (VeilAlpha - 255.0f) * faded;
  }

  void MenuBackdrop::Render(Program& program)
  {
    if (!mMap)
    {
      mFrameDrawnWithoutMap = true;
      return;
    }
    const Framework& framework = *mContext->framework;
    const int width = framework.mWindowWidth;
    const int height = framework.mWindowHeight;
    // mPictureTicks starts empty, so the first frame with a map always draws. Later frames reuse
    // the picture while the walk's time and the window's size are unchanged.
    if (!mPicture.Fits(width, height) || mPictureTicks != mTicksSinceReady)
    {
      try
      {
        mPicture.Begin(width, height);
      }
      catch (const std::exception& error)
      {
        // End is still called, so the target is closed before the backdrop gives up.
        mPicture.End();
        GiveUp(error);
        return;
      }
      glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      Camera& camera = *mMap->GetPlayerCamera();
      // The field of view follows the game settings on each redraw. The aspect ratio comes from
      // the window, not from the smaller picture.
      camera.SetFieldOfView(static_cast<float>(framework.mGameSettings->fov));
      camera.SetViewportAspectRatio(static_cast<float>(width) / static_cast<float>(height));
      const Program& mapProgram = mMap->GetProgram();
      PrepareSurfaceProgram(mapProgram, camera.Matrix());
      glEnable(GL_DEPTH_TEST);
      mMap->Render(mapProgram);
      // The veil darkens the small picture: a fraction of the pixels of the window.
      MenuDrawing::RenderVeil(program, mWindowQuad, *mVeilTexture, CurrentVeilAlpha());
      mPicture.End();
      mPictureTicks = mTicksSinceReady;
    }
    // The picture is stretched over the window on every frame, even when it was not redrawn.
    mPicture.StretchOverWindow();
    glDisable(GL_DEPTH_TEST);
  }
}
