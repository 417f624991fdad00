/*
 * Checks kelJSONData, a node whose mType names its kind and whose mValue variant holds a scalar,
 * an array of shared child pointers or a key-ordered object of them. The helpers build nodes by
 * writing the variant directly, so these tests do not depend on the parser. The tests cover the
 * default text form of each kind, how scalars are formatted, key and index access with their error
 * messages, first-wins insertion, children shared between copies, key order, and the exact and
 * loose modes of convertTo.
 */
#include "kelJSON/kelJSONData.h"

#include "ExpectThrowMessage.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using namespace kelJSON;

namespace
{
  // Returns a heap node so it can be inserted as a child. Emplacing by index picks the UInt
  // alternative even when another alternative could also hold a uint32_t.
  std::shared_ptr<kelJSONData> MakeUInt(std::uint32_t value)
  {
    auto data = std::make_shared<kelJSONData>(kelJSONDataType::UInt);
    data->mValue.emplace<kelJSONValueIndex::UInt>(value);
    return data;
  }

  std::shared_ptr<kelJSONData> MakeText(const std::string& text)
  {
    auto data = std::make_shared<kelJSONData>(kelJSONDataType::String);
    // mType is set apart from mValue, and the helpers keep the two in step.
    data->mValue = text;
    return data;
  }

  // Each value becomes its own shared node, pushed straight into the array alternative.
  kelJSONData MakeArray(std::initializer_list<std::uint32_t> values)
  {
    kelJSONData array(kelJSONDataType::Array);
    for (const std::uint32_t value : values)
      std::get<kelJSONValueIndex::Array>(array.mValue).push_back(MakeUInt(value));
    return array;
  }

} // namespace

TEST(kelJSONData, ConstructionByKindGivesTheDefaultTextForm)
{
  // Each scalar kind starts at a zero-like value: numbers print "0", Bool prints "false", Null
  // prints "null" and String prints empty text.
  const std::pair<kelJSONDataType, const char*> cases[] = {
      {kelJSONDataType::Null, "null"},  {kelJSONDataType::Bool, "false"},  {kelJSONDataType::Int, "0"},
      {kelJSONDataType::UInt, "0"},     {kelJSONDataType::Long, "0"},      {kelJSONDataType::ULong, "0"},
      {kelJSONDataType::LongLong, "0"}, {kelJSONDataType::ULongLong, "0"}, {kelJSONDataType::Double, "0"},
      {kelJSONDataType::String, ""},
  };
  for (const auto& [type, text] : cases)
  {
    const kelJSONData data(type);
    EXPECT_EQ(data.mType, type);
    EXPECT_EQ(data.toString(), text) << static_cast<int>(type);
  }
  EXPECT_EQ(kelJSONData().toString(), "null");
  // A kind value outside the enumerated ones is rejected when the node is built, not later when
  // toString runs.
  EXPECT_THROW_MESSAGE(kelJSONData(static_cast<kelJSONDataType>(12)), std::runtime_error,
                       "Unsupported type!");
}

TEST(kelJSONData, TextFormOfScalars)
{
  kelJSONData data(kelJSONDataType::Double);
  // Doubles print with six significant digits and switch to exponent form when very large or very
  // small. For example, 1234567.0 becomes "1.23457e+06", and 2.0 loses its fraction to become "2".
  const std::pair<double, const char*> doubles[] = {{0.5, "0.5"},         {0.1, "0.1"},
                                                    {2.0, "2"},           {1234567.0, "1.23457e+06"},
                                                    {0.0000001, "1e-07"}, {1e20, "1e+20"}};
  for (const auto& [value, text] : doubles)
  {
    data.mValue = value;
    EXPECT_EQ(data.toString(), text);
  }

  kelJSONData number(kelJSONDataType::Int);
  number.mValue.emplace<kelJSONValueIndex::Int>(-42);
  EXPECT_EQ(number.toString(), "-42");
  kelJSONData big(kelJSONDataType::ULongLong);
  big.mValue = std::numeric_limits<std::uint64_t>::max();
  EXPECT_EQ(big.toString(), "18446744073709551615");
  kelJSONData flag(kelJSONDataType::Bool);
  flag.mValue = true;
  EXPECT_EQ(flag.toString(), "true");
  // Text comes back raw, without added quotes or escapes.
  EXPECT_EQ(MakeText("no \"quotes\" added")->toString(), "no \"quotes\" added");

  // Containers have no text form, because toString only covers scalars.
  EXPECT_THROW_MESSAGE(kelJSONData(kelJSONDataType::Array).toString(), std::runtime_error,
                       "Unsupported type!");
  EXPECT_THROW_MESSAGE(kelJSONData(kelJSONDataType::Object).toString(), std::runtime_error,
                       "Unsupported type!");
}

