// The hint a player asks for at the start of every shipped map: the search the game runs,
// within the positions it may keep, finds the first push of a solution in the map's par.
#include "world/GameWorld.h"
#include "resources/ConfigHandle.h"
#include "world/map/MapManager.h"
#include "world/play/HintSearch.h"
#include "world/play/MapBlocks.h"
#include "world/records/ParTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  constexpr std::uint32_t ShippedMaps = 60;

  // Held to the positions the search may keep, which do not depend on the machine; the time
  // it takes against the game's limit is kept as the test's "hint_ms" property.
  constexpr std::chrono::milliseconds TimeLimit = std::chrono::hours(1);

  class ShippedHintTest : public ::testing::TestWithParam<std::uint32_t>
  {
  protected:
    GameWorld world;
  };

  TEST_P(ShippedHintTest, TheHintFindsAPushFromTheStartWithinItsPositions)
  {
    ConfigHandle list;
    list.Load("data/base/maplist.json");
    MapManager manager;
    manager.Init(&list);
    const MapEntry* entry = manager.GetMapEntry(GetParam());
    ASSERT_NE(entry, nullptr);
    SCOPED_TRACE(entry->fileName);
    ParTable pars;
    pars.Load();
    const std::optional<std::uint32_t> par = pars.Find(entry->fileName);
    ASSERT_TRUE(par);

    auto map = std::make_unique<Map>(&world.Context(), TicksPerSecond);
    ASSERT_TRUE(map->LoadFromFile(entry->id, entry->filePath + entry->fileName, entry->sourceFilePath,
                                  &world.Resources(), world.Actions(), 0));

    const auto start = std::chrono::steady_clock::now();
    HintSearch search(*map, TimeLimit);
    const Hint hint = search.Wait();
    const auto searched =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    RecordProperty("hint_ms", static_cast<int>(searched.count()));

    ASSERT_EQ(hint.outcome, Hint::Outcome::Push) << "after " << searched.count() << " ms";
    EXPECT_EQ(hint.pushesLeft, static_cast<int>(*par));
    const glm::ivec2 step = hint.target - hint.block;
    EXPECT_EQ(std::abs(step.x) + std::abs(step.y), 1) << "a push moves a block one cell";
    const std::vector<PlacedBlock> blocks = MapBlocks(*map).Read(*map);
    EXPECT_TRUE(std::any_of(blocks.begin(), blocks.end(), [&](const PlacedBlock& block) { return block.cell == hint.block; }))
      << "the marked cell holds a block";
    EXPECT_TRUE(std::none_of(blocks.begin(), blocks.end(), [&](const PlacedBlock& block) { return block.cell == hint.target; }))
      << "the block goes to a cell without one";
    EXPECT_FALSE(map->GetTileIsBlocking(Map::WallGrid, hint.target.x, hint.target.y)) << "the block goes to a free cell";
  }

  std::string MapName(const ::testing::TestParamInfo<std::uint32_t>& map)
  {
    return "Map" + std::to_string(map.param);
  }

  INSTANTIATE_TEST_SUITE_P(EveryMap, ShippedHintTest, ::testing::Range(1u, ShippedMaps + 1), MapName);
}
