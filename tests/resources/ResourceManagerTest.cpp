/*
 * Tests ResourceManager under a live GL context. It covers whole resource lists read from a
 * temporary working directory and from the source tree, single loads of each kind, the lookup key
 * made of kind and name, and the exact error texts for missing or unsupported resources. Each test
 * gets a fresh temporary folder and a manager owned through a unique pointer. The pointer lets
 * TearDown destroy the manager before the base fixture tears the context down. ErrorOf turns one
 * LoadResource call into the text of the runtime_error it throws.
 */
#include "resources/ResourceManager.h"

#include "resources/ConfigHandle.h"
#include "resources/MusicHandle.h"
#include "resources/ResourceList.h"
#include "resources/SoundHandle.h"
#include "resources/TestPictures.h"
#include "resources/TextureHandle.h"
#include "support/GLTestContext.h"
#include "support/TempDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  // The root of the source tree; the shipped sound, music and resource list files are read from
  // here.
  const std::string SourceDir = VELLMARCH_SOURCE_DIR;

  class ResourceManagerTest : public GLTest
  {
  protected:
    // The textures must go while the OpenGL context is still there.
    void TearDown() override
    {
      // After this reset the reference manager refers to a destroyed object, which is harmless
      // only because no test code runs after TearDown.
      managerOwner.reset();
      GLTest::TearDown();
    }

    // Only std::runtime_error is caught, so any other exception escapes and fails the test. A load
    // that throws nothing gives "no error", which is what a test compares against to show that the
    // call succeeded.
    std::string ErrorOf(const std::string& name, ResourceType type, const ResourceInformation& information)
    {
      try
      {
        manager.LoadResource(name, type, information);
      }
      catch (const std::runtime_error& error)
      {
        return error.what();
      }
      return "no error";
    }

    TempDirectory folder;
    // Declared before manager, so the object exists when the reference below is bound to it during
    // member initialisation.
    std::unique_ptr<ResourceManager> managerOwner = std::make_unique<ResourceManager>();
    ResourceManager& manager = *managerOwner;
  };

  TEST_F(ResourceManagerTest, LoadsAResourceListFromTheWorkingDirectory)
  {
    Picture(4, 2).WritePng(folder.Path() / "plain.png");
    // With TextureSize 32, a 64 x 64 picture becomes an array whose layers are 32 pixels wide, as
    // checked below; the plain 4 x 2 picture keeps its width of 4.
    Picture(64, 64).WritePng(folder.Path() / "tiles.png");
    std::filesystem::create_directories(folder.Path() / "sfx");
    std::filesystem::copy_file(SourceDir + "/data/sfx/select.wav", folder.Path() / "sfx/select.wav");
    folder.Write("menu.json", R"({"Title": "Main"})");
    // The list is read into a map keyed by internal name (the next test unpacks it as name and
    // entry), so the two entries named Menu cannot both survive the reading.
    folder.Write("data/base/resources.json", R"([
      {"Type": "Texture", "FileName": "plain.png", "InternalName": "Plain"},
      {"Type": "TextureArray", "FileName": "tiles.png", "InternalName": "Tiles", "TextureSize": 32},
      {"Type": "Sound", "FileName": "sfx/select.wav", "InternalName": "select.wav"},
      {"Type": "ConfigFile", "FileName": "menu.json", "InternalName": "Menu"},
      {"Type": "Sound", "FileName": "menu.json", "InternalName": "Menu"}
    ])");

    // From here on, both the list path and every file name inside the list resolve against the
    // temporary folder.
    const ScopedWorkingDirectory inFolder(folder.Path());
    manager.LoadResources(ReadResourceList(ResourceListFilePath));

    const auto* plain = manager.GetResource<TextureHandle>(ResourceType::Texture, "Plain");
    EXPECT_FALSE(plain->mIsArray);
    EXPECT_EQ(plain->mWidth, 4);
    const auto* tiles = manager.GetResource<TextureHandle>(ResourceType::TextureArray, "Tiles");
    EXPECT_TRUE(tiles->mIsArray);
    EXPECT_EQ(tiles->mWidth, 32);
    EXPECT_NE(manager.GetResource<SoundHandle>(ResourceType::Sound, "select.wav")->mChunk, nullptr);
    const auto* menu = manager.GetResource<ConfigHandle>(ResourceType::ConfigFile, "Menu");
    // The handle keeps the file name exactly as the list gave it, relative and unchanged.
    EXPECT_EQ(menu->mFilePath, "menu.json");
    ASSERT_NE(menu->mData, nullptr);
    EXPECT_EQ((*menu->mData)["Title"].toString(), "Main");
    // The second "Menu" entry never made it past the list.
    EXPECT_THROW(manager.GetResource<SoundHandle>(ResourceType::Sound, "Menu"), std::runtime_error);
  }

  // What the game loads at start: every entry of the shipped list must load.
  TEST_F(ResourceManagerTest, ShippedResourceListLoadsCompletely)
  {
    const ScopedWorkingDirectory inRepository(SourceDir);
    const ResourceList list = ReadResourceList(ResourceListFilePath);
    ASSERT_FALSE(list.empty());
    manager.LoadResources(list);
    for (const auto& [name, entry] : list)
    {
      // Only config files need a check of their own, because one that cannot be read still loads
      // without throwing and leaves mData null (see the last fixture test). The other kinds report
      // a failure by throwing.
      if (entry.first != ResourceType::ConfigFile)
        continue;
      EXPECT_NE(manager.GetResource<ConfigHandle>(entry.first, name)->mData, nullptr) << name;
    }
    // The shipped list must hold WallTextures as a texture array, not as a plain texture.
    EXPECT_TRUE(manager.GetResource<TextureHandle>(ResourceType::TextureArray, "WallTextures")->mIsArray);
  }

  TEST_F(ResourceManagerTest, TextureArraysWithoutATileSizeUseSixteenPixels)
  {
    const auto path = folder.Path() / "tiles.png";
    Picture(64, 64).WritePng(path);
    // std::nullopt leaves out the tile size, and the array falls back to 16 pixels, so a 64 x 64
    // picture gives layers 16 wide.
    manager.LoadResource("Tiles", ResourceType::TextureArray, {path.string(), std::nullopt});
    EXPECT_EQ(manager.GetResource<TextureHandle>(ResourceType::TextureArray, "Tiles")->mWidth, 16);
  }

  TEST_F(ResourceManagerTest, MissingResourceNamesItsKindAndName)
  {
    try
    {
      // An absent key throws instead of returning null; FAIL is reached only if nothing was
      // thrown.
      manager.GetResource<SoundHandle>(ResourceType::Sound, "nothing.wav");
      FAIL() << "no error";
    }
    catch (const std::runtime_error& error)
    {
      EXPECT_STREQ(error.what(), "The resource of type \"Sound\" with the internal name \"nothing.wav\" was not found!");
    }
  }

  TEST_F(ResourceManagerTest, KindAndNameTogetherMakeTheKey)
  {
    auto first = std::make_shared<TextureHandle>();
    first->mWidth = 1;
    auto second = std::make_shared<TextureHandle>();
    second->mWidth = 2;
    // A second add under an existing kind and name answers false and leaves the first handle in
    // place. The same name under another kind is a separate entry.
    EXPECT_TRUE(manager.AddResource(ResourceType::Texture, "Same", first));
    EXPECT_FALSE(manager.AddResource(ResourceType::Texture, "Same", second));
    EXPECT_TRUE(manager.AddResource(ResourceType::TextureArray, "Same", second));

    EXPECT_EQ(manager.GetResource<TextureHandle>(ResourceType::Texture, "Same")->mWidth, 1);
    EXPECT_EQ(manager.GetResource<TextureHandle>(ResourceType::TextureArray, "Same")->mWidth, 2);
    // Names are compared case-sensitively, so "same" does not find "Same".
    EXPECT_THROW(manager.GetResource<TextureHandle>(ResourceType::Texture, "same"), std::runtime_error);
  }

  TEST_F(ResourceManagerTest, LoadsMusic)
  {
    // The path is given whole, so this load needs no change of working directory.
    manager.LoadResource("Theme", ResourceType::Music, {SourceDir + "/data/music/theme.ogg", std::nullopt});
    EXPECT_NE(manager.GetResource<MusicHandle>(ResourceType::Music, "Theme")->mMusic, nullptr);
  }

  TEST_F(ResourceManagerTest, ReportsEveryLoadingFailure)
  {
    const std::string missing = (folder.Path() / "missing").string();
    EXPECT_EQ(ErrorOf("S", ResourceType::Sound, {missing, std::nullopt}),
              "Could not load sound called \"" + missing + "\"!");
    // The music message continues with more text after "! ", so only its start is compared; the
    // other kinds end right after the quoted path.
    EXPECT_THAT(ErrorOf("M", ResourceType::Music, {missing, std::nullopt}),
                ::testing::StartsWith("Could not load music called \"" + missing + "\"! "));
    EXPECT_EQ(ErrorOf("T", ResourceType::Texture, {missing, std::nullopt}),
              "Could not load image called \"" + missing + "\"!");
    // Map and Shader are recognised kinds that still fail, with a message different from the one
    // for a value outside the enumeration.
    EXPECT_EQ(ErrorOf("Level", ResourceType::Map, {missing, std::nullopt}), "Resource type not implemented yet!");
    EXPECT_EQ(ErrorOf("Vert", ResourceType::Shader, {missing, std::nullopt}), "Resource type not implemented yet!");
    EXPECT_EQ(ErrorOf("Odd", static_cast<ResourceType>(7), {missing, std::nullopt}), "Unknown resource type provided!");
  }

  TEST_F(ResourceManagerTest, ConfigFilesThatCannotBeReadStayEmptyWhileBrokenOnesFail)
  {
    // Any message printed for the unreadable file is captured and thrown away, so it stays out of
    // the test output.
    testing::internal::CaptureStdout();
    EXPECT_EQ(ErrorOf("Gone", ResourceType::ConfigFile, {(folder.Path() / "gone.json").string(), std::nullopt}),
              "no error");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(manager.GetResource<ConfigHandle>(ResourceType::ConfigFile, "Gone")->mData, nullptr);

    // A file that exists but holds malformed JSON throws, unlike the missing file above, which
    // loads with null data.
    const auto broken = folder.Write("broken.json", "[\"unterminated");
    EXPECT_THAT(ErrorOf("Broken", ResourceType::ConfigFile, {broken.string(), std::nullopt}),
                ::testing::StartsWith("Could not load JSON file: "));
  }

  TEST(ResourceTypeTest, TextsOfTheKinds)
  {
    EXPECT_EQ(ResourceTypeToString(ResourceType::ConfigFile), "ConfigFile");
    EXPECT_EQ(ResourceTypeToString(ResourceType::TextureArray), "TextureArray");
    EXPECT_EQ(ResourceTypeToString(ResourceType::Shader), "Shader");
    // A value with no matching kind gives "Unknown" rather than throwing, unlike the loading path,
    // which throws for it.
    EXPECT_EQ(ResourceTypeToString(static_cast<ResourceType>(7)), "Unknown");
  }
}
