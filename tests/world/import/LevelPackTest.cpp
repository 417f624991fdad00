// The levels folder read as packs: each file's title from its first line, else its name, and
// every level's identity beside it, the same wherever the level stands.
#include "support/TempDirectory.h"
#include "world/import/CustomLevelLibrary.h"
#include "world/level/LevelIdentity.h"

#include <gtest/gtest.h>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  const std::string Room = "#####\n#@$.#\n#####\n";

  TEST(LevelPackTest, APackIsTitledByTheLineItBeginsWithElseByItsFileName)
  {
    const struct
    {
      std::string text;
      const char* title;
    } cases[] = {
      {"Spring Collection\n\nTitle: One\n" + Room, "Spring Collection"},
      {"\n\n  Title: Winter Set  \r\n\r\nOne\n" + Room, "Winter Set"},
      {"; a comment first\n\n" + Room, "a.txt"},
      {"Title: One\n" + Room, "a.txt"},          // the first level's own title
      {"Lone\n\n" + Room, "a.txt"},               // read as the level's title
      {Room, "a.txt"},                            // a grid first
      {"-- ##\n\n" + Room, "a.txt"},              // nothing but grid characters
    };
    for (const auto& c : cases)
    {
      SCOPED_TRACE(c.text);
      TempDirectory folder;
      folder.Write("a.txt", c.text);
      const CustomLevelLibrary library = CustomLevelLibrary::Read(folder.Path());
      ASSERT_EQ(library.Files().size(), 1u);
      EXPECT_EQ(library.Files()[0].title, c.title);
    }
  }

  TEST(LevelPackTest, EveryLevelCarriesItsIdentityAndFormerKey)
  {
    TempDirectory folder;
    // The same level drawn mirrored in another file: one identity.
    folder.Write("a.txt", "Pack A\n\nOne\n" + Room + "\nTwo\n#######\n#@ $ .#\n#######\n");
    folder.Write("b.sok", "Mirrored\n#####\n#.$@#\n#####\n");
    const CustomLevelLibrary library = CustomLevelLibrary::Read(folder.Path());
    ASSERT_EQ(library.Files().size(), 2u);
    const CustomLevelFile& a = library.Files()[0];
    ASSERT_EQ(a.keys.size(), 2u);
    ASSERT_EQ(a.formerKeys.size(), 2u);
    EXPECT_EQ(a.keys[1], LevelIdentity::Of(a.levels[1]).key);
    EXPECT_EQ(a.formerKeys[1], LevelText::ContentKey(a.levels[1]));
    EXPECT_NE(a.keys[0], a.keys[1]);
    EXPECT_EQ(library.Files()[1].keys.at(0), a.keys[0]);
    EXPECT_EQ(library.Files()[1].title, "b.sok");
  }
}
