/*
 * Tests kelJSONStream::ParseFile on real files written into a temporary folder. The cases are
 * byte-order detection for UTF-8, UTF-16 and UTF-32 with or without a mark, conversion errors for
 * invalid code units, and reports for missing, empty and container-less files. The fixture's Parse
 * writes the bytes, captures stdout during the call, and hands back both the result and whatever
 * was printed.
 */
#include "kelJSON/kelJSONStream.h"

#include "ExpectThrowMessage.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace kelJSON;
using Vellmarch::Test::TempDirectory;

namespace
{
  // The same text as DocumentUnits, held as UTF-8. One member holds a two-byte and a four-byte
  // character, and the other holds an array.
  const std::string Document = "{\"k\": \"\u00e9\U0001F600\", \"n\": [1, 2]}";

  // The document in UTF-16 or UTF-32 of the given byte order.
  std::string Encode(const std::u32string& text, std::size_t width, bool bigEndian)
  {
    std::u32string units;
    for (const char32_t c : text)
    {
      // Above 0xFFFF, UTF-16 needs a surrogate pair. For 0x1F600, subtracting 0x10000 gives
      // 0xF600; its top ten bits, 0x3D, give 0xD83D, and its low ten bits, 0x200, give 0xDE00.
      if (width == 2 && c > 0xFFFF)
      {
        units += static_cast<char32_t>(0xD800 + ((c - 0x10000) >> 10));
        units += static_cast<char32_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
      }
      else
      {
        units += c;
      }
    }
    std::string bytes;
    for (const char32_t unit : units)
      for (std::size_t k = 0; k < width; ++k)
        bytes += static_cast<char>((unit >> (8 * (bigEndian ? width - 1 - k : k))) & 0xFF);
    return bytes;
  }

  const std::u32string DocumentUnits = U"{\"k\": \"\u00e9\U0001F600\", \"n\": [1, 2]}";

  // The notice ParseFile prints whenever it detects an encoding other than plain UTF-8, whether or
  // not the file has a mark.
  std::string BOMMessage(const std::string& name)
  {
    return "File starts with " + name +
           " BOM! Please note that the BOM will be skipped, and removed in case the file gets saved!\n";
  }

  class kelJSONFile : public testing::Test
  {
  protected:
    bool Parse(const std::string& bytes, kelJSONData& data, std::string& output,
               kelJSONType type = kelJSONType::JSON)
    {
      const auto path = mFolder.Write("document.json", bytes);
      // The capture must end on both paths, because if an exception left stdout captured, the next
      // CaptureStdout would fail.
      testing::internal::CaptureStdout();
      try
      {
        const bool parsed = mStream.ParseFile(path.string(), data, type);
        output = testing::internal::GetCapturedStdout();
        return parsed;
      }
      catch (...)
      {
        output = testing::internal::GetCapturedStdout();
        throw;
      }
    }

    TempDirectory mFolder;
    kelJSONStream mStream;
  };
} // namespace

