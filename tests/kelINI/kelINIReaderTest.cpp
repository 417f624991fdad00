/*
 * Feeds INI text through kelINITestFile::Read, which writes it to a real file and calls ParseFile,
 * then checks the resulting sections, entries and printed output. The tests pin down how a line
 * splits into key, value and inline comment, and how comments and blank lines become numbered
 * entries. They also cover how array keys gather elements and how repeated reads merge into one
 * document. Syntax errors are gathered per line while escape errors are thrown at once. Byte order
 * marks and wide encodings are detected, and Encode builds the UTF-16 or UTF-32 bytes for those
 * cases.
 */
#include "kelINITestFile.h"

#include "../kelJSON/ExpectThrowMessage.h"

#include <stdexcept>

using namespace kelINI;

namespace
{
  class kelINIReader : public kelINITestFile
  {
  };

  // Writes each code point as width bytes and keeps only the low width bytes. For big endian the
  // first shift is the largest, so with width 2 the code point 0x41 becomes 00 41, while little
  // endian gives 41 00.
  std::string Encode(const std::u32string& text, std::size_t width, bool bigEndian)
  {
    std::string bytes;
    for (const char32_t c : text)
      for (std::size_t k = 0; k < width; ++k)
        bytes += static_cast<char>((c >> (8 * (bigEndian ? width - 1 - k : k))) & 0xFF);
    return bytes;
  }
} // namespace

TEST_F(kelINIReader, PairsLoseWhitespaceOutsideQuotes)
{
  // Whitespace outside quotes is removed from keys and values alike, so " W i d e = 1 2" gives key
  // Wide and value 12. Both = and : separate key from value, and only the first separator counts,
  // which keeps Clock's value as 12:30.
  ASSERT_TRUE(Read("Width = 1280\nName = \"John Smith\"\nPlain = John Smith\n W i d e = 1 2\nSingle='a b'\n"
                   "Time: 5\nClock=12:30\n"));
  const std::tuple<const char*, const char*, bool> expected[] = {
      {"Width", "1280", false},  {"Name", "John Smith", true}, {"Plain", "JohnSmith", false},
      {"Wide", "12", false},     {"Single", "a b", true},      {"Time", "5", false},
      {"Clock", "12:30", false},
  };
  for (const auto& [key, value, quoted] : expected)
  {
    EXPECT_EQ(mDocument.GetValue("KI_Global", key, "missing"), value) << key;
    EXPECT_EQ(mDocument.GetSection("KI_Global").GetKeyValuePair(key)->mQuoted, quoted) << key;
  }
  // Plain ASCII input without a byte order mark prints nothing.
  EXPECT_EQ(mOutput, "");
}

TEST_F(kelINIReader, OnlyAQuoteThatOpensTheValueProtectsIt)
{
  // A quote protects text only when it is the value's first character. In b the inner quotes stay
  // literal and the space is still dropped, and in c the semicolon still opens an inline comment.
  ASSERT_TRUE(Read("a = \"x ; [y]\" ; c\nb = x\"y z\"\nc = x\"y;z\"\nd = \"it's\"\n"));
  EXPECT_EQ(mDocument.GetValue("KI_Global", "a", ""), "x ; [y]");
  EXPECT_EQ(Entry("KI_Global", 0).mInlineComment, "c");
  EXPECT_EQ(mDocument.GetValue("KI_Global", "b", ""), "x\"yz\"");
  EXPECT_EQ(mDocument.GetValue("KI_Global", "c", ""), "x\"y");
  // The comment text keeps the unmatched quote that followed the semicolon.
  EXPECT_EQ(Entry("KI_Global", 2).mInlineComment, "z\"");
  EXPECT_EQ(mDocument.GetValue("KI_Global", "d", ""), "it's");
}

