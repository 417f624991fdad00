// Reading map documents: header checks, the four layers, parameter entries of every kind,
// light sources and sectors, and the documents that must be refused.
#include "world/map/MapHandler.h"

#include "world/WorldTestSupport.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  // Each test gets a fresh temporary folder and a handler whose layer definitions are set by SetUp
  // before anything is loaded.
  class MapLoadTest : public ::testing::Test
  {
  protected:
    void SetUp() override { InitFixtureDefinitions(mHandler); }

    // The text is written as map.json in the test's own folder and loaded against the fixture base
    // path. The result is Load's own verdict; a document the JSON reader cannot parse throws
    // instead, as the last test shows.
    bool LoadText(const std::string& text)
    {
      const auto path = mFolder.Write("map.json", text);
      return mHandler.Load(path.string(), FixtureBasePath());
    }

    // A default MapText gives a valid 4 by 3 map named "Test map" by "tests" with empty layers.
    // Set and Remove change one key of it.
    bool Load(const MapText& map) { return LoadText(map.Text()); }

    bool LoadFixture(const std::string& name)
    {
      return mHandler.Load(WorldFixture("data/maps/" + name), FixtureBasePath());
    }

    // This reads one parameter through that layer's parameter table. It dereferences GetTile
    // without a null check, so it is only for cells inside a loaded map.
    template <typename T>
    T Get(unsigned layer, int x, int y, const std::string& name, TParamType kind, const std::string& key = "") const
    {
      return mHandler.GetTile(layer, x, y)->GetParam<T>(MapHandler::GetTileParams(layer), name, kind, key);
    }

    TempDirectory mFolder;
    MapHandler mHandler;
  };

  // This builds a layer array with a single entry of TypeID 1 at x,y, holding the given parameter
  // objects.
  std::string WallAt(int x, int y, const std::string& parameters)
  {
    return "[{\"X\": " + std::to_string(x) + ", \"Y\": " + std::to_string(y) + ", \"TypeID\": 1, \"Parameters\": [" +
           parameters + "]}]";
  }

  // A 4 by 3 map gives 12 tiles in each of the four layers. Every tile is type 0 and holds as many
  // parameters as type 0 defines for its layer.
  TEST_F(MapLoadTest, EmptyLayersGiveDefaultTilesEverywhere)
  {
    ASSERT_TRUE(Load(MapText()));
    EXPECT_EQ(mHandler.mMapName, "Test map");
    EXPECT_EQ(mHandler.mAuthor, "tests");
    EXPECT_EQ(mHandler.mWidth, 4);
    EXPECT_EQ(mHandler.mHeight, 3);
    ASSERT_EQ(mHandler.mTiles.size(), 4u);
    for (unsigned layer = 0; layer < 4; ++layer)
    {
      ASSERT_EQ(mHandler.mTiles[layer].size(), 12u);
      for (const auto& tile : mHandler.mTiles[layer])
      {
        EXPECT_EQ(tile->mTypeID, 0);
        EXPECT_EQ(tile->mParams.size(), MapHandler::GetTileParams(layer)[0].size());
      }
    }
    EXPECT_TRUE(mHandler.mLights.empty());
    EXPECT_TRUE(mHandler.mSectors.empty());
    // The bottom-right cell 3,2 carries the default Decal of 0.
    EXPECT_EQ(Get<unsigned char>(0, 3, 2, "Decal", TParamType::FloorDecal), 0);
  }

  TEST_F(MapLoadTest, TilesAreFoundByCellAndOnlyInsideTheMap)
  {
    ASSERT_TRUE(Load(MapText().Set("Walls", WallAt(3, 1, ""))));
    // Tiles are stored row by row, so cell 3,1 is at index 3 + 1 * 4 = 7.
    EXPECT_EQ(mHandler.GetTile(1, 3, 1), mHandler.mTiles[1][3 + 1 * 4].get());
    EXPECT_EQ(mHandler.GetTile(1, 3, 1)->mTypeID, 1);
    EXPECT_EQ(mHandler.GetTile(1, 2, 1)->mTypeID, 0);
    // Cell 4,0 is one column past the map's width, 0,3 is one row past its height, and layer 4 is
    // past the last of the four layers. A handler that never loaded a map has no tiles at all.
    EXPECT_EQ(mHandler.GetTile(1, 4, 0), nullptr);
    EXPECT_EQ(mHandler.GetTile(1, 0, 3), nullptr);
    EXPECT_EQ(mHandler.GetTile(1, -1, 0), nullptr);
    EXPECT_EQ(mHandler.GetTile(1, 0, -1), nullptr);
    EXPECT_EQ(mHandler.GetTile(4, 0, 0), nullptr);
    EXPECT_EQ(MapHandler().GetTile(0, 0, 0), nullptr);
  }

  // The second entry for cell 2,2 replaces the first whole, so its Texture parameter does not
  // carry over.
  TEST_F(MapLoadTest, LaterEntryForTheSameCellWins)
  {
    ASSERT_TRUE(Load(MapText().Set("Walls", R"([
      {"X": 2, "Y": 2, "TypeID": 1, "Parameters": [{"Type": "Texture", "Name": "Texture", "Value": 4}]},
      {"X": 2, "Y": 2, "TypeID": 3}])")));
    EXPECT_EQ(mHandler.GetTile(1, 2, 2)->mTypeID, 3);
    EXPECT_TRUE(mHandler.GetTile(1, 2, 2)->mParams.empty());
  }

  TEST_F(MapLoadTest, ParameterEntriesOfEveryKind)
  {
    // The expected values come from the every_kind.json fixture. Both IDs are unsigned 32-bit:
    // 4000000000 still fits, while 4294967296, one past the limit, is refused in RefusedDocuments.
    ASSERT_TRUE(LoadFixture("every_kind.json"));
    EXPECT_TRUE(Get<bool>(1, 1, 1, "Switch", TParamType::Bool));
    EXPECT_EQ(Get<int>(1, 1, 1, "Counter", TParamType::Int), 12);
    EXPECT_EQ(Get<int>(1, 1, 1, "Count", TParamType::Int), -4);
    EXPECT_EQ(Get<double>(1, 1, 1, "Speed", TParamType::Double), 0.25);
    EXPECT_EQ(Get<int>(1, 1, 1, "Mode", TParamType::Choices), 5); // the "int" entry of that name is ignored
    EXPECT_EQ(Get<std::string>(1, 1, 1, "Tint", TParamType::Color), "1,2,3");
    EXPECT_EQ(Get<int>(1, 1, 1, "Options", TParamType::Flags, "size"), 9);
    EXPECT_EQ(Get<int>(1, 1, 1, "Options", TParamType::Flags, "extra"), 4);
    EXPECT_EQ(Get<int>(1, 1, 1, "Options", TParamType::Flags, "words"), 0);
    EXPECT_EQ(Get<double>(1, 1, 1, "Weights", TParamType::Flags, "text"), 0.5);
    EXPECT_TRUE(Get<bool>(1, 1, 1, "Toggles", TParamType::Flags, "off"));
    // Entries of another data type, or of none of the four, are not stored.
    EXPECT_EQ(Get<std::string>(1, 1, 1, "Labels", TParamType::Flags, "given"), "bye");
    EXPECT_EQ(Get<std::string>(1, 1, 1, "Label", TParamType::String), "door");
    EXPECT_EQ(Get<unsigned char>(1, 1, 1, "Skin", TParamType::Texture), 1); // 257 keeps its low 8 bits
    EXPECT_EQ(Get<unsigned char>(1, 1, 1, "Floor Mark", TParamType::FloorDecal), 3);
    EXPECT_EQ(Get<unsigned char>(1, 1, 1, "Ceiling Mark", TParamType::CeilingDecal), 4);
    EXPECT_EQ(Get<unsigned char>(1, 1, 1, "Mark", TParamType::Decal), 5);
    EXPECT_TRUE(Get<bool>(1, 1, 1, "Placement", TParamType::Stack, "3"));
    EXPECT_TRUE(Get<bool>(1, 1, 1, "Placement", TParamType::Stack, "5"));
    EXPECT_FALSE(Get<bool>(1, 1, 1, "Placement", TParamType::Stack, "1"));
    EXPECT_EQ(Get<unsigned>(1, 1, 1, "ID", TParamType::ID), 4000000000u);
    EXPECT_EQ(Get<unsigned>(1, 1, 1, "Second ID", TParamType::ID), 0u);
  }

  TEST_F(MapLoadTest, LightsAndSectors)
  {
    // Light positions sit at cell centres, for example x 1.5 for column 1. When no colour is
    // given, or the colour has fewer than three parts, the light is white, 255,255,255.
    ASSERT_TRUE(LoadFixture("lights_and_sectors.json"));
    ASSERT_EQ(mHandler.mLights.size(), 4u);
    struct Expected
    {
      float x, y, height, brightness;
      std::optional<std::uint32_t> id;
      std::array<std::uint8_t, 3> color;
    };
    // In the second light's colour, 300 keeps 300 - 256 = 44 and -1 becomes 255.
    const Expected expected[] = {
      {1.5f, 2.5f, 0.0f, 2.5f, std::nullopt, {255, 255, 255}}, // brightness only
      {3.5f, 0.5f, 0.6f, 0.75f, 7u, {10, 44, 255}},            // "10,300,-1" keeps the low 8 bits
      {0.5f, 0.5f, 0.0f, 1.0f, std::nullopt, {255, 255, 255}}, // "10,20" is no colour
      {2.5f, 2.5f, 0.0f, 4.0f, std::nullopt, {1, 2, 3}},       // the ceiling's light comes after the floor's
    };
    for (std::size_t i = 0; i < 4; ++i)
    {
      SCOPED_TRACE(i);
      const Light& light = mHandler.mLights[i];
      EXPECT_FLOAT_EQ(light.x, expected[i].x);
      EXPECT_FLOAT_EQ(light.y, expected[i].y);
      EXPECT_FLOAT_EQ(light.height, expected[i].height);
      EXPECT_FLOAT_EQ(light.brightness, expected[i].brightness);
      EXPECT_EQ(light.id, expected[i].id);
      EXPECT_EQ(light.color, expected[i].color);
    }

    // Sectors keep their file order. A sector may list no next IDs, and a negative start
    // coordinate such as -1 is accepted.
    ASSERT_EQ(mHandler.mSectors.size(), 3u);
    const Sector& first = mHandler.mSectors[0];
    EXPECT_EQ(first.id, 1u);
    EXPECT_EQ(first.nextIDs, (std::vector<std::uint32_t>{2, 3}));
    EXPECT_EQ(std::vector<int>({first.startX, first.startY, first.endX, first.endY}), std::vector<int>({0, 0, 2, 3}));
    EXPECT_EQ(mHandler.mSectors[1].id, 2u);
    EXPECT_TRUE(mHandler.mSectors[1].nextIDs.empty());
    EXPECT_EQ(mHandler.mSectors[2].startX, -1);
  }

  TEST_F(MapLoadTest, ReloadReplacesLightsAndSectors)
  {
    // Loading a second map must empty the lights and sectors of the first rather than add to them.
    ASSERT_TRUE(LoadFixture("lights_and_sectors.json"));
    ASSERT_TRUE(Load(MapText()));
    EXPECT_TRUE(mHandler.mLights.empty());
    EXPECT_TRUE(mHandler.mSectors.empty());
  }

  TEST_F(MapLoadTest, RefusedDocuments)
  {
    // Each case below changes one key of the valid default map, or wraps one bad entry in a layer
    // array.
    const auto layerWith = [](const std::string& entry) { return "[" + entry + "]"; };
    const std::pair<const char*, MapText> cases[] = {
      {"map version 1.1", MapText().Set("MapVersion", "\"1.1\"")},
      {"no editor version", MapText().Remove("VLMEdVersion")},
      {"other ID", MapText().Set("ID", "\"VLMMAP2\"")},
      {"other definition", MapText().Set("MapDefinition", "\"extra\"")},
      {"no name", MapText().Remove("Name")},
      {"no ceiling layer", MapText().Remove("Ceiling")},
      {"layer is an object", MapText().Set("Floor", "{}")},
      {"width not a number", MapText().Set("Width", "\"wide\"")},
      {"zero width", MapText().Set("Width", "0")},
      {"negative height", MapText().Set("Height", "-2")},
      {"too wide", MapText().Set("Width", "257")},
      {"column outside", MapText().Set("Walls", layerWith(R"({"X": 4, "Y": 0, "TypeID": 1})"))},
      {"row outside", MapText().Set("Walls", layerWith(R"({"X": 0, "Y": -1, "TypeID": 1})"))},
      {"no column", MapText().Set("Walls", layerWith(R"({"Y": 0, "TypeID": 1})"))},
      {"no type", MapText().Set("Walls", layerWith(R"({"X": 0, "Y": 0})"))},
      {"type beyond the table", MapText().Set("Walls", layerWith(R"({"X": 0, "Y": 0, "TypeID": 4})"))},
      {"negative type", MapText().Set("Walls", layerWith(R"({"X": 0, "Y": 0, "TypeID": -1})"))},
      {"type of 8 bits plus one", MapText().Set("Objects", layerWith(R"({"X": 0, "Y": 0, "TypeID": 257})"))},
      {"entry without name", MapText().Set("Walls", WallAt(0, 0, R"({"Type": "Texture", "Value": 1})"))},
      {"entry without type", MapText().Set("Walls", WallAt(0, 0, R"({"Name": "Texture", "Value": 1})"))},
      {"entry without value", MapText().Set("Walls", WallAt(0, 0, R"({"Type": "Texture", "Name": "Texture"})"))},
      {"number that does not parse",
       MapText().Set("Walls", WallAt(0, 0, R"({"Type": "Choices", "Name": "Type", "Value": "x"})"))},
      {"ID beyond 32 bits", MapText().Set("Walls", WallAt(0, 0, R"({"Type": "ID", "Name": "ID", "Value": 4294967296})"))},
      {"stack ID that the source lacks",
       MapText().Set("Walls", WallAt(0, 0, R"({"Type": "Stack", "Name": "Decal Placement",
                                             "SourceFileName": "placement.json", "Values": [{"ID": "6"}]})"))},
      {"stack source that cannot be read",
       MapText().Set("Walls", WallAt(0, 0, R"({"Type": "Stack", "Name": "Decal Placement",
                                             "SourceFileName": "missing.json", "Values": [{"ID": "1"}]})"))},
      {"light the type does not define",
       MapText().Set("Walls", WallAt(0, 0, R"({"Type": "double", "Name": "Light Source Brightness", "Value": 1})"))},
      {"light colour part not a number",
       MapText().Set("Floor", R"([{"X": 0, "Y": 0, "TypeID": 0, "Parameters": [
                                   {"Type": "Color", "Name": "Light Source Color", "Value": "10,20,x"},
                                   {"Type": "double", "Name": "Light Source Brightness", "Value": 1}]}])")},
      {"floor type without parameters but with a light",
       MapText().Set("Floor", R"([{"X": 0, "Y": 0, "TypeID": 1, "Parameters": [
                                   {"Type": "double", "Name": "Light Source Brightness", "Value": 1}]}])")},
      {"sector without end", MapText().Set("Sectors", R"([{"ID": 1, "StartX": 0, "StartY": 0, "EndX": 1}])")},
      {"sector ID not a number",
       MapText().Set("Sectors", R"([{"ID": "one", "StartX": 0, "StartY": 0, "EndX": 1, "EndY": 1}])")},
      {"sectors not an array", MapText().Set("Sectors", "{}")},
    };
    for (const auto& [description, map] : cases)
      EXPECT_FALSE(Load(map)) << description;

    // These texts are not a map object at all: an array, empty or blank text, an array of numbers,
    // or an object holding nothing but the ID.
    for (const char* text : {"[]", "", "   ", "[1, 2]", "{\"ID\": \"VLMMAP\"}"})
      EXPECT_FALSE(LoadText(text)) << text;
    // A missing file also returns false rather than throwing.
    EXPECT_FALSE(mHandler.Load(mFolder.Path().string() + "/no_such_map.json", FixtureBasePath()));
  }

  TEST_F(MapLoadTest, RefusedDocumentLeavesTheLoadedMapAsItWas)
  {
    // After the refused document, the test expects the earlier map's width, name, tiles and lights
    // to be kept unchanged.
    ASSERT_TRUE(LoadFixture("lights_and_sectors.json"));
    EXPECT_FALSE(Load(MapText().Set("Width", "9").Set("Ceiling", WallAt(0, 0, ""))));
    EXPECT_EQ(mHandler.mWidth, 4);
    EXPECT_EQ(mHandler.mMapName, "Lights and sectors");
    EXPECT_EQ(mHandler.mTiles.size(), 4u);
    EXPECT_EQ(mHandler.mLights.size(), 4u);
  }

  TEST_F(MapLoadTest, EntriesTheDefinitionsDoNotKnowAreIgnored)
  {
    // A name the definitions lack, a known name under the wrong kind, and an unknown kind are each
    // skipped without refusing the map. The wall's Texture therefore keeps its default of 0.
    ASSERT_TRUE(Load(MapText().Set("Walls", WallAt(0, 0, R"(
      {"Type": "Texture", "Name": "No such parameter", "Value": 3},
      {"Type": "Color", "Name": "Texture", "Value": "1,2,3"},
      {"Type": "Teleporter", "Name": "Texture"})"))));
    EXPECT_EQ(Get<unsigned char>(1, 0, 0, "Texture", TParamType::Texture), 0);
  }

  TEST_F(MapLoadTest, LayerWithoutDefinitionsRefusesEveryMap)
  {
    const std::vector<std::string> files = FixtureLayerFiles();
    // With definitions for only three of the four layers, every map is refused and no tiles are
    // made.
    mHandler.Init({files[0], files[1], files[2]}, FixtureBasePath());
    EXPECT_FALSE(Load(MapText()));
    EXPECT_TRUE(mHandler.mTiles.empty());
  }

  TEST_F(MapLoadTest, ErrorsOfTheReaderItselfReachTheCaller)
  {
    // The JSON here is cut off inside a string, and the reader's runtime_error comes through Load
    // to the caller, where a refused document would only return false.
    EXPECT_THROW(LoadText(R"({"ID": "VLMMAP)"), std::runtime_error);
  }
}