TEST(kelJSONData, KeyLookupNeedsAnObjectAndAnExistingKey)
{
  kelJSONData object(kelJSONDataType::Object);
  object.insert("k", MakeUInt(1));
  EXPECT_EQ(object["k"].toString(), "1");
  EXPECT_EQ(object[std::string("k")].toString(), "1");

  // A failed lookup throws rather than inserting, so the object still has its single member
  // afterwards.
  EXPECT_THROW_MESSAGE(object["missing"], std::runtime_error, "Key was not found in object!");
  EXPECT_FALSE(object.contains("missing"));
  EXPECT_EQ(std::get<kelJSONValueIndex::Object>(object.mValue).size(), 1u);

  kelJSONData array = MakeArray({1});
  // Every key operation on a non-object fails with the same message.
  EXPECT_THROW_MESSAGE(array["k"], std::runtime_error, "Value is not an object!");
  EXPECT_THROW_MESSAGE(array.contains("k"), std::runtime_error, "Value is not an object!");
  EXPECT_THROW_MESSAGE(array.insert("k", MakeUInt(1)), std::runtime_error, "Value is not an object!");
}

TEST(kelJSONData, IndexAccessNeedsAnArray)
{
  kelJSONData array = MakeArray({10, 20, 30});
  EXPECT_EQ(array.arraySize(), 3u);
  EXPECT_EQ(array[0].toString(), "10");
  EXPECT_EQ(array.at(2).toString(), "30");

  kelJSONData object(kelJSONDataType::Object);
  EXPECT_THROW_MESSAGE(object[0], std::runtime_error, "Value is not an array!");
  EXPECT_THROW_MESSAGE(object.arraySize(), std::runtime_error, "Value is not an array!");
}

TEST(kelJSONData, AtBeyondTheEndReportsAndRethrows)
{
  kelJSONData array = MakeArray({1, 2, 3});
  // at prints a notice to stdout and lets the out_of_range exception through, so the test checks
  // both the output and the exception.
  testing::internal::CaptureStdout();
  EXPECT_THROW(array.at(5), std::out_of_range);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Exception thrown after calling at method of array!\n");
}

TEST(kelJSONData, InsertKeepsTheFirstChildUnderAKey)
{
  // A second insert under an existing key is ignored, so "a" stays.
  kelJSONData object(kelJSONDataType::Object);
  object.insert("k", MakeText("a"));
  object.insert("k", MakeText("b"));
  EXPECT_EQ(object["k"].toString(), "a");
}

TEST(kelJSONData, ChildrenAreSharedByCopies)
{
  kelJSONData parent(kelJSONDataType::Object);
  parent.insert("child", MakeUInt(1));
  // Copying a node copies the child pointers, not the children, so a change made through parent is
  // visible through copy.
  const kelJSONData copy = parent;

  parent["child"].mValue.emplace<kelJSONValueIndex::UInt>(2u);
  EXPECT_EQ(parent["child"].toString(), "2");
  EXPECT_EQ(copy["child"].toString(), "2");
}

