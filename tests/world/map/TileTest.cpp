// Tile types, their default values and typed access by name; the default-value and
// highest-ID queries of a loaded map.
#include "world/map/MapHandler.h"
#include "world/map/Tile.h"

#include "world/WorldTestSupport.h"
#include "kelJSON/ExpectThrowMessage.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  const unsigned Walls = 1;
  // The walls type of the fixture with one parameter of every kind.
  const std::uint8_t EveryKind = 2;

  // Each test starts with mTile already set to type EveryKind from the walls table, so tests only
  // call SetType again to reset values or to try other types.
  class TileTest : public ::testing::Test
  {
  protected:
    void SetUp() override
    {
      // The fixture definitions are loaded first because the SetType call below reads Table()
      // through MapHandler's static GetTileParams.
      InitFixtureDefinitions(mHandler);
      mTile.SetType(EveryKind, Table());
    }

    // Walls is used as the index of the table; every tile type in these tests is a row of this one
    // table.
    static const TileParamTable& Table() { return MapHandler::GetTileParams(Walls); }

    // Get forwards to GetParam with the walls table. The key is left empty for kinds without keys.
    // T must be the value type the kind holds, or the read throws "Unknown parameter!" (see
    // ReadsNeedTheExactKindAndAKnownKey).
    template <typename T> T Get(const std::string& name, TParamType kind, const std::string& key = "") const
    {
      return mTile.GetParam<T>(Table(), name, kind, key);
    }

    bool HasDefault(const std::string& name, TParamType kind, const std::string& key = "") const
    {
      // This asks whether mTile's value under this name, kind and key still equals the type's
      // default. The type index passed is Walls, which matches the table mTile was set from.
      return MapHandler::TileParamHasDefaultValues(Walls, mTile, name, kind, key);
    }

    // The handler the fixture definitions are loaded into, kept for the whole test.
    MapHandler mHandler;
    Tile mTile;
  };

  TEST(TileKindTest, KindNamesAreExact)
  {
    // Every kind name with its enum value; the loop below checks each text maps back to its kind.
    const std::pair<const char*, TParamType> kinds[] = {
      {"bool", TParamType::Bool},       {"int", TParamType::Int},
      {"double", TParamType::Double},   {"Choices", TParamType::Choices},
      {"Color", TParamType::Color},     {"Flags", TParamType::Flags},
      {"string", TParamType::String},   {"Texture", TParamType::Texture},
      {"FloorDecal", TParamType::FloorDecal}, {"CeilingDecal", TParamType::CeilingDecal},
      {"Decal", TParamType::Decal},     {"Stack", TParamType::Stack},
      {"ID", TParamType::ID}};
    for (const auto& [text, kind] : kinds)
      EXPECT_EQ(Tile::StringToParamType(text), kind) << text;
    // Matching is exact: wrong case ("Bool"), other words ("integer"), the empty string and a
    // trailing space ("ID ") all throw.
    for (const char* text : {"Bool", "integer", "texture", "", "ID "})
      EXPECT_THROW_MESSAGE(Tile::StringToParamType(text), std::runtime_error, "Unknown parameter type!");
  }

  TEST(TileKindTest, NewTileIsAnEmptyCell)
  {
    const Tile tile;
    // A default-constructed tile has no parameters, no destination, type 0 and is not on a target.
    EXPECT_TRUE(tile.mParams.empty());
    EXPECT_EQ(tile.mDestinationTile, nullptr);
    EXPECT_EQ(tile.mTypeID, 0);
    EXPECT_FALSE(tile.mOnTarget);
  }

  TEST_F(TileTest, SetTypeGivesEveryKindItsDefault)
  {
    EXPECT_EQ(mTile.mTypeID, EveryKind);
    // SetType makes one parameter for each definition in the type's row, so the counts match.
    ASSERT_EQ(mTile.mParams.size(), Table()[EveryKind].size());
    EXPECT_FALSE(Get<bool>("Switch", TParamType::Bool));
    // Counter and Plain Counter are both Int but have different defaults (-1 and 0); the default
    // comes from each definition, not from the kind.
    EXPECT_EQ(Get<int>("Counter", TParamType::Int), -1);
    EXPECT_EQ(Get<int>("Plain Counter", TParamType::Int), 0);
    EXPECT_EQ(Get<int>("Count", TParamType::Int), 0);
    EXPECT_EQ(Get<double>("Speed", TParamType::Double), 0.0);
    EXPECT_EQ(Get<int>("Mode", TParamType::Choices), 0);
    EXPECT_EQ(Get<std::string>("Tint", TParamType::Color), "255,255,255");
    // A Flags parameter holds one value per key, and each key has its own default, e.g. size 3 and
    // fraction 2.
    EXPECT_EQ(Get<int>("Options", TParamType::Flags, "size"), 3);
    EXPECT_EQ(Get<int>("Options", TParamType::Flags, "fraction"), 2);
    EXPECT_EQ(Get<double>("Weights", TParamType::Flags, "number"), 2.5);
    EXPECT_EQ(Get<double>("Weights", TParamType::Flags, "text"), 0.0);
    EXPECT_TRUE(Get<bool>("Toggles", TParamType::Flags, "on"));
    EXPECT_FALSE(Get<bool>("Toggles", TParamType::Flags, "text"));
    EXPECT_EQ(Get<std::string>("Labels", TParamType::Flags, "given"), "hello");
    EXPECT_EQ(Get<std::string>("Label", TParamType::String), "");
    EXPECT_EQ(Get<unsigned char>("Skin", TParamType::Texture), 0);
    EXPECT_EQ(Get<unsigned char>("Floor Mark", TParamType::FloorDecal), 0);
    EXPECT_EQ(Get<unsigned char>("Ceiling Mark", TParamType::CeilingDecal), 0);
    EXPECT_EQ(Get<unsigned char>("Mark", TParamType::Decal), 0);
    // The stack has exactly the keys "1" to "5", all false; key "6" throws in a later test.
    for (const char* key : {"1", "2", "3", "4", "5"})
      EXPECT_FALSE(Get<bool>("Placement", TParamType::Stack, key)) << key;
    EXPECT_EQ(Get<unsigned>("ID", TParamType::ID), 0u);

    // These casts rely on definition order: entry 8 is the double-valued Flags parameter, entry 16
    // the bool Stack. Reordering the fixture's definitions breaks them.
    const auto& flags = static_cast<const TParam<double>&>(*mTile.mParams[8]);
    EXPECT_EQ(flags.type, TParamType::Flags);
    EXPECT_EQ(flags.valuesDataType, TParamType::Double);
    // A Flags parameter keeps its values by key, so its single value stays empty.
    EXPECT_FALSE(flags.value.has_value());
    const auto& stack = static_cast<const TParam<bool>&>(*mTile.mParams[16]);
    EXPECT_EQ(stack.keyDataType, TParamType::String);
    EXPECT_EQ(stack.values->size(), 5u);
  }

  TEST_F(TileTest, SetTypeReplacesTheValues)
  {
    mTile.SetParam<unsigned char>(Table(), "Skin", 9, TParamType::Texture, "");
    // Setting the same type again rebuilds the values from the defaults, so the 9 written before
    // reads 0.
    mTile.SetType(EveryKind, Table());
    EXPECT_EQ(Get<unsigned char>("Skin", TParamType::Texture), 0);

    // Type 3 has no parameters in this table, so its list is empty and any read by name throws.
    mTile.SetType(3, Table());
    EXPECT_EQ(mTile.mTypeID, 3);
    EXPECT_TRUE(mTile.mParams.empty());
    EXPECT_THROW_MESSAGE(Get<unsigned char>("Skin", TParamType::Texture), std::runtime_error, "Unknown parameter!");
  }

  TEST_F(TileTest, TypeBeyondTheTableIsRefusedAndChangesNothing)
  {
    // Type 3 is accepted and type 4 refused. The failed call leaves the type and the values as
    // they were, as the two checks below show.
    EXPECT_THROW_MESSAGE(mTile.SetType(4, Table()), std::runtime_error, "Unknown tile type!");
    EXPECT_EQ(mTile.mTypeID, EveryKind);
    EXPECT_EQ(mTile.mParams.size(), Table()[EveryKind].size());
    // The table returned for index 4 has no type 0 either, so SetType refuses it the same way.
    EXPECT_THROW_MESSAGE(mTile.SetType(0, MapHandler::GetTileParams(4)), std::runtime_error, "Unknown tile type!");
  }

  TEST_F(TileTest, ReadsNeedTheExactKindAndAKnownKey)
  {
    // Each lambda is a read that must throw with the paired message. The cases cover a name read
    // as the wrong kind, an unknown name, a missing key, and a value type that differs from the
    // one the kind holds.
    const std::pair<std::function<void()>, const char*> cases[] = {
      {[this] { Get<int>("Mode", TParamType::Int); }, "Unknown parameter!"},
      {[this] { Get<int>("Counter", TParamType::Choices); }, "Unknown parameter!"},
      {[this] { Get<int>("No such name", TParamType::Int); }, "Unknown parameter!"},
      {[this] { Get<bool>("Toggles", TParamType::Flags, "zz"); }, "Value with key name \"zz\" could not be found!"},
      {[this] { Get<bool>("Placement", TParamType::Stack, "6"); }, "Value with key name \"6\" could not be found!"},
      {[this] { Get<bool>("Unlisted", TParamType::Stack, "1"); }, "Value with key name \"1\" could not be found!"},
      // The value type must be the one the kind holds.
      {[this] { Get<bool>("Options", TParamType::Flags, "size"); }, "Unknown parameter!"},
      {[this] { Get<int>("Skin", TParamType::Texture); }, "Unknown parameter!"},
      {[this] { Get<unsigned>("Counter", TParamType::Int); }, "Unknown parameter!"},
    };
    for (const auto& [read, message] : cases)
      EXPECT_THROW_MESSAGE(read(), std::runtime_error, message);
  }

  TEST_F(TileTest, WritesStoreByNameAndKindAndIgnoreTheRest)
  {
    mTile.SetParam<unsigned char>(Table(), "Skin", 7, TParamType::Texture, "");
    mTile.SetParam<int>(Table(), "Mode", 2, TParamType::Choices, "");
    // Writing an existing key replaces its value. Writing a new key such as "added" adds it, and
    // it can be read back afterwards.
    mTile.SetParam<int>(Table(), "Options", 8, TParamType::Flags, "size");
    mTile.SetParam<int>(Table(), "Options", 4, TParamType::Flags, "added");
    mTile.SetParam<bool>(Table(), "Placement", true, TParamType::Stack, "3");
    EXPECT_EQ(Get<unsigned char>("Skin", TParamType::Texture), 7);
    EXPECT_EQ(Get<int>("Mode", TParamType::Choices), 2);
    EXPECT_EQ(Get<int>("Options", TParamType::Flags, "size"), 8);
    EXPECT_EQ(Get<int>("Options", TParamType::Flags, "added"), 4);
    EXPECT_TRUE(Get<bool>("Placement", TParamType::Stack, "3"));

    // Unknown names, other kinds and other value types change nothing and raise nothing.
    mTile.SetParam<unsigned char>(Table(), "No such name", 3, TParamType::Texture, "");
    // "Mark" is a Decal and "Mode" is Choices, so these writes name the wrong kind. "Options"
    // holds ints, not bools. Each such write is dropped without an error.
    mTile.SetParam<unsigned char>(Table(), "Mark", 3, TParamType::Texture, "");
    mTile.SetParam<int>(Table(), "Mode", 3, TParamType::Int, "");
    mTile.SetParam<bool>(Table(), "Options", true, TParamType::Flags, "size");
    EXPECT_EQ(Get<unsigned char>("Mark", TParamType::Decal), 0);
    EXPECT_EQ(Get<int>("Mode", TParamType::Choices), 2);
    EXPECT_EQ(Get<int>("Options", TParamType::Flags, "size"), 8);
  }

  TEST_F(TileTest, SharedValuesChangeOnlyForTheTileWritten)
  {
    // Tiles made from one set of defaults, and a copy of one tile's values as the undo
    // history keeps them.
    const std::vector<std::shared_ptr<ITParam>> defaults = Tile::DefaultParams(EveryKind, Table());
    Tile first;
    Tile second;
    first.SetType(EveryKind, defaults);
    second.SetType(EveryKind, defaults);
    // This copies the pointers, not the values. It still reads the old values later only because a
    // write gives the written tile a new object instead of changing the shared one.
    const std::vector<std::shared_ptr<ITParam>> kept = first.mParams;

    first.SetParam<unsigned char>(Table(), "Skin", 7, TParamType::Texture, "");
    first.SetParam<int>(Table(), "Options", 8, TParamType::Flags, "size");
    first.SetParam<bool>(Table(), "Placement", true, TParamType::Stack, "3");
    // Writes reach only `first`; `second` still reads the defaults (0, 3, false) although it
    // started from the same objects.
    EXPECT_EQ(first.GetParam<unsigned char>(Table(), "Skin", TParamType::Texture, ""), 7);
    EXPECT_EQ(first.GetParam<int>(Table(), "Options", TParamType::Flags, "size"), 8);
    EXPECT_TRUE(first.GetParam<bool>(Table(), "Placement", TParamType::Stack, "3"));
    EXPECT_EQ(second.GetParam<unsigned char>(Table(), "Skin", TParamType::Texture, ""), 0);
    EXPECT_EQ(second.GetParam<int>(Table(), "Options", TParamType::Flags, "size"), 3);
    EXPECT_FALSE(second.GetParam<bool>(Table(), "Placement", TParamType::Stack, "3"));
    Tile restored;
    restored.mTypeID = EveryKind;
    // Putting the kept pointers back brings back the values from before the three writes.
    restored.mParams = kept;
    EXPECT_EQ(restored.GetParam<unsigned char>(Table(), "Skin", TParamType::Texture, ""), 0);
    EXPECT_FALSE(restored.GetParam<bool>(Table(), "Placement", TParamType::Stack, "3"));
    // Values nobody changed stay shared.
    std::size_t shared = 0;
    // This counts entries that still point to the same object in both tiles. After three writes
    // exactly three differ, e.g. 17 entries would give 14 shared.
    for (std::size_t i = 0; i < first.mParams.size(); ++i)
      shared += first.mParams[i] == second.mParams[i] ? 1 : 0;
    EXPECT_EQ(shared, first.mParams.size() - 3);
  }

  TEST_F(TileTest, DefaultValueQueryPerKind)
  {
    // One query case: the parameter to look at and a write that moves it away from its default.
    struct Case
    {
      const char* name;
      TParamType kind;
      const char* key;
      std::function<void(Tile&)> change;
    };
    const TileParamTable& table = Table();
    const Case cases[] = {
      {"Switch", TParamType::Bool, "", [&](Tile& t) { t.SetParam(table, "Switch", true, TParamType::Bool, ""); }},
      {"Counter", TParamType::Int, "", [&](Tile& t) { t.SetParam(table, "Counter", 0, TParamType::Int, ""); }},
      {"Count", TParamType::Int, "", [&](Tile& t) { t.SetParam(table, "Count", -1, TParamType::Int, ""); }},
      {"Speed", TParamType::Double, "", [&](Tile& t) { t.SetParam(table, "Speed", 0.5, TParamType::Double, ""); }},
      {"Mode", TParamType::Choices, "", [&](Tile& t) { t.SetParam(table, "Mode", 1, TParamType::Choices, ""); }},
      {"Tint", TParamType::Color, "",
       [&](Tile& t) { t.SetParam(table, "Tint", std::string("255,255,254"), TParamType::Color, ""); }},
      {"Label", TParamType::String, "",
       [&](Tile& t) { t.SetParam(table, "Label", std::string("x"), TParamType::String, ""); }},
      {"Skin", TParamType::Texture, "",
       [&](Tile& t) { t.SetParam<unsigned char>(table, "Skin", 1, TParamType::Texture, ""); }},
      {"Floor Mark", TParamType::FloorDecal, "",
       [&](Tile& t) { t.SetParam<unsigned char>(table, "Floor Mark", 1, TParamType::FloorDecal, ""); }},
      {"Ceiling Mark", TParamType::CeilingDecal, "",
       [&](Tile& t) { t.SetParam<unsigned char>(table, "Ceiling Mark", 1, TParamType::CeilingDecal, ""); }},
      {"Mark", TParamType::Decal, "",
       [&](Tile& t) { t.SetParam<unsigned char>(table, "Mark", 1, TParamType::Decal, ""); }},
      {"ID", TParamType::ID, "", [&](Tile& t) { t.SetParam(table, "ID", 5u, TParamType::ID, ""); }},
      {"Options", TParamType::Flags, "size",
       [&](Tile& t) { t.SetParam(table, "Options", 0, TParamType::Flags, "size"); }},
      {"Weights", TParamType::Flags, "number",
       [&](Tile& t) { t.SetParam(table, "Weights", 0.0, TParamType::Flags, "number"); }},
      {"Toggles", TParamType::Flags, "on",
       [&](Tile& t) { t.SetParam(table, "Toggles", false, TParamType::Flags, "on"); }},
      {"Labels", TParamType::Flags, "given",
       [&](Tile& t) { t.SetParam(table, "Labels", std::string(), TParamType::Flags, "given"); }},
    };
    for (const Case& c : cases)
    {
      SCOPED_TRACE(c.name);
      // Resetting the type before each case keeps one case's write from changing the next case's
      // starting state.
      mTile.SetType(EveryKind, table);
      EXPECT_TRUE(HasDefault(c.name, c.kind, c.key));
      c.change(mTile);
      EXPECT_FALSE(HasDefault(c.name, c.kind, c.key));
    }
  }

  TEST_F(TileTest, DefaultValueQueryErrors)
  {
    // The query refuses Stack parameters and kinds it does not handle, with one message for both.
    EXPECT_THROW_MESSAGE(HasDefault("Placement", TParamType::Stack, "1"), std::runtime_error,
                         "Unknown tile parameter type!");
    EXPECT_THROW_MESSAGE(HasDefault("Options", TParamType(13)), std::runtime_error, "Unknown tile parameter type!");
    // The messages show two stages. A name not defined with this kind fails with "Unknown tile
    // parameter!". A name that is defined but read as a kind it does not hold fails inside the
    // tile read with "Unknown parameter!".
    EXPECT_THROW_MESSAGE(HasDefault("Mode", TParamType::Flags, "A"), std::runtime_error, "Unknown tile parameter!");
    EXPECT_THROW_MESSAGE(HasDefault("Nothing", TParamType::Flags, "A"), std::runtime_error, "Unknown tile parameter!");
    EXPECT_THROW_MESSAGE(HasDefault("Mode", TParamType::Int), std::runtime_error, "Unknown parameter!");
    EXPECT_THROW_MESSAGE(HasDefault("Options", TParamType::Flags, "zz"), std::runtime_error,
                         "Value with key name \"zz\" could not be found!");
    // A key that the map added has no default to keep.
    mTile.SetParam(Table(), "Options", 0, TParamType::Flags, "added");
    // A key added after SetType has no default to match, so the query says false even for 0.
    EXPECT_FALSE(HasDefault("Options", TParamType::Flags, "added"));
  }

  class HighestIDTest : public ::testing::Test
  {
  protected:
    void SetUp() override { InitFixtureDefinitions(mHandler); }

    // The map text is written as map.json in the temporary folder and loaded against the fixture
    // base path. The result is Load's success flag.
    bool Load(const MapText& map)
    {
      const auto path = mFolder.Write("map.json", map.Text());
      return mHandler.Load(path.string(), FixtureBasePath());
    }

    // Holds the map file for the length of the test.
    TempDirectory mFolder;
    MapHandler mHandler;
  };

  TEST_F(HighestIDTest, LargestChangedIDOfWallsAndObjects)
  {
    EXPECT_EQ(mHandler.GetHighestIDInCurrentMap(), 0u); // nothing loaded
    ASSERT_TRUE(Load(MapText()));
    EXPECT_EQ(mHandler.GetHighestIDInCurrentMap(), 0u);

    // Only walls and objects are counted. Floor's 900 is ignored, as is the zero ID. An ID
    // parameter under any name counts, so "Second ID" with 31 beats the wall's 12 and the object's
    // 20.
    ASSERT_TRUE(Load(MapText()
                       .Set("Floor", R"([{"X": 0, "Y": 0, "TypeID": 0, "Parameters": [
                                           {"Type": "ID", "Name": "ID", "Value": 900}]}])")
                       .Set("Walls", R"([{"X": 0, "Y": 0, "TypeID": 1, "Parameters": [
                                           {"Type": "ID", "Name": "ID", "Value": 12}]},
                                         {"X": 1, "Y": 0, "TypeID": 2, "Parameters": [
                                           {"Type": "ID", "Name": "Second ID", "Value": 31}]},
                                         {"X": 2, "Y": 0, "TypeID": 1, "Parameters": [
                                           {"Type": "ID", "Name": "ID", "Value": 0}]}])")
                       .Set("Objects", R"([{"X": 3, "Y": 2, "TypeID": 2, "Parameters": [
                                             {"Type": "ID", "Name": "ID", "Value": 20}]}])")));
    // 31 is the largest ID among walls (12, 31, 0) and objects (20).
    EXPECT_EQ(mHandler.GetHighestIDInCurrentMap(), 31u);
  }
}
