// Undo and redo as a player uses them: the fixed keys and the pad button sent as SDL events
// to the whole game on shipped maps, played with the solver's moves.
#include "world/GameSession.h"

#include "core/StateManager.h"
#include "resources/ConfigHandle.h"
#include "resources/ResourceManager.h"
#include "states/MapCompletedState.h"
#include "states/PlayState.h"
#include "world/view/HUD.h"
#include "world/map/Map.h"
#include "world/play/MoveHistory.h"

#include "world/rules/Board.h"
#include "world/rules/Direction.h"
#include "world/level/LevelText.h"
#include "world/solver/Solver.h"

#include <algorithm>
#include <cctype>

using namespace Vellmarch;
using namespace Vellmarch::Test;
using Utils::PlayerActionType;

namespace
{
  // What undo must put back: the player, the counters, and every block with its tile and colour.
  struct BlockState
  {
    // Where the block stands on the grid; drawnAt below is where its model is drawn, so an undo
    // that moved the cell but left the drawing behind would not compare equal.
    glm::ivec2 cell;
    glm::vec3 drawnAt;
    int texture;
    bool onTarget;
    bool coloured;
    bool operator==(const BlockState&) const = default;
  };

  // The whole map as undo must put it back, compared field by field with the defaulted ==, down to
  // each cell's blocking flags.
  struct Layout
  {
    glm::ivec2 player;
    int facing;
    std::uint32_t moves;
    std::uint32_t pushes;
    std::vector<BlockState> blocks;
    // One flag per cell, row by row from y = 0 and x = 0, for the walls' grid and the player's
    // grid.
    std::vector<bool> wallGrid;
    std::vector<bool> playerGrid;
    bool operator==(const Layout&) const = default;
  };

  // Takes a snapshot of the map now: the player's cell, heading and counters, the blocks among the
  // walls, and both blocking grids.
  Layout LayoutOf(const Map& map)
  {
    Layout layout;
    const Player& player = *map.GetPlayer();
    // The float position is cast to int, which truncates toward zero, so x = 3.5 gives cell 3; the
    // z axis is the grid's y.
    layout.player = {static_cast<int>(player.GetPosition().x), static_cast<int>(player.GetPosition().z)};
    layout.facing = player.GetCameraDir();
    layout.moves = player.GetMoves();
    layout.pushes = player.GetPushes();
    const MapHandler& handler = map.GetMapHandler();
    // Only walls whose layer-1 tile has parameters, type 1 and texture 1 or 2 are kept as blocks;
    // every other wall is skipped.
    for (const auto& wall : map.GetWalls())
    {
      const glm::ivec2 cell(wall->mGridPosition);
      const Tile* tile = map.GetTile(1, cell.x, cell.y);
      if (tile->mParams.empty() || tile->mTypeID != 1)
        continue;
      const int texture =
        tile->GetParam<unsigned char>(MapHandler::GetTileParams(1), "Texture", TParamType::Texture, "");
      if (texture != 1 && texture != 2)
        continue;
      // The drawn position comes from the wall's first transform, so the list of transforms must
      // not be empty.
      layout.blocks.push_back({cell, wall->GetTransforms().front()->GetPosition(), texture, tile->mOnTarget,
                               wall->mColor.has_value()});
    }
    for (std::int32_t y = 0; y < handler.mHeight; ++y)
      for (std::int32_t x = 0; x < handler.mWidth; ++x)
      {
        layout.wallGrid.push_back(map.GetTileIsBlocking(Map::WallGrid, x, y));
        layout.playerGrid.push_back(map.GetTileIsBlocking(Map::PlayerGrid, x, y));
      }
    return layout;
  }

  // A bare key-down carrying only a scancode and modifiers, so that the Ctrl and Shift chords for
  // undo and redo can be sent as raw events.
  SDL_Event KeyWith(SDL_Scancode scancode, SDL_Keymod mod)
  {
    SDL_Event event{};
    event.type = SDL_EVENT_KEY_DOWN;
    event.key.scancode = scancode;
    event.key.mod = mod;
    event.key.down = true;
    return event;
  }

