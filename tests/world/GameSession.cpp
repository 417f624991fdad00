/*
 * Drives the game through GameServices the way a player would and keeps track of its screens. The
 * state factory given to services records each requested type in mCreated and builds the screen.
 * It also stores the unwrapped pointer in mBuilt and wraps the screen in a TrackedState that keeps
 * mAlive current, so Find and Top can tell live screens from destroyed ones. The input helpers
 * send keys and text, then call UpdateUntilIdle, which updates until the player and every wall
 * stand still.
 */
#include "GameSession.h"

#include "GameWorld.h"
#include "core/StateManager.h"
#include "resources/ConfigHandle.h"
#include "resources/ResourceManager.h"
#include "states/CustomLevelsState.h"
#include "states/MainMenuState.h"
#include "states/PlayState.h"
#include "states/StateFactory.h"
#include "world/map/Map.h"
#include "world/map/MapManager.h"

#include "world/rules/Board.h"
#include "world/rules/Direction.h"
#include "world/level/LevelText.h"
#include "world/rules/Replay.h"
#include "world/solver/Solver.h"

#include <stb_image_write.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

namespace Vellmarch::Test
{
  namespace
  {
    // Solve indexes this with mapID - 1, so only map IDs 1 and 2 have a file.
    const char* const LevelFiles[] = {"01_first_steps", "02_the_bend"};

    // Wraps a screen to learn when the state manager destroys it.
    class TrackedState : public State
    {
    public:
      TrackedState(std::unique_ptr<State> inner, StateManager* manager, StateContext* context,
                   std::set<State*>& alive)
        : State(manager, context), mInner(std::move(inner)), mAlive(alive)
      {
        // Copied from the inner screen so the wrapper reports the same clearing choice as the
        // screen it wraps.
        mClearBeforeRender = mInner->ClearsBeforeRender();
        // The inner pointer is recorded, matching what the factory puts in mBuilt, so Find and Top
        // can look it up in mAlive and cast it to a concrete screen class.
        mAlive.insert(mInner.get());
      }
      ~TrackedState() override
      {
        // Runs when the state manager destroys the wrapper; from then on Find and Top skip the
        // inner screen.
        mAlive.erase(mInner.get());
      }

      bool HandleEvents(const SDL_Event& event) override { return mInner->HandleEvents(event); }
      bool Update(const unsigned long long& delta) override { return mInner->Update(delta); }
      void Render() override { mInner->Render(); }
      void Enter(std::optional<kelJSON::kelJSONData> data) override { mInner->Enter(std::move(data)); }
      void Leave(bool removed) override { mInner->Leave(removed); }
      bool WantsPointer() const override { return mInner->WantsPointer(); }

    private:
      std::unique_ptr<State> mInner;
      std::set<State*>& mAlive;
    };

    StateManager::StateFactory SessionFactory(std::vector<StateTypes>& created, std::vector<State*>& built,
                                              std::set<State*>& alive)
    {
      return [&created, &built, &alive](StateTypes type, StateManager* manager,
                                        StateContext* context) -> std::unique_ptr<State>
      {
        // Recorded before building, so CountBuilt also counts a type whose build gave null.
        created.push_back(type);
        // Play screens are built here with TicksPerSecond so their timing follows the test counter
        // of one tick per microsecond; every other type comes from CreateGameState.
        std::unique_ptr<State> state = type == StateTypes::Play
                                           ? std::make_unique<PlayState>(manager, context, TicksPerSecond)
                                           : CreateGameState(type, manager, context);
        // A null screen is returned unwrapped and never enters mBuilt or mAlive.
        if (!state)
          return nullptr;
        built.push_back(state.get());
        return std::make_unique<TrackedState>(std::move(state), manager, context, alive);
      };
    }
  }

  GameSession::GameSession() : GameSession(1280, 720) {}

  // The factory captures mCreated, mBuilt and mAlive by reference; they are declared before
  // services, so they exist when services is built and outlive it, letting TrackedState
  // destructors erase from mAlive while services tears the stack down.
  GameSession::GameSession(int width, int height) : services(width, height, SessionFactory(mCreated, mBuilt, mAlive))
  {
    auto* list = services.Context().resourceManager->GetResource<ConfigHandle>(ResourceType::ConfigFile,
                                                                                "MapListConfigFile");
    // Swaps in the test's two-map list, which matches NumberOfMaps.
    list->Load(std::string(VELLMARCH_TEST_DATA_DIR) + "/world/two_map_list.json");
  }

  PlayState& GameSession::Play()
  {
    PlayState* play = Find<PlayState>();
    if (!play)
      throw std::runtime_error("no play state on the stack");
    return *play;
  }

  Map& GameSession::CurrentMap()
  {
    return *Play().GetMap();
  }

  int GameSession::CountBuilt(StateTypes type) const
  {
    return static_cast<int>(std::count(mCreated.begin(), mCreated.end(), type));
  }

  MapSolution GameSession::Solve(std::uint32_t mapID)
  {
    const std::string file =
        std::string(VELLMARCH_SOURCE_DIR) + "/tools/levels/" + LevelFiles[mapID - 1] + ".txt";
    const Rules::Board board(LevelText::LoadSingle(file));
    const Rules::SolveResult solved = Rules::Solve(board);
    if (solved.outcome != Rules::SolveResult::Outcome::Solved)
      throw std::runtime_error("the solver found no solution for " + file);
    // Moves and pushes are narrowed to 32 bits to fit MapSolution.
    return {solved.solution, static_cast<std::uint32_t>(solved.moves), static_cast<std::uint32_t>(solved.pushes)};
  }

