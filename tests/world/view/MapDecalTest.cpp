// Decals of map tiles: placement, the chain of animation frames, colour replacement and
// the errors of broken decal definitions.
#include "world/map/Map.h"

#include "world/GameWorld.h"
#include "world/WorldTestSupport.h"
#include "kelJSON/ExpectThrowMessage.h"
#include "kelJSON/kelJSONStream.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  // Passed through only: StillDecal checks that both come back unchanged in the created decal.
  const GLuint TextureArray = 77;
  const unsigned DecalID = 5;

  // Each test loads the decals map fixture and parses the decal definitions into mDecals. Every
  // Add then builds a decal onto the one shape, and Created reads the latest.
  class MapDecalTest : public ::testing::Test
  {
  protected:
    void SetUp() override
    {
      mMap = std::make_unique<Map>(&mWorld.Context());
      InitFixtureDefinitions(mMap->GetMapHandler());
      ASSERT_TRUE(mMap->GetMapHandler().Load(WorldFixture("data/maps/decals.json"), FixtureBasePath()));
      kelJSON::kelJSONStream stream;
      ASSERT_TRUE(stream.ParseFile(WorldFixture("data/base/defs/decals.json"), mDecals, kelJSON::kelJSONType::JSON));
    }

    // The floor decal of the cell: (1, 0) is placed North and South, (2, 0) on every key,
    // (0, 0) nowhere.
    std::vector<DecalDirection> Add(std::uint8_t decal, int x = 1, int y = 0, bool help = true)
    {
      // Tile type 0's parameters and the loaded tiles give the placement keys of tile (x, y). help
      // is the in-game help default, which a decal definition can override.
      return mMap->AddDecal(MapHandler::GetTileParams(0), mMap->GetMapHandler().mTiles, mDecals, mShape, TextureArray,
                            DecalID, decal, x, y, 0, help);
    }

    // Throws rather than dereferencing a null decal, so a test that expected one fails with a
    // message.
    const Decal& Created() const
    {
      if (!mShape.GetDecal())
        throw std::runtime_error("no decal was created");
      return *mShape.GetDecal();
    }

    GameWorld mWorld;
    std::unique_ptr<Map> mMap;
    kelJSON::kelJSONData mDecals;
    Shape mShape{glm::vec2(1.0f, 0.0f)};
  };

  TEST_F(MapDecalTest, DecalZeroAddsNothing)
  {
    // Tile (2, 0) carries every placement key, so decal 0 means no decal whatever the placement.
    EXPECT_TRUE(Add(0, 2, 0).empty());
    EXPECT_FALSE(mShape.mHasDecal);
    EXPECT_EQ(mShape.GetDecal(), nullptr);
  }

  TEST_F(MapDecalTest, PlacementKeysGiveTheDirectionsInKeyOrder)
  {
    using enum DecalDirection;
    EXPECT_EQ(Add(1, 1, 0), (std::vector<DecalDirection>{North, South}));
    EXPECT_EQ(Created().directions, (std::vector<DecalDirection>{North, South}));
    // The directions follow the order of the tile's keys, with All first for (2, 0).
    EXPECT_EQ(Add(1, 2, 0), (std::vector<DecalDirection>{All, North, East, South, West}));

    // No key set: the decal is still made, shown on no face.
    EXPECT_TRUE(Add(1, 0, 0).empty());
    EXPECT_TRUE(mShape.mHasDecal);
    EXPECT_TRUE(Created().directions.empty());
  }

  TEST_F(MapDecalTest, StillDecal)
  {
    Add(1, 1, 0, true);
    const Decal& decal = Created();
    EXPECT_EQ(decal.frames, std::vector<unsigned>{1});
    EXPECT_EQ(decal.currentLayer, 1u);
    EXPECT_EQ(decal.decalID, DecalID);
    EXPECT_EQ(decal.textureArray, TextureArray);
    EXPECT_EQ(decal.baseID, 1u);
    EXPECT_FALSE(decal.isAnimated);
    EXPECT_EQ(decal.frameChangeTime, 0.0f);
    EXPECT_EQ(decal.additionalInformation->type, DecalType::Generic);
    EXPECT_FALSE(decal.additionalInformation->displayNameID.has_value());
    EXPECT_FALSE(decal.replaceableColors.has_value());
    EXPECT_FALSE(decal.replacementColors.has_value());
    EXPECT_FALSE(decal.replacementDecalID.has_value());
    EXPECT_TRUE(decal.renderInGameHelp); // the default given by the map

    Add(6);
    EXPECT_FALSE(Created().isAnimated); // "IsAnimated" false with a base ID
    EXPECT_EQ(Created().frameChangeTime, 0.0f);
    EXPECT_EQ(Created().baseID, 6u);
  }

  // Entering a chain anywhere lists frames from that entry round to the one before it, and the
  // current layer is the entry: from 4, the chain 3, 4, 5 becomes 4, 5, 3.
  TEST_F(MapDecalTest, FramesFollowTheChainFromAnyEntry)
  {
    const std::pair<std::uint8_t, std::vector<unsigned>> cases[] = {
      {3, {3, 4, 5}}, {4, {4, 5, 3}}, {5, {5, 3, 4}}, {16, {16}}, {17, {17, 18}}, {15, {15}}};
    for (const auto& [decal, frames] : cases)
    {
      Add(decal);
      EXPECT_EQ(Created().frames, frames) << int(decal);
      EXPECT_EQ(Created().currentLayer, frames.front());
    }
  }

  TEST_F(MapDecalTest, AnimatedDecalCollectsTheColoursOfItsFrames)
  {
    Add(3);
    const Decal& decal = Created();
    EXPECT_TRUE(decal.isAnimated);
    EXPECT_EQ(decal.frameChangeTime, 1.5f); // the first entry's time
    EXPECT_EQ(decal.baseID, 3u);
    EXPECT_EQ(decal.replaceableColors, (std::vector<glm::vec3>{{255, 0, 255}, {0, 255, 255}}));
    EXPECT_EQ(decal.replacementColors, (std::vector<glm::vec3>{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_TRUE(decal.isGlowingReplacementColor); // the last frame that says so wins

    Add(4);
    // Colours are gathered frame by frame along the chain, so entering at 4 lists the same two in
    // the other order.
    EXPECT_EQ(Created().replaceableColors, (std::vector<glm::vec3>{{0, 255, 255}, {255, 0, 255}}));
    EXPECT_FALSE(Created().isGlowingReplacementColor);

    Add(17); // only the second frame has a replacement colour
    EXPECT_FALSE(Created().replaceableColors.has_value());
    EXPECT_EQ(Created().replacementColors, (std::vector<glm::vec3>{{7, 8, 9}}));
  }

  TEST_F(MapDecalTest, TypeNamesAndExtras)
  {
    Add(14, 1, 0, true);
    const Decal& decal = Created();
    EXPECT_EQ(decal.additionalInformation->type, DecalType::Special);
    EXPECT_EQ(decal.additionalInformation->displayNameID, "Decals.Lever");
    EXPECT_EQ(decal.replacementDecalID, 2u);
    // Decal 14's definition turns in-game help off although Add passed true.
    EXPECT_FALSE(decal.renderInGameHelp);

    Add(15);
    EXPECT_EQ(Created().additionalInformation->type, DecalType::Generic);
  }

  TEST_F(MapDecalTest, BrokenDefinitionsAreErrors)
  {
    const std::pair<std::uint8_t, const char*> cases[] = {
      {2, "No base ID set for animated decal!"},
      {7, "No \"FrameChangeTime\" has been set, even though \"IsAnimated\" has been set to \"true\"!"},
      {8, "Replaceable color must have 3 color values!"},
      {9, "Replacement color must have 3 color values!"},
      {10, "The \"NextFrameID\" chain of decal 10 loops at decal 11 without returning to it!"},
      {19, "Value is not an object!"},
      {20, "Value is not an object!"},
    };
    // EXPECT_THROW_MESSAGE checks both the exception type and the message.
    for (const auto& [decal, message] : cases)
      EXPECT_THROW_MESSAGE(Add(decal), std::runtime_error, message);
    // A number that does not parse fails inside std::stoi with invalid_argument.
    EXPECT_THROW_MESSAGE(Add(21), std::invalid_argument, "stoi");
    EXPECT_THROW(Add(13), std::out_of_range); // "NextFrameID" beyond the document
    EXPECT_THROW(Add(22), std::out_of_range); // decal number beyond the document
  }

  TEST_F(MapDecalTest, TileWithoutPlacementIsAnError)
  {
    // Floor type 1 has no parameters at all.
    EXPECT_THROW_MESSAGE(Add(1, 0, 1), std::runtime_error, "Unknown parameter!");
  }
}
