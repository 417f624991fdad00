// The hint as a player uses it: H (or the pad's left stick) asks the solver on a worker
// thread; the game keeps running, and the marked push leads to the solution.
#include "world/GameSession.h"
#include "world/GameWorld.h"

#include "core/StateManager.h"
#include "resources/ConfigHandle.h"
#include "resources/ResourceManager.h"
#include "states/MapCompletedState.h"
#include "states/PlayState.h"
#include "world/view/HUD.h"
#include "world/play/DeadBlockCheck.h"
#include "world/play/DeadBlockTables.h"
#include "world/play/HintSearch.h"
#include "world/play/MapBlocks.h"
#include "world/play/SolverBoard.h"
#include "world/map/Map.h"
#include "world/map/MapManager.h"
#include "world/records/ParTable.h"

#include <deque>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  // The shortest walk over free cells from the player to the cell, as solver step letters.
  std::string WalkTo(const Map& map, glm::ivec2 goal)
  {
    const Player& player = *map.GetPlayer();
    const glm::ivec2 start(static_cast<int>(player.GetPosition().x), static_cast<int>(player.GetPosition().z));
    const MapHandler& handler = map.GetMapHandler();
    std::vector<int> cameFrom(static_cast<std::size_t>(handler.mWidth * handler.mHeight), -1);
    const auto index = [&](glm::ivec2 cell) { return static_cast<std::size_t>(cell.x + cell.y * handler.mWidth); };
    const std::pair<glm::ivec2, char> steps[] = {{{0, -1}, 'u'}, {{0, 1}, 'd'}, {{-1, 0}, 'l'}, {{1, 0}, 'r'}};
    std::deque<glm::ivec2> open = {start};
    cameFrom[index(start)] = static_cast<int>(index(start));
    while (!open.empty() && cameFrom[index(goal)] < 0)
    {
      const glm::ivec2 cell = open.front();
      open.pop_front();
      for (const auto& [offset, letter] : steps)
      {
        const glm::ivec2 next = cell + offset;
        if (!map.GetTileIsBlocking(Map::WallGrid, next.x, next.y) && cameFrom[index(next)] < 0)
        {
          cameFrom[index(next)] = static_cast<int>(index(cell));
          open.push_back(next);
        }
      }
    }
    std::string walk;
    for (glm::ivec2 cell = goal; cell != start;)
    {
      const int from = cameFrom[index(cell)];
      if (from < 0)
        throw std::runtime_error("the hinted push cannot be reached");
      const glm::ivec2 previous(from % handler.mWidth, from / handler.mWidth);
      for (const auto& [offset, letter] : steps)
        if (previous + offset == cell)
          walk.insert(walk.begin(), letter);
      cell = previous;
    }
    return walk;
  }

  char PushLetter(glm::ivec2 step)
  {
    return step.y < 0 ? 'U' : step.y > 0 ? 'D' : step.x < 0 ? 'L' : 'R';
  }

  class HintGameTest : public GameSession
  {
  protected:
    HintGameTest()
    {
      auto* list = services.Context().resourceManager->GetResource<ConfigHandle>(ResourceType::ConfigFile,
                                                                                  "MapListConfigFile");
      list->Load(std::string(VELLMARCH_TEST_DATA_DIR) + "/world/side_by_side_list.json");
      pars.Load(std::string(VELLMARCH_SOURCE_DIR) + "/data/base/par.json");
      // The pad buttons the game ships with, which leave the hint button free.
      const int shipped[] = {11, 12, 13, 14, 9, 10, 3};
      for (auto& [type, action] : StateManager::mPlayerActions)
        action.button = shipped[static_cast<int>(type)];
      StartNewGame({"Hint"});
    }

    // Asks for a hint with the key, lets the search end and the play state show it.
    std::string AskHint(bool withPad)
    {
      if (withPad)
        services.ButtonDown(SDL_GAMEPAD_BUTTON_LEFT_STICK);
      else
        services.KeyDown(SDL_SCANCODE_H);
      services.Update();
      // A small map may be solved within this update already.
      if (HintSearch* search = Play().GetHintSearch())
        search->Wait();
      services.Update();
      EXPECT_FALSE(Play().IsHintSearching());
      return services.Context().hud->GetMessage();
    }

    ParTable pars;
  };

  TEST_F(HintGameTest, FollowingTheHintsSolvesEachMapInItsParPushes)
  {
    // Map 2 starts with a block on a goal that counts only once pushed.
    for (const char* map : {"04_side_by_side.json", "06_the_old_stone.json"})
    {
      SCOPED_TRACE(map);
      const std::optional<std::uint32_t> par = pars.Find(map);
      ASSERT_TRUE(par);
      for (std::uint32_t push = 0; push < *par; ++push)
      {
        ASSERT_FALSE(CurrentMap().MapCompleted());
        const std::string message = AskHint(push % 2 == 1);
        const std::vector<glm::ivec2> marked = services.Context().hud->GetMarkedCells();
        if (push == 0 && std::string(map) == "06_the_old_stone.json")
        {
          EXPECT_TRUE(SaveScreenshot("hint_shown"));
        }
        ASSERT_EQ(marked.size(), 2u) << message;
        EXPECT_EQ(message.rfind("Hint: push the marked block ", 0), 0u) << message;
        const glm::ivec2 step = marked[1] - marked[0];
        PlayLetters(WalkTo(CurrentMap(), marked[0] - step) + PushLetter(step));
        EXPECT_EQ(services.Context().hud->GetMessage(), "") << "the hint goes once the player moves";
        EXPECT_TRUE(services.Context().hud->GetMarkedCells().empty());
      }
      ASSERT_TRUE(CurrentMap().MapCompleted());
      services.Update();
      EXPECT_EQ(Top<MapCompletedState>().GetData().pushes, std::to_string(*par));
      services.KeyDown(SDL_SCANCODE_RETURN);
      services.Update();
    }
  }

  TEST_F(HintGameTest, OutOfTimeOrWithoutAWayTheHintSaysSoAndTheGameGoesOn)
  {
    // The time limit is looked at every few hundred positions, and map 1 needs fewer, so
    // even no time at all finds its hint.
    Play().SetHintTimeLimit(std::chrono::milliseconds(0));
    // A restart drops the search and its message.
    services.KeyDown(SDL_SCANCODE_H);
    services.Update();
    Act(Utils::PlayerActionType::RestartMap);
    EXPECT_FALSE(Play().IsHintSearching());
    EXPECT_EQ(services.Context().hud->GetMessage(), "");

    // Asked during a step, the hint waits for its end and looks from the new cell.
    services.KeyDown(static_cast<SDL_Scancode>(StateManager::mPlayerActions.at(Utils::PlayerActionType::MoveForward).key));
    services.Update(2);
    services.KeyDown(SDL_SCANCODE_H);
    services.Update();
    EXPECT_EQ(Play().GetHintSearch(), nullptr);
    EXPECT_EQ(services.Context().hud->GetMessage(), "Looking for a hint...");
    UpdateUntilIdle();
    if (HintSearch* search = Play().GetHintSearch())
      search->Wait();
    services.Update();
    const std::vector<glm::ivec2> marked = services.Context().hud->GetMarkedCells();
    ASSERT_EQ(marked.size(), 2u);
    const glm::ivec2 step = marked[1] - marked[0];
    EXPECT_EQ(std::abs(step.x) + std::abs(step.y), 1);
    const glm::vec3& at = CurrentMap().GetPlayer()->GetPosition();
    EXPECT_EQ(glm::ivec2(static_cast<int>(at.x), static_cast<int>(at.z)), glm::ivec2(3, 4)) << "the step went on";
  }

  TEST(HintSearchTest, ABlockInACornerHasNoWayAndALargeMapRunsOutOfTime)
  {
    GameWorld world;
    TextMap corner;
    corner.rows = {"######", "#$  .#", "#   @#", "######"};
    auto stuck = world.LoadText(corner.Document());
    EXPECT_EQ(HintSearch(*stuck).Wait().outcome, Hint::Outcome::NoWay);

    TextMap open;
    open.rows = {"######", "# $ .#", "#   @#", "######"};
    auto solvable = world.LoadText(open.Document());
    const Hint hint = HintSearch(*solvable).Wait();
    ASSERT_EQ(hint.outcome, Hint::Outcome::Push);
    EXPECT_EQ(hint.block, glm::ivec2(2, 1));
    EXPECT_EQ(hint.target, glm::ivec2(3, 1));
    EXPECT_EQ(hint.pushesLeft, 2);

    ConfigHandle list;
    list.Load("data/base/maplist.json");
    MapManager manager;
    manager.Init(&list);
    const MapEntry* last = manager.GetMapEntry(manager.GetHigestMapID());
    auto large = world.Load(last->filePath + last->fileName);
    ASSERT_TRUE(large);
    EXPECT_EQ(HintSearch(*large, std::chrono::milliseconds(0)).Wait().outcome, Hint::Outcome::NotFound);
    // Dropped while it searches with time to spare: it stops at once.
    HintSearch dropped(*large, std::chrono::hours(1));
  }
}