  void GameSession::StartNewGame(const std::vector<const char*>& typed)
  {
    services.Start(StateTypes::MainMenu);
    services.KeyDown(SDL_SCANCODE_RETURN);
    for (const char* text : typed)
      services.TextInput(text);
    services.KeyDown(SDL_SCANCODE_RETURN);
  }

  void GameSession::PlayCustomLevel(const std::string& text)
  {
    const std::filesystem::path folder = services.Folder() / "levels";
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // menu opens.
    std::ofstream(folder / "level.txt") << text;
    services.Start(StateTypes::MainMenu);
    constexpr int CustomLevelsItem = 2;
    MainMenuState& menu = Top<MainMenuState>();
    // Presses Down until the current item is the custom levels entry at index 2, at most ten
    // times; if it never gets there, the Top or IsCustomLevel check below throws.
    for (int press = 0; menu.GetNavigator().GetCurrentMenuItem() != CustomLevelsItem && press < 10; ++press)
      services.KeyDown(SDL_SCANCODE_DOWN);
    services.KeyDown(SDL_SCANCODE_RETURN);
    CustomLevelsState& picker = Top<CustomLevelsState>();
    // In the picker, item 1 is the first level of the file.
    for (int press = 0; picker.GetNavigator().GetCurrentMenuItem() != 1 && press < 5; ++press)
      services.KeyDown(SDL_SCANCODE_DOWN);
    services.KeyDown(SDL_SCANCODE_RETURN);
    if (!Play().IsCustomLevel())
      throw std::runtime_error("the custom level did not start");
  }

  void GameSession::Act(Utils::PlayerActionType action)
  {
    // at throws when the action has no entry in StateManager's table.
    services.KeyDown(static_cast<SDL_Scancode>(StateManager::mPlayerActions.at(action).key));
    // One update lets the key press take effect before the idle check, which could otherwise find
    // the player still idle and return at once.
    services.Update();
    UpdateUntilIdle();
  }

  void GameSession::UpdateUntilIdle()
  {
    const auto busy = [this]
    {
      const Map& map = CurrentMap();
      const auto& walls = map.GetWalls();
      return map.GetPlayer()->GetMovementState() != PlayerMovementState::Idle ||
             std::any_of(walls.begin(), walls.end(),
                         [](const auto& wall) { return wall->mMoveState != Shape::MoveState::Idle; });
    };
    for (int updates = 0; busy(); ++updates)
    {
      // At twenty updates a step, 200 updates allow about ten steps before the test gives up.
      if (updates == 200)
        throw std::runtime_error("the map does not come to rest");
      services.Update();
    }
  }

  void GameSession::PlayLetters(const std::string& letters)
  {
    for (const char letter : letters)
    {
      const std::optional<Rules::Direction> direction = Rules::DirectionOfLetter(letter);
      if (!direction)
        continue;
      const int facing = Rules::CameraOf(*direction);
      // Example: facing 0 and camera 1 give (0 - 1 + 4) % 4 = 3; facing 2 and camera 0 give 2.
      const int turns = (facing - CurrentMap().GetPlayer()->GetCameraDir() + 4) % 4;
      // Three left turns are replaced by one right turn; otherwise that many left turns are made,
      // and none when already facing the right way.
      for (int turn = 0; turn < (turns == 3 ? 1 : turns); ++turn)
        Act(turns == 3 ? Utils::PlayerActionType::TurnRight : Utils::PlayerActionType::TurnLeft);
      Act(Utils::PlayerActionType::MoveForward);
    }
  }

  bool GameSession::SaveScreenshot(const std::string& name)
  {
    services.Render();
    std::vector<std::uint8_t> frame = services.ReadFrame();
    std::map<std::uint32_t, int> colours;
    // Four bytes per pixel; the bound pixel + 3 < size skips any trailing partial pixel.
    for (std::size_t pixel = 0; pixel + 3 < frame.size(); pixel += 4)
    {
      // The window shows no alpha; the picture should not either.
      frame[pixel + 3] = 255;
      // Packs RGB into one key so alpha plays no part in counting colours.
      ++colours[static_cast<std::uint32_t>(frame[pixel]) << 16 | static_cast<std::uint32_t>(frame[pixel + 1]) << 8 |
                frame[pixel + 2]];
    }
    // Example: a 1280 by 720 frame has 921600 pixels; if the most common colour covers 920000 of
    // them, 1600 remain and the answer is false.
    int background = 0;
    // background ends as the pixel count of the most common colour, whichever colour that is.
    for (const auto& [colour, count] : colours)
      background = std::max(background, count);
    const std::filesystem::path folder(VELLMARCH_TEST_ARTIFACTS_DIR);
    std::filesystem::create_directories(folder);
    const int width = services.GetFramework().mWindowWidth;
    const int height = services.GetFramework().mWindowHeight;
    // Rows are width * 4 bytes apart, matching four bytes per pixel.
    stbi_write_png((folder / (name + ".png")).string().c_str(), width, height, 4, frame.data(), width * 4);
    // Something besides the background covers at least a few lines of text.
    return static_cast<int>(frame.size() / 4) - background > 2000;
  }
}
