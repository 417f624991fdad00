/*
 * Builds BSON bytes by hand with little-endian helpers and checks kelJSONStream against them in
 * both directions. ConvertJSONToBSON writes an object's elements without the leading total size,
 * which the file form adds. ReadBack therefore prepends that size before ConvertBSONToJSON turns
 * the bytes into JSON text for ParseContent to read. The tests cover the writer's root and name
 * rules, the element type chosen for each kind, and how numbers are retyped on the way back. They
 * also cover the extra types the reader accepts and the exact error raised for each damaged input
 * and for very deep nesting.
 */
#include "kelJSON/kelJSONStream.h"

#include "ExpectThrowMessage.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

using namespace kelJSON;
using Vellmarch::Test::TempDirectory;

namespace
{
  // The cast to unsigned makes the shift well defined for negative values, so Int32(-2) gives FE
  // FF FF FF.
  std::string Int32(std::int32_t value)
  {
    std::string bytes;
    for (int i = 0; i < 4; ++i)
      bytes += static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
    return bytes;
  }

  std::string Int64(std::uint64_t value)
  {
    std::string bytes;
    for (int i = 0; i < 8; ++i)
      bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
  }

  // Copies the double's bit pattern into an integer so its bytes are emitted low byte first like
  // any other 64-bit value.
  std::string DoubleBytes(double value)
  {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return Int64(bits);
  }

  // Element names and string values end with a zero byte.
  std::string Name(const std::string& name)
  {
    return name + std::string(1, '\0');
  }

  // A document or array around the given element bytes, with its size in front.
  std::string Container(const std::string& elements)
  {
    // The size counts its own four bytes and the trailing zero, hence the + 5, so Container("") is
    // the five bytes 05 00 00 00 00.
    return Int32(static_cast<std::int32_t>(elements.size() + 5)) + elements + std::string(1, '\0');
  }

  kelJSONBytes Bytes(const std::string& text)
  {
    return kelJSONBytes(text.begin(), text.end());
  }

  // Lets the caller set the variant directly, since some kinds need a specific alternative chosen
  // by index.
  std::shared_ptr<kelJSONData> Value(kelJSONDataType type, const std::function<void(kelJSONValue&)>& assign)
  {
    auto data = std::make_shared<kelJSONData>(type);
    assign(data->mValue);
    return data;
  }

  std::shared_ptr<kelJSONData> UIntValue(std::uint32_t value)
  {
    return Value(kelJSONDataType::UInt,
                 [value](kelJSONValue& v) { v.emplace<kelJSONValueIndex::UInt>(value); });
  }

  // An object with the single member v, the smallest input the writer accepts.
  kelJSONData SingleMember(std::shared_ptr<kelJSONData> value)
  {
    kelJSONData document(kelJSONDataType::Object);
    document.insert("v", std::move(value));
    return document;
  }

  // The body ends with the document's closing zero byte but has no size in front.
  std::string WrittenBody(const kelJSONData& document)
  {
    kelJSONStream stream;
    kelJSONBytes body;
    EXPECT_TRUE(stream.ConvertJSONToBSON(document, body));
    return std::string(body.begin(), body.end());
  }

  // The 4 added to body.size() covers the size field itself, as WriteBSONFile does for a file.
  kelJSONData ReadBack(const kelJSONData& document)
  {
    kelJSONStream stream;
    kelJSONBytes body;
    stream.ConvertJSONToBSON(document, body);
    const std::string file =
        Int32(static_cast<std::int32_t>(body.size() + 4)) + std::string(body.begin(), body.end());
    kelJSONData read;
    EXPECT_TRUE(stream.ParseContent(stream.ConvertBSONToJSON(Bytes(file)), read));
    return read;
  }
} // namespace

TEST(kelJSONBSON, WriterNeedsAnObjectAsRoot)
{
  kelJSONStream stream;
  kelJSONBytes body;
  // The root must be an object, and arrays and scalars fail with different messages.
  EXPECT_THROW_MESSAGE(stream.ConvertJSONToBSON(kelJSONData(kelJSONDataType::Array), body),
                       std::runtime_error, "BSON document must be an object!");
  EXPECT_THROW_MESSAGE(stream.ConvertJSONToBSON(kelJSONData(kelJSONDataType::UInt), body), std::runtime_error,
                       "Invalid token: Expected array or object as root node!");

  kelJSONData nested(kelJSONDataType::Object);
  nested.insert("inner", std::make_shared<kelJSONData>(kelJSONDataType::Object));
  // The writer does not support an object as a member value.
  EXPECT_THROW_MESSAGE(stream.ConvertJSONToBSON(nested, body), std::runtime_error, "Unsupported token!");
}

