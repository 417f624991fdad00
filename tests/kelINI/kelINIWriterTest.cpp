/*
 * Checks how kelINIStream::WriteFile lays out sections, pairs, arrays and comments in compact and
 * spaced form, and that written files read back to the same values. It also checks how each byte
 * order mark changes the bytes and what ConvertToEscapedString produces. FillSettings builds one
 * document with a global comment, quoted values, inline and section comments, anonymous and named
 * arrays, and a section with no entries. Write saves the document and returns the raw bytes for
 * exact comparison.
 */
#include "kelINI/kelINIEscaping.h"

#include "kelINITestFile.h"

#include "../kelJSON/ExpectThrowMessage.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

using namespace kelINI;

namespace
{
  class kelINIWriter : public kelINITestFile
  {
  protected:
    // The file is read back in binary mode so its \r\n line endings arrive unchanged.
    std::string Write(bool spaced, kelINIBOMType bom = kelINIBOMType::None)
    {
      const std::string path = (mFolder.Path() / "written.ini").string();
      EXPECT_TRUE(mDocument.WriteFile(path, spaced, bom));
      std::ifstream file(path, std::ios::binary);
      std::ostringstream content;
      content << file.rdbuf();
      return content.str();
    }

    void FillSettings()
    {
      mDocument.GetSection("KI_Global").SetComment("KI_C_1", "settings", kelINIPosition::Bottom);
      mDocument.SetValue("Audio", "MusicVolume", "64", false);
      mDocument.GetSection("Audio").GetKeyValuePair("MusicVolume")->SetInlineComment("half");
      mDocument.SetValue("Audio", "Name", "John Smith", true);
      mDocument.GetSection("Audio").mComment = "sound";
      // Setting a value creates the section, and clearing its entries then leaves a section that
      // exists but holds nothing.
      mDocument.SetValue("Empty", "x", "", false);
      mDocument.GetSection("Empty").mEntries.clear();
      mDocument.GetSection("Audio").SetArrayEntry("Keys", "26", false, false, "", "", false);
      mDocument.GetSection("Audio").SetArrayEntry("Keys", "22", false, false, "", "", false);
      mDocument.SetValue("Video", "Width", "1280", false);
      mDocument.GetSection("Video").SetArrayEntry("Pad", "3", false, true, "a", "Up", true);
      mDocument.GetSection("Video").SetEmptyLine("KI_EL_1", kelINIPosition::Bottom);
    }
  };
} // namespace

TEST_F(kelINIWriter, CompactLayout)
{
  FillSettings();
  // Compact layout puts no spaces around =. Inline and section comments follow the text directly
  // as a semicolon and one space, and every line shown ends in the default \r\n.
  EXPECT_EQ(Write(false), "; settings\r\n"
                          "[Audio]; sound\r\n"
                          "MusicVolume=64; half\r\n"
                          "Name=\"John Smith\"\r\n"
                          "Keys[]=26\r\n"
                          "Keys[]=22\r\n"
                          "[Empty]\r\n"
                          "[Video]\r\n"
                          "Width=1280\r\n"
                          "Pad[Up]=3; a\r\n");
}

TEST_F(kelINIWriter, SpacedLayoutLeavesABlankLineAfterEachSection)
{
  FillSettings();
  // Spaced layout adds spaces around = and before ;, and leaves a blank line after every section,
  // including the global one and the last one.
  EXPECT_EQ(Write(true), "; settings\r\n"
                         "\r\n"
                         "[Audio] ; sound\r\n"
                         "MusicVolume = 64 ; half\r\n"
                         "Name = \"John Smith\"\r\n"
                         "Keys[] = 26\r\n"
                         "Keys[] = 22\r\n"
                         "\r\n"
                         "[Empty]\r\n"
                         "\r\n"
                         "[Video]\r\n"
                         "Width = 1280\r\n"
                         "Pad[Up] = 3 ; a\r\n"
                         "\r\n");
}

TEST_F(kelINIWriter, AnEmptyGlobalSectionHasNoLines)
{
  mDocument.SetValue("Video", "Width", "1280", false);
  // A global section without entries writes no lines at all, and here the last line has no
  // trailing line ending.
  EXPECT_EQ(Write(false), "[Video]\r\nWidth=1280");
}