TEST_F(kelINIReader, CommentsAndEmptyLinesBecomeNumberedEntries)
{
  // Both ; and # start full-line comments. Comment and empty-line keys are numbered per section
  // from 1, so Audio restarts at KI_C_1. The comment after the [Audio] header becomes the
  // section's own comment rather than one of its entries.
  ASSERT_TRUE(Read(";a\n\n# b\n[Audio] ; sound\n;first\nMusicVolume=0.5 ; half\n;second\n\n[Video]\n;x\n"));
  const std::tuple<const char*, std::size_t, kelINIDataType, const char*, const char*> expected[] = {
      {"KI_Global", 0, kelINIDataType::Comment, "KI_C_1", "a"},
      {"KI_Global", 1, kelINIDataType::EmptyLine, "KI_EL_1", ""},
      {"KI_Global", 2, kelINIDataType::Comment, "KI_C_2", "b"},
      {"Audio", 0, kelINIDataType::Comment, "KI_C_1", "first"},
      {"Audio", 1, kelINIDataType::KeyValuePair, "MusicVolume", "0.5"},
      {"Audio", 2, kelINIDataType::Comment, "KI_C_2", "second"},
      {"Audio", 3, kelINIDataType::EmptyLine, "KI_EL_1", ""},
      {"Video", 0, kelINIDataType::Comment, "KI_C_1", "x"},
  };
  for (const auto& [section, index, type, key, value] : expected)
  {
    const kelINIData& entry = Entry(section, index);
    EXPECT_EQ(entry.mType, type) << section << index;
    EXPECT_EQ(entry.mKey, key) << section << index;
    EXPECT_EQ(entry.mValue, value) << section << index;
  }
  EXPECT_EQ(Entry("Audio", 1).mInlineComment, "half");
  EXPECT_EQ(mDocument.GetSection("Audio").mComment, "sound");
  // GetNumberOfKeys counts every entry, comments and empty lines included, so Audio's single pair
  // gives 4.
  EXPECT_EQ(mDocument.GetNumberOfKeys("Audio"), 4u);
}

TEST_F(kelINIReader, ArrayKeysCollectTheirElements)
{
  // An empty bracket pair makes anonymous elements and a name in brackets makes named ones. Lines
  // with the same base key merge into one Array entry, so Controls holds two elements and Key
  // becomes the section's second entry.
  ASSERT_TRUE(Read("[Controls]\nControls[]=a\nControls[] = \"b c\" ; note\nKey[up]=26\nKey[down]=22\n"));
  const kelINIData& anonymous = Entry("Controls", 0);
  EXPECT_EQ(anonymous.mType, kelINIDataType::Array);
  EXPECT_FALSE(anonymous.mNamedElements);
  ASSERT_EQ(anonymous.mElements.size(), 2u);
  EXPECT_EQ(anonymous.mElements[1].mValue, "b c");
  EXPECT_TRUE(anonymous.mElements[1].mQuoted);
  EXPECT_EQ(anonymous.mElements[1].mInlineComment, "note");

  const kelINIData& named = Entry("Controls", 1);
  EXPECT_TRUE(named.mNamedElements);
  ASSERT_EQ(named.mElements.size(), 2u);
  EXPECT_EQ(named.mElements[1].mKey, "down");
  EXPECT_EQ(named.mElements[1].mValue, "22");
}

TEST_F(kelINIReader, ARepeatedKeyReplacesValueAndComment)
{
  // The second a=2 overwrites the first entry in place and, having no comment of its own, clears
  // the old inline comment.
  ASSERT_TRUE(Read("a=1 ; old\na=2\n"));
  EXPECT_EQ(mDocument.GetNumberOfKeys("KI_Global"), 1u);
  EXPECT_EQ(Entry("KI_Global", 0).mValue, "2");
  EXPECT_FALSE(Entry("KI_Global", 0).mInlineComment);
}

TEST_F(kelINIReader, LineEndings)
{
  // CRLF, a lone CR and a lone LF all end a line, and a last line with no line ending is still
  // read.
  ASSERT_TRUE(Read("a=1\r\nb=2\rc=3\nd=4"));
  EXPECT_EQ(mDocument.GetNumberOfKeys("KI_Global"), 4u);
  EXPECT_EQ(mDocument.GetValue("KI_Global", "d", ""), "4");
}