TEST(kelJSONBSON, EachKindIsWrittenAsItsElementType)
{
  using Index = kelJSONDataType;
  struct Case
  {
    std::shared_ptr<kelJSONData> mValue;
    std::string mElement;
  };
  // Int and UInt expect the same element type and 32-bit payload, and Long and LongLong share one
  // 64-bit type, ULong and ULongLong another. A string carries its length including the zero byte,
  // so hi is written with length 3. With six-decimal rounding, 0.0000004 becomes 0.0.
  const Case cases[] = {
      {Value(Index::Bool, [](kelJSONValue& v) { v = true; }), "\x08" + Name("v") + "\x01"},
      {std::make_shared<kelJSONData>(Index::Null), "\x0A" + Name("v")},
      {Value(Index::Int, [](kelJSONValue& v) { v.emplace<kelJSONValueIndex::Int>(-2); }),
       "\x10" + Name("v") + Int32(-2)},
      {UIntValue(5), "\x10" + Name("v") + Int32(5)},
      {Value(Index::Long, [](kelJSONValue& v) { v.emplace<kelJSONValueIndex::Long>(7); }),
       "\x12" + Name("v") + Int64(7)},
      {Value(Index::ULong, [](kelJSONValue& v) { v.emplace<kelJSONValueIndex::ULong>(9u); }),
       "\x11" + Name("v") + Int64(9)},
      {Value(Index::LongLong, [](kelJSONValue& v) { v = std::int64_t{-1}; }),
       "\x12" + Name("v") + Int64(~0ull)},
      {Value(Index::ULongLong, [](kelJSONValue& v) { v = std::uint64_t{1} << 63; }),
       "\x11" + Name("v") + Int64(1ull << 63)},
      // Doubles are rounded to six decimals on the way out.
      {Value(Index::Double, [](kelJSONValue& v) { v = 0.1234567; }),
       "\x01" + Name("v") + DoubleBytes(0.123457)},
      {Value(Index::Double, [](kelJSONValue& v) { v = 0.0000004; }), "\x01" + Name("v") + DoubleBytes(0.0)},
      {Value(Index::String, [](kelJSONValue& v) { v = std::string("hi"); }),
       "\x02" + Name("v") + Int32(3) + Name("hi")},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(WrittenBody(SingleMember(cases[i].mValue)), cases[i].mElement + std::string(1, '\0')) << i;
}

TEST(kelJSONBSON, UnsignedValuesBeyondInt32AreRefused)
{
  kelJSONStream stream;
  kelJSONBytes body;
  // 2147483648 is one more than the largest int32, and the writer refuses it with a
  // std::out_of_range whose text is stoi.
  EXPECT_THROW_MESSAGE(stream.ConvertJSONToBSON(SingleMember(UIntValue(2147483648u)), body),
                       std::out_of_range, "stoi");
}

TEST(kelJSONBSON, NamesWithANulByteAreRefusedBeforeTheyAreStored)
{
  // The JSON reader keeps a raw 0x00 byte inside a name; BSON names end at the first one.
  kelJSONStream stream;
  kelJSONData document;
  // The length 19 is given explicitly so the embedded zero byte and everything after it stay in
  // the text.
  const std::string text("{\"ok\": 1, \"a\0b\": 2}", 19);
  ASSERT_TRUE(stream.ParseContent(text, document));
  ASSERT_TRUE(document.contains(std::string("a\0b", 3)));
  kelJSONBytes body;
  EXPECT_THROW_MESSAGE(stream.ConvertJSONToBSON(document, body), std::runtime_error,
                       "BSON element name contains a NUL byte!");

  kelJSONData trailing(kelJSONDataType::Object);
  // A zero byte at the end of a name is refused too, not only one in the middle.
  trailing.insert(std::string("name\0", 5), UIntValue(1));
  EXPECT_THROW_MESSAGE(stream.ConvertJSONToBSON(trailing, body), std::runtime_error,
                       "BSON element name contains a NUL byte!");
}

TEST(kelJSONBSON, ArrayElementsAreNamedByDecimalPosition)
{
  auto array = std::make_shared<kelJSONData>(kelJSONDataType::Array);
  std::string elements;
  // Twelve elements bring in the two-digit names 10 and 11.
  for (std::uint32_t i = 0; i < 12; ++i)
  {
    std::get<kelJSONValueIndex::Array>(array->mValue).push_back(UIntValue(i));
    elements += "\x10" + Name(std::to_string(i)) + Int32(static_cast<std::int32_t>(i));
  }
  EXPECT_EQ(WrittenBody(SingleMember(array)),
            "\x04" + Name("v") + Container(elements) + std::string(1, '\0'));
}

TEST(kelJSONBSON, RoundTripRetypesNumbersBySignAndSize)
{
  kelJSONData document(kelJSONDataType::Object);
  document.insert("uint", UIntValue(5));
  document.insert("small", Value(kelJSONDataType::LongLong, [](kelJSONValue& v) { v = std::int64_t{5}; }));
  document.insert("negative",
                  Value(kelJSONDataType::LongLong, [](kelJSONValue& v) { v = std::int64_t{-5}; }));
  document.insert("large",
                  Value(kelJSONDataType::LongLong, [](kelJSONValue& v) { v = std::int64_t{1} << 40; }));
  document.insert("double", Value(kelJSONDataType::Double, [](kelJSONValue& v) { v = 0.1234567; }));
  document.insert("text", Value(kelJSONDataType::String, [](kelJSONValue& v) { v = std::string(200, 'x'); }));
  document.insert("flag", Value(kelJSONDataType::Bool, [](kelJSONValue& v) { v = true; }));
  document.insert("none", std::make_shared<kelJSONData>(kelJSONDataType::Null));

  // LongLong 5 comes back as UInt and -5 as Int, while 1 << 40 needs 64 bits and returns as
  // ULongLong. The double shows the writer's six-decimal rounding.
  const kelJSONData read = ReadBack(document);
  const std::tuple<const char*, kelJSONDataType, std::string> expected[] = {
      {"uint", kelJSONDataType::UInt, "5"},
      {"small", kelJSONDataType::UInt, "5"},
      {"negative", kelJSONDataType::Int, "-5"},
      {"large", kelJSONDataType::ULongLong, "1099511627776"},
      {"double", kelJSONDataType::Double, "0.123457"},
      {"text", kelJSONDataType::String, std::string(200, 'x')},
      {"flag", kelJSONDataType::Bool, "true"},
      {"none", kelJSONDataType::Null, "null"},
  };
  for (const auto& [key, type, text] : expected)
  {
    EXPECT_EQ(read[key].mType, type) << key;
    EXPECT_EQ(read[key].toString(), text) << key;
  }
  // The 200-character string is written with length 201, counting its zero byte.
  EXPECT_NE(WrittenBody(document).find(Int32(201) + std::string(200, 'x')), std::string::npos);
}

TEST(kelJSONBSON, LongArraysRoundTrip)
{
  auto array = std::make_shared<kelJSONData>(kelJSONDataType::Array);
  for (std::uint32_t i = 0; i < 40; ++i)
    std::get<kelJSONValueIndex::Array>(array->mValue).push_back(UIntValue(i * 3));
  auto nested = std::make_shared<kelJSONData>(kelJSONDataType::Array);
  std::get<kelJSONValueIndex::Array>(nested->mValue).push_back(array);
  std::get<kelJSONValueIndex::Array>(nested->mValue).push_back(UIntValue(7));

  const kelJSONData read = ReadBack(SingleMember(nested));
  ASSERT_EQ(read["v"].arraySize(), 2u);
  ASSERT_EQ(read["v"][0].arraySize(), 40u);
  // The last element is 39 * 3 = 117.
  EXPECT_EQ(read["v"][0][39].toString(), "117");
  EXPECT_EQ(read["v"][1].toString(), "7");
}

TEST(kelJSONBSON, ReaderProducesJSONText)
{
  // An array holding true and null under the names 0 and 1.
  const std::string array = Container("\x08" + Name("0") + "\x01" + "\x0A" + Name("1"));
  const std::string document =
      Container("\x10" + Name("a") + Int32(1) + "\x04" + Name("b") + array + "\x02" + Name("c\"") + Int32(3) +
                Name("\xC3\xA9") + "\x04" + Name("d") + Container(""));
  kelJSONStream stream;
  EXPECT_EQ(stream.ConvertBSONToJSON(Bytes(document)),
            R"({"a": 1, "b": [true, null], "c\"": "\u00e9", "d": []})");
  // An empty document gives {}.
  EXPECT_EQ(stream.ConvertBSONToJSON(Bytes(Container(""))), "{}");
}