TEST_F(kelINIWriter, WhatIsWrittenReadsBackTheSame)
{
  FillSettings();
  // The value mixes quotes, a semicolon, a backslash, a tab, brackets and multi-byte characters,
  // so its exact return depends on both writing and reading handling every one of them.
  mDocument.SetValue("Text", "Tricky", "say \"hi\"; a\\b\t[x] \xC3\xA9 \xF0\x9F\x98\x80 'q", true);
  const std::string written = Write(false);
  // The copy keeps the written value to compare with after mDocument is replaced.
  kelINIStream original = mDocument;

  mDocument = kelINIStream();
  ASSERT_TRUE(Read(written));
  EXPECT_EQ(mDocument.GetValue("Text", "Tricky", ""), original.GetValue("Text", "Tricky", "-"));
  EXPECT_EQ(mDocument.GetValue("Audio", "Name", ""), "John Smith");
  EXPECT_EQ(Entry("Audio", 0).mInlineComment, "half");
  EXPECT_EQ(Entry("Audio", 2).mElements.size(), 2u);
  EXPECT_EQ(Entry("Video", 1).mElements[0].mKey, "Up");
  EXPECT_FALSE(mDocument.HasSection("Empty")) << "a header alone creates no section";
  // [Empty] has no entries and so disappears on reread, which means writing again gives the first
  // output with everything from [Empty] up to [Video] cut out.
  EXPECT_EQ(Write(false),
            written.substr(0, written.find("[Empty]")) + written.substr(written.find("[Video]")));
}

TEST_F(kelINIWriter, AnUnquotedCommentCharacterStartsAComment)
{
  // An unquoted value is written as it is, so its semicolon becomes an inline comment when the
  // file is read again.
  mDocument.SetValue("Text", "Plain", "semi;colon", false);
  const std::string written = Write(false);
  mDocument = kelINIStream();
  ASSERT_TRUE(Read(written));
  EXPECT_EQ(mDocument.GetValue("Text", "Plain", ""), "semi");
  EXPECT_EQ(Entry("Text", 0).mInlineComment, "colon");
}

TEST_F(kelINIWriter, EveryByteOrderMarkAndEncoding)
{
  mDocument.SetValue("Audio", "Name", "Zo\xC3\xAB", false);
  // None and UTF8 write the non-ASCII character as a \x escape. The UTF-16 and UTF-32 cases start
  // with their mark followed by '[' in the chosen width and byte order.
  const std::pair<kelINIBOMType, std::string> cases[] = {
      {kelINIBOMType::None, "[Audio]\r\nName=Zo\\x00eb"},
      {kelINIBOMType::UTF8, "\xEF\xBB\xBF[Audio]\r\nName=Zo\\x00eb"},
      {kelINIBOMType::UTF16LE, std::string("\xFF\xFE[\0A\0", 6)},
      {kelINIBOMType::UTF16BE, std::string("\xFE\xFF\0[\0A", 6)},
      {kelINIBOMType::UTF32LE, std::string("\xFF\xFE\0\0[\0\0\0", 8)},
      {kelINIBOMType::UTF32BE, std::string("\0\0\xFE\xFF\0\0\0[", 8)},
  };
  for (const auto& [bom, start] : cases)
  {
    const std::string written = Write(false, bom);
    EXPECT_EQ(written.substr(0, start.size()), start) << static_cast<int>(bom);
    kelINIStream original = mDocument;
    mDocument = kelINIStream();
    ASSERT_TRUE(Read(written));
    EXPECT_EQ(mDocument.GetValue("Audio", "Name", ""), "Zo\xC3\xAB") << static_cast<int>(bom);
    // Restoring the document lets the next case write the same value.
    mDocument = original;
  }
}

TEST_F(kelINIWriter, UnwritablePathIsReported)
{
  const std::string path = (mFolder.Path() / "missing" / "config.ini").string();
  testing::internal::CaptureStdout();
  EXPECT_FALSE(mDocument.WriteFile(path, false, kelINIBOMType::None));
  // Failure returns false and prints the path, here with no trailing line feed.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unable to write INI file: " + path);
}

TEST(kelINIEscaping, EscapesForOutput)
{
  // Characters that have a letter escape use it, and 0x00, 0x07, 0x0E and 0x1E become \x with four
  // hex digits. Double quote and backslash are escaped, while slash, single quote and the INI
  // syntax characters pass through. A character above 0xFFFF becomes two surrogate escapes.
  const std::pair<std::string, std::string> cases[] = {
      {"\xC3\xA9", "\\x00e9"},
      {"\xF0\x9F\x98\x80", "\\xd83d\\xde00"},
      {"\b\t\n\v\f\r", "\\b\\t\\n\\v\\f\\r"},
      {"\"\\/'", "\\\"\\\\/'"},
      {std::string("\x00\x07\x0E\x1E\x1F", 5), "\\x0000\\x0007\\x000e\\x001e\x1F"},
      {"plain text;=[]", "plain text;=[]"},
  };
  for (const auto& [text, escaped] : cases)
    EXPECT_EQ(ConvertToEscapedString(text), escaped);
  // A lone continuation byte, a lead byte with nothing after it, a lead byte followed by a
  // non-continuation byte, a byte never valid in UTF-8, and an encoded surrogate are all rejected.
  for (const char* invalid : {"\x80", "\xC3", "\xE2\x82x", "\xFF", "\xED\xA0\xBD"})
    EXPECT_THROW_MESSAGE(ConvertToEscapedString(invalid), std::runtime_error, "Invalid UTF-8 sequence!");
}