TEST(kelJSONData, KeysAreOrderedByBytes)
{
  kelJSONData object(kelJSONDataType::Object);
  // Keys sort by byte value. Uppercase comes before lowercase, and the multi-byte key, whose first
  // byte is above 0x7F, comes after every ASCII key.
  for (const char* key : {"ab", "a", "B", "\xC3\xA9", "b"})
    object.insert(key, MakeUInt(0));
  std::vector<std::string> keys;
  for (const auto& [key, child] : std::get<kelJSONValueIndex::Object>(object.mValue))
    keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "ab", "b", "\xC3\xA9"}));
}

TEST(kelJSONData, ExactConversionOnlyTakesTheMatchingKind)
{
  const auto three = MakeUInt(3);
  // With exact set, the stored value is returned only when T matches the stored kind exactly. A
  // UInt read as int or as unsigned long long yields the default 7 instead.
  EXPECT_EQ(three->convertTo<int>(true, 7), 7);
  EXPECT_EQ(three->convertTo<unsigned int>(true, 7), 3u);
  EXPECT_EQ(three->convertTo<unsigned long long>(true, 7), 7u);
  // bool does not match UInt either, so the default true comes back.
  EXPECT_EQ(three->convertTo<bool>(true, true), true);

  kelJSONData longValue(kelJSONDataType::Long);
  longValue.mValue.emplace<kelJSONValueIndex::Long>(5);
  // A Long does not count as an int, even when the value fits.
  EXPECT_EQ(longValue.convertTo<int>(true, 7), 7);
  kelJSONData intValue(kelJSONDataType::Int);
  intValue.mValue.emplace<kelJSONValueIndex::Int>(5);
  EXPECT_EQ(intValue.convertTo<int>(true, 7), 5);
}

TEST(kelJSONData, LooseConversionReadsTheTextForm)
{
  const auto three = MakeUInt(3);
  // Loose conversion parses the toString output with the standard conversions. Leading blanks are
  // skipped and parsing stops at the first non-digit, so " 12abc" gives 12.
  EXPECT_EQ(three->convertTo<int>(false, 7), 3);
  EXPECT_EQ(MakeText(" 12abc")->convertTo<int>(false, 0), 12);
  EXPECT_EQ(MakeText("18446744073709551615")->convertTo<unsigned long long>(false, 0),
            std::numeric_limits<unsigned long long>::max());

  kelJSONData one(kelJSONDataType::Int);
  one.mValue.emplace<kelJSONValueIndex::Int>(1);
  // For bool only the exact text "true" counts. An Int of 1, whose text is "1", reads as false,
  // and so does "yes".
  EXPECT_FALSE(one.convertTo<bool>(false, true));
  EXPECT_TRUE(MakeText("true")->convertTo<bool>(false, false));
  EXPECT_FALSE(MakeText("yes")->convertTo<bool>(false, true));

  // Parse failures are not caught. The standard exceptions escape with their function names, and
  // so do range errors such as 2147483648 for int.
  EXPECT_THROW_MESSAGE(MakeText("x")->convertTo<int>(false, 0), std::invalid_argument, "stoi");
  EXPECT_THROW_MESSAGE(MakeText("2147483648")->convertTo<int>(false, 0), std::out_of_range, "stoi");
  EXPECT_THROW_MESSAGE(MakeText("x")->convertTo<unsigned int>(false, 0), std::invalid_argument, "stoul");
  EXPECT_THROW_MESSAGE(MakeText("4294967296")->convertTo<unsigned int>(false, 0), std::out_of_range, "stoul");
  EXPECT_THROW_MESSAGE(MakeText("")->convertTo<unsigned long long>(false, 0), std::invalid_argument,
                       "stoull");
  // Containers fail before any parsing, as they do in toString.
  EXPECT_THROW_MESSAGE(kelJSONData(kelJSONDataType::Array).convertTo<int>(false, 0), std::runtime_error,
                       "Unsupported type!");
}

TEST(kelJSONData, TextStoredThroughTheCharacterPointerIsStillReadable)
{
  kelJSONData data(kelJSONDataType::String);
  // The literal is assigned as a character pointer, yet toString and dataToString both still
  // return its text.
  data.mValue = "literal";
  EXPECT_EQ(data.toString(), "literal");
  EXPECT_EQ(data.dataToString<std::string>(), "literal");
}