TEST(kelJSONBSON, ReaderAcceptsTheTypesOthersWrite)
{
  // Holds a date, a code element, a binary with a zero subtype byte, a binary whose subtype byte
  // is followed by its own inner length, and a signed 64-bit integer. For old, the outer length 7
  // covers that inner length plus the three bytes abc. Binary contents come back as arrays of byte
  // values, so 0xFF reads as 255 and a as 97.
  const std::string elements = "\x09" + Name("date") + Int64(1577923200000ull) + "\x0D" + Name("code") +
                               Int32(2) + Name("f") + "\x05" + Name("bin") + Int32(2) + std::string(1, '\0') +
                               "\x07\xFF" + "\x05" + Name("old") + Int32(7) + "\x02" + Int32(3) + "abc" +
                               "\x12" + Name("i64") + Int64(static_cast<std::uint64_t>(-3));
  kelJSONStream stream;
  kelJSONData read;
  ASSERT_TRUE(stream.ParseContent(stream.ConvertBSONToJSON(Bytes(Container(elements))), read));
  EXPECT_EQ(read["date"].toString(), "1577923200000");
  EXPECT_EQ(read["code"].toString(), "f");
  ASSERT_EQ(read["bin"].arraySize(), 2u);
  EXPECT_EQ(read["bin"][1].toString(), "255");
  ASSERT_EQ(read["old"].arraySize(), 3u);
  EXPECT_EQ(read["old"][0].toString(), "97");
  EXPECT_EQ(read["i64"].toString(), "-3");
}

