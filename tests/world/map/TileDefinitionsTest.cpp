// Reading the layer list and the tile definition files into the per-layer tables.
#include "world/map/Map.h"
#include "world/map/MapHandler.h"

#include "world/GameWorld.h"
#include "world/WorldTestSupport.h"
#include "kelJSON/ExpectThrowMessage.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  // Returns the first definition with that name in the type's row. A missing type throws from
  // at(), and a missing name throws runtime_error.
  const TParamTypeValue& Definition(unsigned layer, unsigned type, const std::string& name)
  {
    for (const auto& definition : MapHandler::GetTileParams(layer).at(type))
      if (definition->name == name)
        return *definition;
    throw std::runtime_error("no definition " + name);
  }

  std::vector<std::string> NamesOf(const TileParamDefinitions& definitions)
  {
    std::vector<std::string> names;
    for (const auto& definition : definitions)
      names.push_back(definition->name);
    return names;
  }

  // GetTileParams is called without an instance, so the tables are shared by every handler. SetUp
  // reloads the fixture definitions so that tests which replace them do not affect later ones.
  class TileDefinitionsTest : public ::testing::Test
  {
  protected:
    void SetUp() override { InitFixtureDefinitions(mHandler); }

    MapHandler mHandler;
  };

  TEST_F(TileDefinitionsTest, EachLayerHasItsNameAndTable)
  {
    // Layers 0 to 3 have names; any other layer is "Unknown" followed by its number. Each table's
    // size is the number of types in that layer, and layers without a file give an empty table.
    EXPECT_EQ(mHandler.mLayerFileNames, FixtureLayerFiles());
    const std::vector<std::pair<unsigned, std::string>> names = {
      {0, "Floor"}, {1, "Walls"}, {2, "Objects"}, {3, "Ceiling"}, {4, "Unknown4"}, {7, "Unknown7"}};
    for (const auto& [layer, name] : names)
      EXPECT_EQ(MapHandler::GetLayerName(layer), name);

    EXPECT_EQ(MapHandler::GetTileParams(0).size(), 3u);
    EXPECT_EQ(MapHandler::GetTileParams(1).size(), 4u);
    EXPECT_EQ(MapHandler::GetTileParams(2).size(), 3u);
    EXPECT_EQ(MapHandler::GetTileParams(3).size(), 1u);
    EXPECT_TRUE(MapHandler::GetTileParams(4).empty());
    EXPECT_TRUE(MapHandler::GetTileParams(9).empty());
  }

  TEST_F(TileDefinitionsTest, ParametersKeepTheFileOrder)
  {
    const std::vector<std::string> expected = {"Switch", "Counter", "Plain Counter", "Count", "Speed", "Mode", "Tint",
                                               "Options", "Weights", "Toggles", "Labels", "Label", "Skin", "Floor Mark",
                                               "Ceiling Mark", "Mark", "Placement", "Unlisted", "ID", "Second ID"};
    // All 20 parameters of layer 1, type 2 are kept in the order the file lists them.
    EXPECT_EQ(NamesOf(MapHandler::GetTileParams(1)[2]), expected);
    EXPECT_EQ(Definition(1, 2, "Mode").type, TParamType::Choices);
    EXPECT_EQ(Definition(1, 2, "Skin").type, TParamType::Texture);
    EXPECT_EQ(Definition(1, 2, "Second ID").type, TParamType::ID);
  }

  TEST_F(TileDefinitionsTest, TypesWithoutParametersHaveEmptyLists)
  {
    // A type with no Parameters key and a type with an empty array both end up with an empty list.
    EXPECT_TRUE(MapHandler::GetTileParams(0)[1].empty()); // no "Parameters" key
    EXPECT_TRUE(MapHandler::GetTileParams(0)[2].empty()); // an empty array
    EXPECT_EQ(MapHandler::GetTileParams(0)[0].size(), 6u);
  }

  TEST_F(TileDefinitionsTest, OptionalKeysAreStoredOnlyWhenPresent)
  {
    // Optional fields hold a value only when the file has the key. For readPropertiesFromObject,
    // the text "true" is read the same as the boolean.
    const TParamTypeValue& toggle = Definition(1, 2, "Switch");
    EXPECT_EQ(toggle.disabled, true);
    EXPECT_EQ(toggle.readPropertiesFromObject, true); // the text "true" counts too
    EXPECT_EQ(toggle.description, "on or off");
    EXPECT_FALSE(toggle.negativeDefaultValue.has_value());

    EXPECT_EQ(Definition(1, 2, "Plain Counter").disabled, false);
    EXPECT_FALSE(Definition(1, 2, "Count").disabled.has_value());
    EXPECT_FALSE(Definition(1, 2, "Count").description.has_value());

    EXPECT_EQ(Definition(1, 2, "Counter").negativeDefaultValue, true);
    EXPECT_EQ(Definition(1, 2, "Plain Counter").negativeDefaultValue, false);
    EXPECT_FALSE(Definition(1, 2, "Count").negativeDefaultValue.has_value());

    const TParamTypeValue& mode = Definition(1, 2, "Mode");
    EXPECT_EQ(mode.choiceBasedTexture, true);
    EXPECT_EQ(mode.drawDirectionArrow, false);
    EXPECT_FALSE(mode.flags.has_value());
    EXPECT_FALSE(mode.stack.has_value());
    EXPECT_FALSE(Definition(1, 1, "Type").choiceBasedTexture.has_value());
    EXPECT_FALSE(Definition(1, 2, "Tint").choices.has_value());
  }

  TEST_F(TileDefinitionsTest, RepeatedChoiceKeyTakesTheLastValue)
  {
    // The key A appears twice in the file, and the later value, 2, replaces the earlier one,
    // leaving 2 choices. B's value is parsed from text.
    const auto& choices = *Definition(1, 2, "Mode").choices;
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices.at("A").value, 2);
    EXPECT_EQ(choices.at("B").value, 5); // read from the text "5"
  }

  TEST_F(TileDefinitionsTest, FlagDefaultsFollowTheDataType)
  {
    struct Case
    {
      const char* name;
      const char* key;
      const char* value;
    };
    // Every flag value is stored as text. The cases pin down the values the file gives and the
    // default used where it gives none or a value of another kind: "0", "0.0", "false" or ""
    // depending on the definition.
    const Case cases[] = {
      {"Options", "size", "3"},     {"Options", "words", "0"},   {"Options", "none", "0"},
      {"Options", "fraction", "2.5"}, {"Weights", "number", "2.5"}, {"Weights", "text", "0.0"},
      {"Weights", "none", "0.0"},   {"Toggles", "on", "true"},   {"Toggles", "text", "false"},
      {"Toggles", "off", "false"},  {"Labels", "given", "hello"}, {"Labels", "number", "12"},
      {"Labels", "none", ""},
    };
    for (const Case& c : cases)
    {
      const auto& flags = *Definition(1, 2, c.name).flags;
      ASSERT_TRUE(flags.contains(c.key)) << c.name << " " << c.key;
      EXPECT_EQ(flags.at(c.key).value, c.value) << c.name << " " << c.key;
    }
    EXPECT_EQ(Definition(1, 2, "Weights").dataType, "double");
    EXPECT_EQ(Definition(1, 2, "Labels").flags->size(), 3u);
    // Where the file gives no description, the flag stores an empty description.
    EXPECT_EQ(Definition(1, 2, "Options").flags->at("size").description, "how big");
    EXPECT_EQ(Definition(1, 2, "Options").flags->at("words").description, "");
  }

  TEST_F(TileDefinitionsTest, StackKeysComeFromTheSourceFile)
  {
    // Stack keys are read from the file named by sourceFileName and come out in the order 1 to 5
    // with their names.
    const TParamTypeValue& placement = Definition(1, 2, "Placement");
    EXPECT_EQ(placement.sourceFileName, "placement.json");
    ASSERT_TRUE(placement.stack.has_value());
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& [id, entry] : *placement.stack)
      entries.emplace_back(id, entry.name);
    const std::vector<std::pair<std::string, std::string>> expected = {
      {"1", "All"}, {"2", "North"}, {"3", "East"}, {"4", "South"}, {"5", "West"}};
    EXPECT_EQ(entries, expected);

    // A source file that cannot be read leaves the stack without keys, and is no error.
    const TParamTypeValue& unlisted = Definition(1, 2, "Unlisted");
    ASSERT_TRUE(unlisted.stack.has_value());
    EXPECT_TRUE(unlisted.stack->empty());
  }

  TEST_F(TileDefinitionsTest, UnreadableFileKeepsTheLayersTable)
  {
    // The copy holds the same definition objects, so comparing [0][0] shows that the floor table
    // was neither rebuilt nor cleared when its file could not be read.
    const TileParamTable floorBefore = MapHandler::GetTileParams(0);
    std::vector<std::string> files = FixtureLayerFiles();
    files[0] = WorldFixture("data/base/defs/no_such_file.json");
    mHandler.Init(files, FixtureBasePath());
    ASSERT_EQ(MapHandler::GetTileParams(0).size(), floorBefore.size());
    EXPECT_EQ(MapHandler::GetTileParams(0)[0][0], floorBefore[0][0]);
  }

  TEST_F(TileDefinitionsTest, ShortLayerListLeavesTheMissingLayersEmpty)
  {
    const std::vector<std::string> files = FixtureLayerFiles();
    // Only two files are given, so layers 2 and 3, which the fixture had filled, become empty.
    // Init therefore clears the tables it has no file for.
    mHandler.Init({files[0], files[1]}, FixtureBasePath());
    EXPECT_EQ(MapHandler::GetTileParams(0).size(), 3u);
    EXPECT_EQ(MapHandler::GetTileParams(1).size(), 4u);
    EXPECT_TRUE(MapHandler::GetTileParams(2).empty());
    EXPECT_TRUE(MapHandler::GetTileParams(3).empty());

    // An empty list clears every table and the stored file names.
    mHandler.Init({}, FixtureBasePath());
    EXPECT_TRUE(MapHandler::GetTileParams(0).empty());
    EXPECT_TRUE(mHandler.mLayerFileNames.empty());
  }

  TEST(TileDefinitionFileTest, ErrorsNameTheFile)
  {
    struct Case
    {
      const char* content;
      const char* message;
    };
    // Every error is rethrown with the same prefix, and data type, parameter type, stoi, missing
    // key and JSON syntax errors all keep their own text after it.
    const Case cases[] = {
      {R"([{"Parameters": [{"Name": "a", "Type": "Flags", "DataType": "float", "Values": []}]}])",
       "Couldn't open map layer file: Unknown data type!"},
      {R"([{"Parameters": [{"Name": "a", "Type": "Integer"}]}])",
       "Couldn't open map layer file: Unknown parameter type!"},
      {R"([{"Parameters": [{"Name": "a", "Type": "Choices", "Values": [{"Key": "k", "Value": "x"}]}]}])",
       "Couldn't open map layer file: stoi"},
      {R"([{"Parameters": [{"Name": "a", "Type": "Flags", "DataType": "bool", "Values": [{"Key": "k"}]}]}])",
       "Couldn't open map layer file: Key was not found in object!"},
      {R"([{"Parameters": [{"Type": "bool"}]}])", "Couldn't open map layer file: Key was not found in object!"},
      {R"([{"Parameters": [{"Name": "a"}]}])", "Couldn't open map layer file: Key was not found in object!"},
      {R"([{"Parameters": [{"Name": "a", "Type": "Stack"}]}])",
       "Couldn't open map layer file: Key was not found in object!"},
      {R"([{"Parameters": {}}])", "Couldn't open map layer file: Value is not an array!"},
      {R"({"Parameters": []})", "Couldn't open map layer file: Value is not an array!"},
      {R"([{"Parameters": []}, 3])", "Couldn't open map layer file: Value is not an object!"},
      {R"([{"Parameters": [{"Name": "a)", "Couldn't open map layer file: Invalid string value!"},
    };
    TempDirectory folder;
    MapHandler handler;
    // One handler is reused, and each case overwrites the same file before Init runs.
    for (const Case& c : cases)
    {
      SCOPED_TRACE(c.content);
      const auto path = folder.Write("defs/layer.json", c.content);
      EXPECT_THROW_MESSAGE(handler.Init({path.string()}, folder.Path().string() + "/"), std::runtime_error, c.message);
    }
  }

  TEST(MapLayerListTest, EntriesWithoutIDOrFileAreSkippedAndTheRestMoveUp)
  {
    TempDirectory folder;
    // Entries with ID 0 or -1, or with an empty file name, are skipped. ID is also accepted as
    // text, and each kept name is prefixed with data/base/defs/.
    folder.Write("data/base/defs/maplayerfiles.json", R"([
      {"ID": 1, "SourceFileName": "floor.json"},
      {"ID": 0, "SourceFileName": "skipped.json"},
      {"ID": "2", "SourceFileName": ""},
      {"ID": "3", "SourceFileName": "objects.json"},
      {"ID": -1, "SourceFileName": "negative.json"}
    ])");
    // The list is read from a path relative to the working directory, so the test runs inside the
    // temporary folder.
    ScopedWorkingDirectory inside(folder.Path());
    const std::vector<std::string> expected = {"data/base/defs/floor.json", "data/base/defs/objects.json"};
    // The skipped entries leave no gaps: objects.json comes second, not in the place its ID gives.
    EXPECT_EQ(MapHandler::ReadLayerFileNames(), expected);
  }

  TEST(MapLayerListTest, UnreadableListGivesNoFiles)
  {
    TempDirectory folder;
    ScopedWorkingDirectory inside(folder.Path());
    // A missing layer list gives an empty result rather than an exception.
    EXPECT_TRUE(MapHandler::ReadLayerFileNames().empty());
  }

  TEST(MapLayerListTest, ErrorsNameTheList)
  {
    const std::pair<const char*, const char*> cases[] = {
      {R"({"ID": 1, "SourceFileName": "floor.json"})",
       "Could not load map layer file names JSON file: Value is not an array!"},
      {R"([{"SourceFileName": "floor.json"}])",
       "Could not load map layer file names JSON file: Key was not found in object!"},
      {R"([{"ID": 1}])", "Could not load map layer file names JSON file: Key was not found in object!"},
      {R"([{"ID": "x", "SourceFileName": "floor.json"}])", "Could not load map layer file names JSON file: stoi"},
    };
    TempDirectory folder;
    ScopedWorkingDirectory inside(folder.Path());
    for (const auto& [content, message] : cases)
    {
      folder.Write("data/base/defs/maplayerfiles.json", content);
      // Every error reaches the caller as runtime_error with the list's prefix, and stoi's text is
      // kept after it.
      EXPECT_THROW_MESSAGE(MapHandler::ReadLayerFileNames(), std::runtime_error, message);
    }
  }

  TEST(MapLayerListTest, MapReadsTheListAndItsDefinitions)
  {
    // The game's own list and definitions, read from the game's folder.
    GameWorld world;
    // Constructing a Map reads the game's layer list and definitions by itself. They replace the
    // shared tables, so layer 1 now has 3 types instead of the fixture's 4.
    Map map(&world.Context());
    const std::vector<std::string> expected = {"data/base/defs/floor.json", "data/base/defs/walls.json",
                                               "data/base/defs/objects.json", "data/base/defs/ceiling.json"};
    EXPECT_EQ(map.GetMapHandler().mLayerFileNames, expected);
    EXPECT_EQ(MapHandler::GetTileParams(1).size(), 3u);
    EXPECT_EQ(Definition(1, 1, "Decal Placement").stack->size(), 5u);
  }
}
