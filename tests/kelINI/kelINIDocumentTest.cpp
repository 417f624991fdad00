/*
 * Tests the in-memory INI document with no file involved. A new kelINIStream starts with one
 * section named KI_Global and fixed syntax characters, and values are set and looked up by section
 * and key. kelINISection places comments, empty lines and array entries relative to keys it
 * already holds. The Keys helper flattens a section's entry order so that a placement can be
 * checked in one comparison. The last test covers the Split and CodePointToString utilities.
 */
#include "kelINI/kelINIStream.h"
#include "kelINI/kelINIUtils.h"

#include "../kelJSON/ExpectThrowMessage.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelINI;

namespace
{
  // Returns the keys of all entries in stored order, comment and empty-line entries included, so
  // an ordering test can compare one vector.
  std::vector<std::string> Keys(const kelINISection& section)
  {
    std::vector<std::string> keys;
    for (const kelINIData& entry : section.mEntries)
      keys.push_back(entry.mKey);
    return keys;
  }
} // namespace

TEST(kelINIDocument, ANewDocumentHoldsTheGlobalSection)
{
  // A default document already holds the global section and uses CRLF line endings with ; for
  // comments, double quotes and = as separator.
  const kelINIStream document;
  ASSERT_EQ(document.mSections.size(), 1u);
  EXPECT_EQ(document.mSections[0].mName, "KI_Global");
  EXPECT_EQ(document.mLineEnding, "\r\n");
  EXPECT_EQ(document.mCommentChar, ';');
  EXPECT_EQ(document.mQuoteChar, '"');
  EXPECT_EQ(document.mSeparatorChar, '=');
}

TEST(kelINIDocument, ValuesBySectionAndKey)
{
  kelINIStream document;
  EXPECT_EQ(document.GetValue("Video", "Width", "800"), "800");
  EXPECT_EQ(document.GetNumberOfKeys("Video"), 0u);

  // The third call reuses the existing Width entry and only replaces its value, so the section
  // ends with two keys rather than three.
  document.SetValue("Video", "Width", "1280", false);
  document.SetValue("Video", "Title", "My Game", true);
  document.SetValue("Video", "Width", "1920", false);
  EXPECT_TRUE(document.HasSection("Video"));
  // Section and key lookups are case sensitive.
  EXPECT_FALSE(document.HasSection("video"));
  EXPECT_TRUE(document.HasKey("Video", "Width"));
  EXPECT_FALSE(document.HasKey("Video", "width"));
  EXPECT_FALSE(document.HasKey("Audio", "Width"));
  EXPECT_EQ(document.GetValue("Video", "Width", ""), "1920");
  EXPECT_EQ(document.GetNumberOfKeys("Video"), 2u);
  EXPECT_TRUE(document.GetSection("Video").GetKeyValuePair("Title")->mQuoted);
  // GetKeyValuePair returns an iterator into mEntries, which is end() when the key is absent.
  EXPECT_EQ(document.GetSection("Video").GetKeyValuePair("none"),
            document.GetSection("Video").mEntries.end());
}

TEST(kelINIDocument, CommentsAndEmptyLinesGoWhereTheyAreAsked)
{
  kelINISection section{"S", std::nullopt, {}, 0, 0};
  section.SetKeyValuePair("a", "1", false);
  section.SetKeyValuePair("b", "2", false);
  section.SetComment("top", "t", kelINIPosition::Top);
  section.SetComment("bottom", "b", kelINIPosition::Bottom);
  section.SetComment("before", "x", kelINIPosition::Before, "b");
  section.SetEmptyLine("after", kelINIPosition::After, "a");
  // Setting a key that already exists changes nothing: top keeps both its place at the front and
  // its value t.
  section.SetComment("top", "ignored", kelINIPosition::Bottom);
  // Before puts x ahead of b and After puts the empty line right behind a, while Top and Bottom go
  // to the two ends.
  EXPECT_EQ(Keys(section), (std::vector<std::string>{"top", "a", "after", "before", "b", "bottom"}));
  EXPECT_EQ(section.mEntries[0].mValue, "t");

  // A missing anchor key throws the same message for comments and for empty lines.
  EXPECT_THROW_MESSAGE(section.SetComment("c", "x", kelINIPosition::After, "nothing"), std::runtime_error,
                       "\"nothing\" could not be found!");
  EXPECT_THROW_MESSAGE(section.SetEmptyLine("e", kelINIPosition::Before, "nothing"), std::runtime_error,
                       "\"nothing\" could not be found!");
}

TEST(kelINIDocument, ArrayEntriesAndInlineComments)
{
  kelINISection section{"S", std::nullopt, {}, 0, 0};
  // Both calls use the key Keys, so the second adds an element to the same Array entry instead of
  // creating a second entry.
  section.SetArrayEntry("Keys", "26", false, true, "up", "Up", true);
  section.SetArrayEntry("Keys", "22", true, false, "", "Down", true);
  ASSERT_EQ(section.mEntries.size(), 1u);
  const kelINIData& keys = section.mEntries[0];
  EXPECT_EQ(keys.mType, kelINIDataType::Array);
  EXPECT_TRUE(keys.mNamedElements);
  ASSERT_EQ(keys.mElements.size(), 2u);
  EXPECT_EQ(keys.mElements[0].mInlineComment, "up");
  EXPECT_EQ(keys.mElements[1].mKey, "Down");
  EXPECT_TRUE(keys.mElements[1].mQuoted);
  EXPECT_FALSE(keys.mElements[1].mInlineComment);

  kelINIData pair;
  pair.SetInlineComment("note");
  EXPECT_EQ(pair.mInlineComment, "note");
  // Passing an empty text clears the inline comment instead of storing an empty one.
  pair.SetInlineComment("");
  EXPECT_FALSE(pair.mInlineComment);
}

TEST(kelINIDocument, SplitAndCodePoints)
{
  using Parts = std::vector<std::string>;
  EXPECT_EQ(kelUtils::Split("Key=26,Button=3", ","), (Parts{"Key=26", "Button=3"}));
  // Empty pieces before, between and after separators are dropped.
  EXPECT_EQ(kelUtils::Split(",a,,b,", ","), (Parts{"a", "b"}));
  EXPECT_EQ(kelUtils::Split("", ","), (Parts{""}));
  EXPECT_EQ(kelUtils::Split("==", "="), (Parts{"=="}));

  // Code points below 0x80 take one UTF-8 byte, below 0x800 two, below 0x10000 three, and up to
  // 0x10FFFF four.
  EXPECT_EQ(CodePointToString(0x41), "A");
  EXPECT_EQ(CodePointToString(0xE9), "\xC3\xA9");
  EXPECT_EQ(CodePointToString(0x20AC), "\xE2\x82\xAC");
  EXPECT_EQ(CodePointToString(0x1F600), "\xF0\x9F\x98\x80");
  // 0x110000 is past the largest Unicode code point, so nothing is produced.
  EXPECT_EQ(CodePointToString(0x110000), "");
}
