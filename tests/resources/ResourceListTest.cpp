/*
 * Checks ReadResourceList, which reads a JSON array of entries with Type, FileName, InternalName
 * and an optional TextureSize into a map keyed by InternalName, holding each entry's type and
 * details. Each test writes its JSON into a temporary folder and reads it from there. A file that
 * cannot be read gives an empty list, while malformed content throws a runtime_error whose message
 * is Prefix, naming the list file, followed by the reason.
 */
#include "resources/ResourceList.h"

#include "support/TempDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  class ResourceListTest : public ::testing::Test
  {
  protected:
    // Writes the JSON as resources.json in the temporary folder and reads it back from that path.
    ResourceList Read(const std::string& json) { return ReadResourceList(folder.Write("resources.json", json).string()); }

    std::string Prefix() const { return "Could not load resource list \"" + (folder.Path() / "resources.json").string() + "\": "; }

    TempDirectory folder;
  };

  TEST_F(ResourceListTest, ReadsEveryKindWithItsFileAndTileSize)
  {
    const ResourceList list = Read(R"([
      {"Type": "ConfigFile", "FileName": "data/menu.json", "InternalName": "Menu"},
      {"Type": "Texture", "FileName": "gfx/a.png", "InternalName": "A"},
      {"Type": "TextureArray", "FileName": "gfx/walls.png", "InternalName": "Walls", "TextureSize": 32},
      {"Type": "TextureArray", "FileName": "gfx/floors.png", "InternalName": "Floors", "TextureSize": "8"},
      {"Type": "TextureArray", "FileName": "gfx/hud.png", "InternalName": "Hud"},
      {"Type": "Sound", "FileName": "sfx/push.wav", "InternalName": "push.wav"},
      {"Type": "Music", "FileName": "music/theme.ogg", "InternalName": "Theme"},
      {"Type": "Map", "FileName": "maps/1.json", "InternalName": "Map1"},
      {"Type": "Shader", "FileName": "s.vert", "InternalName": "Vert"}
    ])");

    ASSERT_EQ(list.size(), 9u);
    EXPECT_EQ(list.at("Menu").first, ResourceType::ConfigFile);
    EXPECT_EQ(list.at("Menu").second.filePath, "data/menu.json");
    EXPECT_EQ(list.at("A").first, ResourceType::Texture);
    EXPECT_EQ(list.at("Walls").first, ResourceType::TextureArray);
    // TextureSize may be a number or a numeric string; left out, it stays empty.
    EXPECT_EQ(list.at("Walls").second.textureSize, 32u);
    EXPECT_EQ(list.at("Floors").second.textureSize, 8u);
    EXPECT_EQ(list.at("Hud").second.textureSize, std::nullopt);
    // The key is InternalName exactly as given, extension included.
    EXPECT_EQ(list.at("push.wav").first, ResourceType::Sound);
    EXPECT_EQ(list.at("Theme").first, ResourceType::Music);
    EXPECT_EQ(list.at("Map1").first, ResourceType::Map);
    EXPECT_EQ(list.at("Vert").first, ResourceType::Shader);
  }

  TEST_F(ResourceListTest, SkipsEntriesWithAnEmptyTextAndKeepsTheFirstOfARepeatedName)
  {
    const ResourceList list = Read(R"([
      {"Type": "Texture", "FileName": "a.png", "InternalName": ""},
      {"Type": "", "FileName": "b.png", "InternalName": "B"},
      {"Type": "Texture", "FileName": "", "InternalName": "C"},
      {"Type": "Texture", "FileName": "first.png", "InternalName": "Same"},
      {"Type": "Sound", "FileName": "second.wav", "InternalName": "Same"}
    ])");

    // Entries with an empty InternalName, Type or FileName are dropped, and for a repeated name
    // the first entry wins even when its type differs.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.at("Same").first, ResourceType::Texture);
    EXPECT_EQ(list.at("Same").second.filePath, "first.png");
  }

  TEST_F(ResourceListTest, AnUnreadableFileGivesAnEmptyList)
  {
    // Captures what the reader prints about the missing file, keeping test output quiet.
    testing::internal::CaptureStdout();
    const ResourceList list = ReadResourceList((folder.Path() / "missing.json").string());
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(list.empty());
  }

  struct BrokenList
  {
    const char* json;
    const char* reason;
  };

  class BrokenResourceListTest : public ResourceListTest, public ::testing::WithParamInterface<BrokenList>
  {
  };

  TEST_P(BrokenResourceListTest, FailsWithTheReasonBehindTheListsName)
  {
    try
    {
      // Every broken case must throw before FAIL is reached.
      Read(GetParam().json);
      FAIL() << "no error";
    }
    catch (const std::runtime_error& error)
    {
      EXPECT_EQ(error.what(), Prefix() + GetParam().reason);
    }
  }

  // Type names are case-sensitive, a missing FileName is an error, a non-numeric TextureSize
  // string fails in the number conversion with its own message, and each entry must be an object
  // inside a top-level array.
  INSTANTIATE_TEST_SUITE_P(
    Errors, BrokenResourceListTest,
    ::testing::Values(BrokenList{R"({"Type": "Texture"})", "Value is not an array!"},
                      BrokenList{R"([{"Type": "texture", "FileName": "a.png", "InternalName": "A"}])",
                                 "Unknown resource type \"texture\" was provided!"},
                      BrokenList{R"([{"Type": "Texture", "InternalName": "A"}])", "Key was not found in object!"},
                      BrokenList{R"([{"Type": "TextureArray", "FileName": "a.png", "InternalName": "A",
                                      "TextureSize": "big"}])",
                                 "stoul"},
                      BrokenList{R"([[1, 2]])", "Value is not an object!"}));
}