TEST(kelJSONBSON, FilesWithSingleCharacterHexNamesStayReadable)
{
  std::string elements;
  const char* names = "0123456789abcdef";
  // Element names inside an array are not checked as decimal positions, so the names 0 to 9 and a
  // to f still give an array of 16 values in order.
  for (int i = 0; i < 16; ++i)
    elements += "\x10" + Name(std::string(1, names[i])) + Int32(i);
  kelJSONStream stream;
  kelJSONData read;
  ASSERT_TRUE(stream.ParseContent(
      stream.ConvertBSONToJSON(Bytes(Container("\x04" + Name("v") + Container(elements)))), read));
  ASSERT_EQ(read["v"].arraySize(), 16u);
  EXPECT_EQ(read["v"][15].toString(), "15");
}

TEST(kelJSONBSON, DamagedDocumentsAreRefused)
{
  const std::string zero(1, '\0');
  struct Case
  {
    std::string mBytes;
    const char* mMessage;
  };
  // Each case gets exactly one size or byte wrong. The faults are sizes that are negative, larger
  // or smaller than the data, strings and arrays that run past their container or lack the zero
  // byte, and element data cut short. Embedded documents, the 12-byte type, user-defined binary
  // subtypes and other subtypes are refused outright, and so is a name that is not valid UTF-8.
  // Int32(4) + zero declares four bytes where five are present.
  const Case cases[] = {
      {Int32(6) + "\x0A" + "x", "BSON type value index is greater than total length!"},
      {Int32(5) + "\x01", "EOO not found!"},
      {Container("\x03" + Name("d") + Container("")), "Unsupported type!"},
      {Container("\x07" + Name("id") + std::string(12, 'x')), "Unsupported type!"},
      {Container("\x05" + Name("b") + Int32(1) + "\x80" + "x"), "User defined subtypes are unsupported!"},
      {Container("\x05" + Name("b") + Int32(1) + "\x04" + "x"), "Unsupported subtype!"},
      {Int32(-1) + zero, "Value size can't be negative!"},
      {Container("\x02" + Name("s") + Int32(-2) + "x"), "Value size can't be negative!"},
      {Container("\x04" + Name("a") + Int32(-5) + zero), "Value size can't be negative!"},
      // Declared sizes that point beyond the data.
      {Int32(100) + zero, "BSON document size does not fit the data!"},
      {Int32(4) + zero, "BSON document size does not fit the data!"},
      {"\x05", "BSON type value index is greater than total length!"},
      {Container("\x02" + Name("s") + Int32(1000) + Name("x")),
       "BSON string size points beyond the end of its container!"},
      {Container("\x02" + Name("s") + Int32(2) + "xy"), "BSON string is not terminated!"},
      {Container("\x02" + Name("s") + Int32(0)), "BSON string is not terminated!"},
      {Container("\x04" + Name("a") + Int32(1000) + zero),
       "BSON array size points beyond the end of its container!"},
      {Container("\x04" + Name("a") + Int32(3) + zero),
       "BSON array size points beyond the end of its container!"},
      {Container("\x04" + Name("a") + Container("\x10" + Name("0") + Int32(1) + "\x12" + Name("1"))),
       "BSON type value index is greater than total length!"},
      {Container("\x04" + Name("a") + Int32(5) + "\x01"), "EOO not found!"},
      {Container("\x05" + Name("b") + Int32(100) + zero + "xy"),
       "BSON binary size points beyond the end of its container!"},
      {Container("\x10" + std::string("name")), "BSON type value index is greater than total length!"},
      {Container("\x10" + Name("i") + "\x01\x02"), "BSON type value index is greater than total length!"},
      {Container("\x01" + Name("d") + Int32(1)), "BSON type value index is greater than total length!"},
      {Container("\x02" + Name("\xFF") + Int32(1) + zero), "Invalid UTF-8 sequence!"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
  {
    // SCOPED_TRACE adds the case index to any failure message.
    SCOPED_TRACE(i);
    kelJSONStream stream;
    EXPECT_THROW_MESSAGE(stream.ConvertBSONToJSON(Bytes(cases[i].mBytes)), std::runtime_error,
                         cases[i].mMessage);
  }
}

TEST(kelJSONBSON, DeeplyNestedArraysEndInAnError)
{
  std::string value = Container("");
  // Each pass wraps the previous array in another one under the name 0, so v ends up more than
  // 2000 levels deep.
  for (int depth = 0; depth < 2000; ++depth)
    value = Container("\x04" + Name("0") + value);
  kelJSONStream stream;
  kelJSONData read;
  EXPECT_THROW_MESSAGE(
      stream.ParseContent(stream.ConvertBSONToJSON(Bytes(Container("\x04" + Name("v") + value))), read),
      std::runtime_error, "Maximum nesting depth exceeded!");
}

TEST(kelJSONBSON, FilesAreWrittenWithTheirTotalSize)
{
  TempDirectory folder;
  const std::string path = (folder.Path() / "game.vlms").string();
  kelJSONStream stream;
  kelJSONBytes buffer;
  // WriteBSONFile fills buffer with the body, and the file holds those bytes plus the 4-byte total
  // size in front.
  stream.WriteBSONFile(path, SingleMember(UIntValue(5)), buffer);

  kelJSONData read;
  ASSERT_TRUE(stream.ParseFile(path, read, kelJSONType::BSON));
  EXPECT_EQ(read["v"].toString(), "5");
  EXPECT_EQ(std::filesystem::file_size(path), buffer.size() + 4);

  const std::string unwritable = (folder.Path() / "missing" / "file").string();
  testing::internal::CaptureStdout();
  // An unwritable path is reported on stdout with a line feed instead of by throwing.
  stream.WriteBSONFile(unwritable, SingleMember(UIntValue(5)), buffer);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unable to write BSON file: " + unwritable + "\n");
}

TEST(kelJSONBSON, AFailedWriteLeavesAnEmptyFile)
{
  TempDirectory folder;
  const auto path = folder.Write("score.vlmhs", "old content");
  kelJSONStream stream;
  kelJSONBytes buffer;
  // The file is opened and truncated before the array root makes conversion throw, so the old
  // content is gone and an empty file remains.
  EXPECT_THROW(stream.WriteBSONFile(path.string(), kelJSONData(kelJSONDataType::Array), buffer),
               std::runtime_error);
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
}