namespace
{
  // A room of 256 x 256 cells, walls included, the largest level the reader takes, with the
  // pieces in its far corner: cells the solver numbers past what 15 bits hold.
  TextMap LargestRoom(const std::vector<std::string>& corner)
  {
    TextMap room;
    room.rows.assign(256, "#" + std::string(254, ' ') + "#");
    room.rows.front() = room.rows.back() = std::string(256, '#');
    for (std::size_t row = 0; row < corner.size(); ++row)
      room.rows[255 - corner.size() + row].replace(255 - corner[row].size(), corner[row].size(), corner[row]);
    return room;
  }

  TEST(HintSearchTest, TheLargestLevelGetsAHintAndItsLostBlocksAreFound)
  {
    GameWorld world;
    auto solvable = world.LoadText(LargestRoom({"  $ .", " $ . ", "   @ "}).Document());
    const Hint hint = HintSearch(*solvable, std::chrono::minutes(1)).Wait();
    ASSERT_EQ(hint.outcome, Hint::Outcome::Push);
    EXPECT_EQ(hint.pushesLeft, 4);
    EXPECT_GT(hint.block.y, 250);

    // One block against the east wall, where no goal is: that one is lost.
    auto lost = world.LoadText(LargestRoom({"  . $", " $   ", "   .@"}).Document());
    const DeadBlockCheck check(std::make_shared<const DeadBlockTables>(SolverBoardOf(*lost)));
    EXPECT_EQ(check.DeadBlocks(MapBlocks(*lost).Read(*lost), {254, 252}), (std::vector<glm::ivec2>{{254, 252}}));
    EXPECT_EQ(HintSearch(*lost).Wait().outcome, Hint::Outcome::NoWay);
  }