  class UndoRedoTest : public GameSession
  {
  protected:
    // Loads the test map list, solves the shipped side-by-side level and sets the pad buttons, all
    // before the game starts.
    UndoRedoTest()
    {
      auto* list = services.Context().resourceManager->GetResource<ConfigHandle>(ResourceType::ConfigFile,
                                                                                  "MapListConfigFile");
      list->Load(std::string(VELLMARCH_TEST_DATA_DIR) + "/world/side_by_side_list.json");
      const Rules::Board board(
        LevelText::LoadSingle(std::string(VELLMARCH_SOURCE_DIR) + "/tools/levels/04_side_by_side.txt"));
      const Rules::SolveResult solved = Rules::Solve(board);
      EXPECT_EQ(solved.outcome, Rules::SolveResult::Outcome::Solved);
      solution = solved.solution;
      // The pad buttons the game ships with, which leave the undo and redo buttons free.
      const int shipped[] = {11, 12, 13, 14, 9, 10, 3};
      for (auto& [type, action] : StateManager::mPlayerActions)
        action.button = shipped[static_cast<int>(type)];
      StartNewGame({"Undo"});
    }

    // Presses Backspace, then updates until the map is idle, so a layout read afterwards sees the
    // step fully put back.
    void Undo() { services.KeyDown(SDL_SCANCODE_BACKSPACE); services.Update(); UpdateUntilIdle(); }
    void Redo() { services.Send(KeyWith(SDL_SCANCODE_Y, SDL_KMOD_LCTRL)); services.Update(); UpdateUntilIdle(); }
    const MoveHistory& History() { return Play().GetMoveHistory(); }

    std::string solution;
  };