TEST_F(kelINIReader, SectionsAreCreatedByTheirFirstEntry)
{
  // A header followed directly by another header creates no section, while a header that ends the
  // file does, as Last shows.
  ASSERT_TRUE(Read("[Skipped]\n[Audio]\nx=1\n[Last]\n"));
  EXPECT_FALSE(mDocument.HasSection("Skipped"));
  EXPECT_TRUE(mDocument.HasSection("Audio"));
  EXPECT_TRUE(mDocument.HasSection("Last"));
}

TEST_F(kelINIReader, ReadingAddsToTheDocument)
{
  // Reading a second file into the same document merges into existing sections, and comment
  // numbering continues from what is there. Audio ends up holding x, KI_C_1, y and then KI_C_2 at
  // index 3.
  ASSERT_TRUE(Read("[Audio] ; sound\nx=1\n;c\n"));
  ASSERT_TRUE(Read("[Audio]\ny=2\n;d\n"));
  EXPECT_EQ(mDocument.mSections.size(), 2u);
  EXPECT_EQ(mDocument.GetValue("Audio", "x", ""), "1");
  EXPECT_EQ(mDocument.GetValue("Audio", "y", ""), "2");
  EXPECT_EQ(Entry("Audio", 3).mKey, "KI_C_2");
  EXPECT_FALSE(mDocument.GetSection("Audio").mComment) << "a header without comment removes it";
}

TEST_F(kelINIReader, SyntaxErrorsAreCollectedPerLine)
{
  // Each case lists every message for its single bad line, each ending in a line feed. [Vid;eo]
  // reports two because the comment cuts the header off before its closing bracket.
  const std::pair<const char*, const char*> cases[] = {
      {"[Video\n", "Section end tag was not found!\n"},
      {"[Vi[deo]\n", "New section started within section tag!\n"},
      {"[Vid;eo]\n", "Found comment tag within section tag!\nSection end tag was not found!\n"},
      {"words\n", "No \"=\" or \":\" sign found!\n"},
      {"a[b=1\n", "Start section tag within key tag!\n"},
      {"a]b=1\n", "Close section tag within key tag!\n"},
      {"a;b=1\n", "Found comment tag within key tag!\n"},
      {"a=[x]\n", "Start section tag within value tag!\nClose section tag within value tag!\n"},
      {"a=\"open\n", "String end tag not defined!\n"},
      {"a='open\n", "String end tag not defined!\n"},
  };
  for (const auto& [text, messages] : cases)
  {
    // A fresh document per case keeps sections from earlier cases out of the next read.
    mDocument = kelINIStream();
    EXPECT_THROW_MESSAGE(Read(text), std::runtime_error,
                         std::string("Error while reading INI file: ") + messages);
  }
}

TEST_F(kelINIReader, AFailingLineKeepsWhatWasReadBefore)
{
  // Reading stops at the first line with a syntax error. a is kept, while b and every later line,
  // including the valid c, are not added.
  EXPECT_THROW(Read("a=1\nb\nc=3\n"), std::runtime_error);
  EXPECT_TRUE(mDocument.HasKey("KI_Global", "a"));
  EXPECT_FALSE(mDocument.HasKey("KI_Global", "b"));
  EXPECT_FALSE(mDocument.HasKey("KI_Global", "c"));
}