  TEST(HintSearchTest, AMapThatIsNoLevelSaysTheSearchCannotRun)
  {
    GameWorld world;
    TextMap noGoal;
    noGoal.rows = {"######", "# $ @#", "######"};
    auto map = world.LoadText(noGoal.Document());
    EXPECT_EQ(HintSearch(*map).Wait().outcome, Hint::Outcome::CannotSearch);
  }
}

namespace Vellmarch::Test
{
  class HintDirectionTest : public GameSession
  {
  };

  TEST_F(HintDirectionTest, TheMessageNamesTheWayOfThePushTowardEachOfTheFour)
  {
    // Each level holds one block that only one push, in the named way, puts on its goal.
    const std::pair<const char*, const char*> cases[] = {
        {"#####\n#@$.#\n#####\n", "east"},
        {"#####\n#.$@#\n#####\n", "west"},
        {"###\n#.#\n#$#\n#@#\n###\n", "north"},
        {"###\n#@#\n#$#\n#.#\n###\n", "south"},
    };
    for (const auto& [level, way] : cases)
    {
      SCOPED_TRACE(way);
      PlayCustomLevel(level);
      services.KeyDown(SDL_SCANCODE_H);
      services.Update();
      if (HintSearch* search = Play().GetHintSearch())
        search->Wait();
      services.Update();
      EXPECT_EQ(services.Context().hud->GetMessage(), std::string("Hint: push the marked block ") + way + ".");
      services.Manager().RequestStatePurge();
      services.Manager().ProcessPendingStateRequests();
    }
  }
}
