// The map list: entries in document order, lookup by number and the highest number.
#include "world/map/MapManager.h"

#include "kelJSON/ExpectThrowMessage.h"
#include "resources/ConfigHandle.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  // Each test gets a fresh temporary folder, a single ConfigHandle that is reused for every list
  // document, and a MapManager that has not been initialised.
  class MapManagerTest : public ::testing::Test
  {
  protected:
    // Writes the content to maplist.json in the temporary folder and resets mList before loading,
    // so nothing from an earlier document is left in it. The caller then passes the handle's
    // address to Init, which works because mList is a member that outlives the call.
    ConfigHandle& List(const std::string& content)
    {
      mList = ConfigHandle();
      mList.Load(mFolder.Write("maplist.json", content).string());
      return mList;
    }

    TempDirectory mFolder;
    ConfigHandle mList;
    MapManager mManager;
  };

  TEST_F(MapManagerTest, EntriesFollowTheDocument)
  {
    // Init returns the number of entries, 3 here. ID is read both from the number 2 and from the
    // text "7", the number 5 given as FilePath comes back as the text "5", and an empty
    // SourceFilePath is accepted.
    EXPECT_EQ(mManager.Init(&List(R"([
      {"ID": 2, "FilePath": "data/maps/", "FileName": "b.json", "SourceFilePath": "data/base/"},
      {"ID": "7", "FilePath": "x/", "FileName": "c.json", "SourceFilePath": "y/"},
      {"ID": 4, "FilePath": 5, "FileName": "d.json", "SourceFilePath": ""}
    ])")), 3u);
    const auto& entries = mManager.GetMapEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0]->id, 2u);
    EXPECT_EQ(entries[0]->filePath + entries[0]->fileName, "data/maps/b.json");
    EXPECT_EQ(entries[0]->sourceFilePath, "data/base/");
    EXPECT_EQ(entries[1]->id, 7u);
    EXPECT_EQ(entries[2]->filePath, "5");
    // Init only lists the entries. No map is created, so each entry's map pointer stays null until
    // a caller fills it in.
    EXPECT_EQ(entries[2]->map, nullptr);

    // The lookup returns the entry the vector itself owns, not a copy. ID 3 is not listed, so it
    // gives null. The highest ID is 7 even though 7 is the second entry, so it is a maximum over
    // the IDs, not the last one read.
    EXPECT_EQ(mManager.GetMapEntry(7), entries[1].get());
    EXPECT_EQ(mManager.GetMapEntry(3), nullptr);
    EXPECT_EQ(mManager.GetHigestMapID(), 7u);
  }

  TEST_F(MapManagerTest, RepeatedNumberFindsTheFirstEntry)
  {
    // Both entries carry ID 3, so the lookup stops at the first match in document order.
    mManager.Init(&List(R"([
      {"ID": 3, "FilePath": "", "FileName": "first.json", "SourceFilePath": ""},
      {"ID": 3, "FilePath": "", "FileName": "second.json", "SourceFilePath": ""}
    ])"));
    ASSERT_NE(mManager.GetMapEntry(3), nullptr);
    EXPECT_EQ(mManager.GetMapEntry(3)->fileName, "first.json");
  }

  TEST_F(MapManagerTest, EmptyListHasNoEntries)
  {
    // The highest ID is 0 both before Init and after an empty array. Looking up 0 still finds
    // nothing, so 0 never stands for an entry.
    EXPECT_EQ(mManager.GetHigestMapID(), 0u);
    EXPECT_EQ(mManager.Init(&List("[]")), 0u);
    EXPECT_TRUE(mManager.GetMapEntries().empty());
    EXPECT_EQ(mManager.GetHigestMapID(), 0u);
    EXPECT_EQ(mManager.GetMapEntry(0), nullptr);
  }

  TEST_F(MapManagerTest, DocumentErrorsReachTheCaller)
  {
    // The three cases are an object where an array belongs, an entry without FileName, and an
    // array element that is not an object. A fresh manager is used for each case, so the empty
    // check sees only what that one failed Init left behind.
    const std::pair<const char*, const char*> runtimeErrors[] = {
      {R"({"ID": 1, "FilePath": "", "FileName": "", "SourceFilePath": ""})", "Value is not an array!"},
      {R"([{"ID": 1, "FilePath": "", "SourceFilePath": ""}])", "Key was not found in object!"},
      {R"([[1]])", "Value is not an object!"},
    };
    for (const auto& [content, message] : runtimeErrors)
    {
      MapManager manager;
      EXPECT_THROW_MESSAGE(manager.Init(&List(content)), std::runtime_error, message);
      EXPECT_TRUE(manager.GetMapEntries().empty());
    }
    // Bad ID text and a number beyond the range of int reach the caller as the exceptions stoi
    // throws itself, not as runtime_error.
    EXPECT_THROW_MESSAGE(mManager.Init(&List(R"([{"ID": "x", "FilePath": "", "FileName": "", "SourceFilePath": ""}])")),
                         std::invalid_argument, "stoi");
    EXPECT_THROW_MESSAGE(
      mManager.Init(&List(R"([{"ID": 5000000000, "FilePath": "", "FileName": "", "SourceFilePath": ""}])")),
      std::out_of_range, "stoi");
  }

  TEST_F(MapManagerTest, ListThatCouldNotBeReadIsNoArray)
  {
    // Loading a missing file does not throw here. The failure only shows when Init finds no array.
    ConfigHandle unread;
    unread.Load(mFolder.Path().string() + "/missing.json");
    EXPECT_THROW_MESSAGE(mManager.Init(&unread), std::runtime_error, "Value is not an array!");
  }
}