TEST_F(kelJSONFile, EveryEncodingWithAndWithoutMarkReadsTheSame)
{
  struct Case
  {
    std::string mBytes;
    std::string mMessage;
  };
  // Unmarked UTF-16 and UTF-32 are still recognised and print the same notice as marked files.
  // Only plain UTF-8 without a mark prints nothing.
  const Case cases[] = {
      {Document, ""},
      {"\xEF\xBB\xBF" + Document, BOMMessage("UTF-8")},
      {"\xFF\xFE" + Encode(DocumentUnits, 2, false), BOMMessage("UTF-16 Little Endian")},
      {Encode(DocumentUnits, 2, false), BOMMessage("UTF-16 Little Endian")},
      {"\xFE\xFF" + Encode(DocumentUnits, 2, true), BOMMessage("UTF-16 Big Endian")},
      {Encode(DocumentUnits, 2, true), BOMMessage("UTF-16 Big Endian")},
      {std::string("\xFF\xFE\x00\x00", 4) + Encode(DocumentUnits, 4, false),
       BOMMessage("UTF-32 Little Endian")},
      {Encode(DocumentUnits, 4, false), BOMMessage("UTF-32 Little Endian")},
      {std::string("\x00\x00\xFE\xFF", 4) + Encode(DocumentUnits, 4, true), BOMMessage("UTF-32 Big Endian")},
      {Encode(DocumentUnits, 4, true), BOMMessage("UTF-32 Big Endian")},
      // An incomplete unit at the end is dropped.
      {Encode(DocumentUnits, 2, false) + "\x0A", BOMMessage("UTF-16 Little Endian")},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
  {
    kelJSONData data;
    std::string output;
    // This is an assertion rather than an expectation because reading members of an unparsed, Null
    // result would throw.
    ASSERT_TRUE(Parse(cases[i].mBytes, data, output)) << i;
    EXPECT_EQ(output, cases[i].mMessage) << i;
    EXPECT_EQ(data["k"].toString(), "\u00e9\U0001F600") << i;
    EXPECT_EQ(data["n"][1].toString(), "2") << i;
  }
}

TEST_F(kelJSONFile, InvalidUTF16RaisesTheConversionError)
{
  kelJSONData data;
  std::string output;
  // The bytes 00 D8 form the little-endian unit 0xD800, a high surrogate with no low surrogate
  // after it.
  const std::string loneSurrogate =
      "\xFF\xFE" + Encode(U"[\"", 2, false) + std::string("\x00\xD8", 2) + Encode(U"\"]", 2, false);
  EXPECT_THROW_MESSAGE(Parse(loneSurrogate, data, output), std::range_error, "wstring_convert::to_bytes");
  // The little-endian value 0x00110000 lies past 0x10FFFF, the last Unicode code point.
  const std::string beyondUnicode = Encode(U"[\"", 4, false) + std::string("\x00\x00\x11\x00", 4);
  EXPECT_THROW_MESSAGE(Parse(beyondUnicode, data, output), std::range_error, "wstring_convert::to_bytes");
}

TEST_F(kelJSONFile, UnreadableAndEmptyFilesAreReported)
{
  const std::string missing = (mFolder.Path() / "missing.json").string();
  const struct
  {
    kelJSONType mType;
    const char* mUnable;
    const char* mEmpty;
  } kinds[] = {{kelJSONType::JSON, "Unable to parse JSON file: ", "JSON file is empty!\n"},
               {kelJSONType::BSON, "Unable to parse BSON file: ", "BSON file is empty!\n"}};
  for (const auto& kind : kinds)
  {
    kelJSONData data(kelJSONDataType::Object);
    testing::internal::CaptureStdout();
    // A missing file returns false, prints the reason with the path, and resets the target to
    // Null.
    EXPECT_FALSE(mStream.ParseFile(missing, data, kind.mType));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), kind.mUnable + missing + "\n");
    EXPECT_EQ(data.mType, kelJSONDataType::Null);

    data = kelJSONData(kelJSONDataType::Object);
    std::string output;
    // An empty file is also reported and also resets the target, for JSON and BSON alike.
    EXPECT_FALSE(Parse("", data, output, kind.mType));
    EXPECT_EQ(output, kind.mEmpty);
    EXPECT_EQ(data.mType, kelJSONDataType::Null);
  }
}

TEST_F(kelJSONFile, FilesWithoutADocumentGiveNullSilently)
{
  // Blank text or a lone scalar is no document. The result is false and the target becomes Null,
  // but nothing is printed.
  for (const char* content : {"  \r\n\t ", "5", "\"text\""})
  {
    kelJSONData data(kelJSONDataType::Object);
    std::string output;
    EXPECT_FALSE(Parse(content, data, output)) << content;
    EXPECT_EQ(output, "");
    EXPECT_EQ(data.mType, kelJSONDataType::Null);
  }
}