  TEST_F(UndoRedoTest, EveryStepUndoesAndRedoesBackToTheSameMapAndTheSolutionStillCompletesIt)
  {
    const Layout start = LayoutOf(CurrentMap());
    // Drops the last letter so the map is not completed yet; this needs a non-empty solution,
    // which a solved level gives.
    const std::string allButLast = solution.substr(0, solution.size() - 1);
    PlayLetters(allButLast);
    const Layout before = LayoutOf(CurrentMap());
    // Each played letter is one entry in the history.
    ASSERT_EQ(History().UndoCount(), allButLast.size());
    ASSERT_GE(before.pushes, 1u);
    ASSERT_TRUE(std::any_of(before.blocks.begin(), before.blocks.end(), [](const BlockState& block) { return block.coloured; }))
      << "one block should stand on a goal before the last push";

    // Undo one step at a time; the counters go back with each step and count nothing.
    for (std::size_t step = allButLast.size(); step > 0; --step)
    {
      Undo();
      // The move counter falls by one with each undo: with ten letters played, it reads 9 after
      // the first undo.
      EXPECT_EQ(CurrentMap().GetPlayer()->GetMoves(), step - 1);
    }
    EXPECT_EQ(LayoutOf(CurrentMap()), start);
    // With the history empty, the undo must leave the map exactly as it is.
    Undo(); // nothing left: changes nothing
    EXPECT_EQ(LayoutOf(CurrentMap()), start);
    EXPECT_EQ(History().RedoCount(), allButLast.size());

    // Redo with all three redo keys in turn.
    const SDL_Event redoKeys[] = {KeyWith(SDL_SCANCODE_Y, SDL_KMOD_LCTRL),
                                  KeyWith(SDL_SCANCODE_Z, static_cast<SDL_Keymod>(SDL_KMOD_RCTRL | SDL_KMOD_LSHIFT))};
    // Cycles through the three redo inputs by step % 3: 0 is Ctrl+Y, 1 is Right Ctrl+Left Shift+Z,
    // 2 is the pad's Back button; redoKeys[2] is never read.
    for (std::size_t step = 0; step < allButLast.size(); ++step)
    {
      if (step % 3 == 2)
        services.ButtonDown(SDL_GAMEPAD_BUTTON_BACK);
      else
        services.Send(redoKeys[step % 3]);
      services.Update();
    }
    EXPECT_EQ(LayoutOf(CurrentMap()), before);
    EXPECT_EQ(History().RedoCount(), 0u);

    // Ctrl+Z and the pad's west button undo too.
    services.Send(KeyWith(SDL_SCANCODE_Z, SDL_KMOD_LCTRL));
    services.ButtonDown(SDL_GAMEPAD_BUTTON_WEST);
    services.Update();
    EXPECT_EQ(History().RedoCount(), 2u);
    Redo();
    Redo();
    EXPECT_EQ(LayoutOf(CurrentMap()), before);

    PlayLetters(solution.substr(solution.size() - 1));
    ASSERT_TRUE(CurrentMap().MapCompleted());
    services.Update();
    const MapCompletedStateData& shown = Top<MapCompletedState>().GetData();
    // Pushes are the solution's capital letters, and a solver's solution needs just the par's
    // pushes.
    EXPECT_EQ(shown.par, shown.pushes) << "the solver's moves need the par's pushes";
    EXPECT_TRUE(shown.newBest);
    const auto pushes = std::count_if(solution.begin(), solution.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)); });
    EXPECT_EQ(shown.moves, std::to_string(solution.size()));
    EXPECT_EQ(shown.pushes, std::to_string(pushes));
  }

  TEST_F(UndoRedoTest, AnUndoDuringAStepWaitsForItToEndAndANewStepDropsTheRedoList)
  {
    // afterOne is the map after the first letter alone; the redo brings the second letter back
    // before the third step.
    PlayLetters(solution.substr(0, 2));
    Undo();
    const Layout afterOne = LayoutOf(CurrentMap());
    Redo();

    // The third letter: turned towards it, the step is under way when undo is pressed.
    const Rules::Direction direction = *Rules::DirectionOfLetter(solution[2]);
    const int facing = Rules::CameraOf(direction);
    while (CurrentMap().GetPlayer()->GetCameraDir() != facing)
      Act(PlayerActionType::TurnLeft);
    const Layout turned = LayoutOf(CurrentMap());
    services.KeyDown(static_cast<SDL_Scancode>(StateManager::mPlayerActions.at(PlayerActionType::MoveForward).key));
    // Three updates, so the step has begun but not ended when Backspace is pressed.
    services.Update(3);
    ASSERT_EQ(CurrentMap().GetPlayer()->GetMovementState(), PlayerMovementState::Walking);
    services.KeyDown(SDL_SCANCODE_BACKSPACE);
    services.Update();
    // The undo waits as pending rather than cutting the step short; once the step ends it counts
    // as a third entry, and the next update takes it back.
    EXPECT_EQ(CurrentMap().GetPlayer()->GetMovementState(), PlayerMovementState::Walking) << "the step goes on";
    EXPECT_EQ(History().PendingCount(), 1u);
    UpdateUntilIdle();
    EXPECT_EQ(History().UndoCount(), 3u);
    services.Update();
    // The map returns to how it stood after the turns, so the turns made before the step are not
    // undone with it.
    EXPECT_EQ(LayoutOf(CurrentMap()), turned);
    EXPECT_EQ(History().PendingCount(), 0u);

    // A fresh step after undo: nothing is left to redo.
    Undo();
    EXPECT_EQ(LayoutOf(CurrentMap()), afterOne);
    // Two entries can be redone: the second letter and the third step.
    EXPECT_EQ(History().RedoCount(), 2u);
    PlayLetters(solution.substr(1, 1));
    // A fresh step clears the redo list, so the Redo that follows changes nothing and the undo
    // count stays at 2.
    EXPECT_EQ(History().RedoCount(), 0u);
    Redo();
    EXPECT_EQ(History().UndoCount(), 2u);
  }

  TEST_F(UndoRedoTest, ARestartForgetsTheHistoryAndABoundKeyStaysItsAction)
  {
    // rfind with position 0 answers only whether the text starts with the hint.
    EXPECT_EQ(services.Context().hud->ShortcutsText().rfind("Backspace: undo", 0), 0u);
    PlayLetters(solution.substr(0, 3));
    ASSERT_EQ(History().UndoCount(), 3u);
    Act(PlayerActionType::RestartMap);
    EXPECT_EQ(History().UndoCount(), 0u);
    Undo();
    EXPECT_EQ(CurrentMap().GetPlayer()->GetMoves(), 0u);

    // Backspace bound to "step forward": it steps, and Ctrl+Z still undoes.
    Utils::PlayerAction& forward = StateManager::mPlayerActions.at(PlayerActionType::MoveForward);
    // mPlayerActions is static and outlives this test, so the key is put back at the end.
    const int keptKey = forward.key;
    forward.key = SDL_SCANCODE_BACKSPACE;
    const Layout standing = LayoutOf(CurrentMap());
    // With Backspace bound to the forward step, the binding wins: it steps, and only Ctrl+Z
    // undoes.
    services.KeyDown(SDL_SCANCODE_BACKSPACE);
    services.Update();
    UpdateUntilIdle();
    EXPECT_EQ(CurrentMap().GetPlayer()->GetMoves(), 1u);
    services.Send(KeyWith(SDL_SCANCODE_Z, SDL_KMOD_LCTRL));
    services.Update();
    EXPECT_EQ(LayoutOf(CurrentMap()), standing);
    forward.key = keptKey;
  }
}