TEST_F(kelINIReader, UnicodeEscapes)
{
  // An escape is \x plus four hex digits, and a high and a low surrogate written one after the
  // other join into one four-byte UTF-8 character. When a non-hex digit follows, as in \x12G, only
  // the backslash is dropped, and a backslash at the very end of the file is dropped too.
  ASSERT_TRUE(Read("a=\\x00e9\\xd83d\\xde00\nb=\\x12G\nc=b\\x003bc\nd=\\x0041\\x0042\ne=end\\"));
  EXPECT_EQ(mDocument.GetValue("KI_Global", "a", ""), "\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(mDocument.GetValue("KI_Global", "b", ""), "x12G");
  // An escaped semicolon starts a comment like the character itself.
  EXPECT_EQ(mDocument.GetValue("KI_Global", "c", ""), "b");
  EXPECT_EQ(Entry("KI_Global", 2).mInlineComment, "c");
  EXPECT_EQ(mDocument.GetValue("KI_Global", "d", ""), "AB");
  EXPECT_EQ(mDocument.GetValue("KI_Global", "e", ""), "end");
}

TEST_F(kelINIReader, EscapeErrorsAreThrownAtOnce)
{
  // Escape errors are thrown without the reading prefix and without collecting further lines. An
  // unknown escape letter, a \x sequence cut off by the end of file, a second unit with a non-hex
  // digit, and a second unit outside the low surrogate range each have their own message.
  const std::pair<const char*, const char*> cases[] = {
      {"value=\\q\n", "Invalid escape character!"},
      {"value=\\x12", "Read beyond end of file, and found invalid unicode escape sequence!"},
      {"value=\\xd83d\\x12", "Read beyond end of file, and found invalid unicode escape sequence!"},
      {"value=\\xd83d\\x12G4\n", "Invalid code point for UTF-16 low surrogate pair!"},
      {"value=\\xd83d\\x0041\n", "Invalid code point range for UTF-16 low surrogate pair!"},
  };
  for (const auto& [text, message] : cases)
    EXPECT_THROW_MESSAGE(Read(text), std::runtime_error, message);
}

TEST_F(kelINIReader, FilesTooSmallOrMissingAreRefused)
{
  // An empty file and a file under six bytes make Read return false and print a reason instead of
  // throwing. The five-byte a=123 is rejected with its size.
  EXPECT_FALSE(Read(""));
  EXPECT_EQ(mOutput, "INI file is empty!\n");
  EXPECT_FALSE(Read("a=123"));
  EXPECT_EQ(mOutput, "INI file cannot be smaller than 6 bytes! (Size in bytes: 5)\n");

  // A missing file also returns false with a message and leaves the document with only its initial
  // global section.
  const std::string missing = (mFolder.Path() / "missing.ini").string();
  testing::internal::CaptureStdout();
  EXPECT_FALSE(mDocument.ParseFile(missing));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unable to open INI file: " + missing + "\n");
  EXPECT_EQ(mDocument.mSections.size(), 1u);
}

TEST_F(kelINIReader, EveryEncodingWithAndWithoutMark)
{
  // The same text, with one non-ASCII character inside quotes, is tried in every encoding both
  // with and without a byte order mark.
  const std::u32string text = U"[Audio]\r\nName=\"Zo\u00eb\"\r\n";
  const std::string utf8 = "[Audio]\r\nName=\"Zo\xC3\xAB\"\r\n";
  const auto message = [](const std::string& name)
  {
    return "INI file starts with " + name +
           " BOM! Please note that by default the BOM will be skipped, and removed in case the INI file gets "
           "saved and the BOM was not specified!\n";
  };
  // Without a mark, UTF-16 and UTF-32 in either byte order are still recognised and reported with
  // the same message as when the mark is present. UTF-8 without a mark prints nothing.
  const std::pair<std::string, std::string> cases[] = {
      {utf8, ""},
      {"\xEF\xBB\xBF" + utf8, message("UTF-8")},
      {"\xFF\xFE" + Encode(text, 2, false), message("UTF-16 Little Endian")},
      {Encode(text, 2, false), message("UTF-16 Little Endian")},
      {"\xFE\xFF" + Encode(text, 2, true), message("UTF-16 Big Endian")},
      {Encode(text, 2, true), message("UTF-16 Big Endian")},
      {std::string("\xFF\xFE\0\0", 4) + Encode(text, 4, false), message("UTF-32 Little Endian")},
      {Encode(text, 4, false), message("UTF-32 Little Endian")},
      {std::string("\0\0\xFE\xFF", 4) + Encode(text, 4, true), message("UTF-32 Big Endian")},
      {Encode(text, 4, true) + "\x01", message("UTF-32 Big Endian")},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
  {
    mDocument = kelINIStream();
    ASSERT_TRUE(Read(cases[i].first)) << i;
    EXPECT_EQ(mOutput, cases[i].second) << i;
    // Whatever the input encoding, the stored value is UTF-8.
    EXPECT_EQ(mDocument.GetValue("Audio", "Name", ""), "Zo\xC3\xAB") << i;
  }
}
