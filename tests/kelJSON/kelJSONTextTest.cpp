/*
 * Tests the text path of kelJSONStream. Tokenization turns text into a token list,
 * ParseJSONContents builds a kelJSONData tree from those tokens and consumes them, and
 * ParseContent does both steps. The cases cover how numbers are typed, tolerance of loose text,
 * string escapes in both directions, errors thrown with fixed messages, the nesting limit and the
 * token kinds. Most checks go through ParseContent, with the token list inspected directly where
 * formatting or kinds matter.
 */
#include "kelJSON/kelJSONStream.h"

#include "ExpectThrowMessage.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace kelJSON;

namespace
{
  kelJSONData Parse(const std::string& text)
  {
    kelJSONStream stream;
    kelJSONData data;
    EXPECT_TRUE(stream.ParseContent(text, data)) << text;
    return data;
  }

  std::string ParseSingleString(const std::string& quotedContent)
  {
    // A bare string is no document, so the content is wrapped in a one-element array and read back
    // by index.
    return Parse("[\"" + quotedContent + "\"]")[0].toString();
  }

  struct ErrorCase
  {
    const char* mText;
    const char* mMessage;
  };
} // namespace

TEST(kelJSONText, NumbersAreTypedBySignAndSize)
{
  // The type is chosen by sign and range. Non-negative values that fit 32 bits are UInt and larger
  // ones are ULongLong; negative values that fit 32 bits are Int and lower ones are LongLong; a
  // dot or exponent gives Double. A leading plus reads as unsigned, and "12abc" keeps only its
  // digits.
  kelJSONData array = Parse("[-1, 1, 4294967296, -2147483649, 1.5, 1e2, 4294967295, -2147483648, +7, 12abc]");
  const std::pair<kelJSONDataType, const char*> expected[] = {
      {kelJSONDataType::Int, "-1"},
      {kelJSONDataType::UInt, "1"},
      {kelJSONDataType::ULongLong, "4294967296"},
      {kelJSONDataType::LongLong, "-2147483649"},
      {kelJSONDataType::Double, "1.5"},
      {kelJSONDataType::Double, "100"},
      {kelJSONDataType::UInt, "4294967295"},
      {kelJSONDataType::Int, "-2147483648"},
      {kelJSONDataType::UInt, "7"},
      {kelJSONDataType::UInt, "12"},
  };
  ASSERT_EQ(array.arraySize(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i)
  {
    EXPECT_EQ(array[i].mType, expected[i].first) << i;
    EXPECT_EQ(array[i].toString(), expected[i].second) << i;
  }
}

TEST(kelJSONText, DoublesPassThroughFifteenFractionDigits)
{
  kelJSONStream stream;
  // Doubles are rewritten during tokenization in fixed notation with fifteen fraction digits. As a
  // result, 1e-17 collapses to zero and the last kept digit of 0.1234567890123456789 is rounded
  // up. The seven tokens are two brackets, three numbers and two commas.
  ASSERT_TRUE(stream.Tokenization("[0.5, 1e-17, 0.1234567890123456789]"));
  const auto& tokens = stream.Tokens();
  ASSERT_EQ(tokens.size(), 7u);
  EXPECT_EQ(tokens[1].mValue, "0.500000000000000");
  EXPECT_EQ(tokens[3].mValue, "0.000000000000000");
  EXPECT_EQ(tokens[5].mValue, "0.123456789012346");

  kelJSONData data;
  // ParseJSONContents reads the tokens left by Tokenization and clears them once the tree is
  // built.
  ASSERT_TRUE(stream.ParseJSONContents(data));
  EXPECT_EQ(std::get<kelJSONValueIndex::Double>(data[2].mValue), 0.123456789012346);
  EXPECT_TRUE(stream.Tokens().empty());
}

TEST(kelJSONText, NumbersEndAtBracketsCommasAndBlanks)
{
  kelJSONData data = Parse("{\"a\":[1,2],\"b\":3}");
  EXPECT_EQ(data["a"].arraySize(), 2u);
  EXPECT_EQ(data["a"][1].toString(), "2");
  EXPECT_EQ(data["b"].toString(), "3");
  // Tabs, newlines and carriage returns separate tokens just as spaces do.
  EXPECT_EQ(Parse("[1\t,\n2\r\n]").arraySize(), 2u);
}

TEST(kelJSONText, LiteralsAndNestedContainers)
{
  kelJSONData data = Parse(R"({"t": true, "f": false, "n": null, "o": {"inner": [[], {}]}})");
  EXPECT_EQ(data["t"].mType, kelJSONDataType::Bool);
  EXPECT_EQ(data["t"].toString(), "true");
  EXPECT_EQ(data["f"].toString(), "false");
  EXPECT_EQ(data["n"].mType, kelJSONDataType::Null);
  EXPECT_EQ(data["o"]["inner"].arraySize(), 2u);
  EXPECT_EQ(data["o"]["inner"][1].mType, kelJSONDataType::Object);
}

TEST(kelJSONText, RepeatedMemberKeepsTheFirstValue)
{
  // A repeated scalar name keeps the first value, and a scalar also stays when the repeat is an
  // array. A repeated array name appends to the first array, so [1] followed by [2, 3] gives three
  // elements.
  kelJSONData data = Parse(R"({"a": 1, "a": 2, "list": [1], "list": [2, 3], "s": 5, "s": [9]})");
  EXPECT_EQ(data["a"].toString(), "1");
  // A repeated container name continues the container stored first.
  EXPECT_EQ(data["list"].arraySize(), 3u);
  EXPECT_EQ(data["s"].toString(), "5");
}

TEST(kelJSONText, TolerantReadingOfLooseText)
{
  // Stray bytes where no value can start are skipped, a name without a colon is
  // dropped, bracket kinds are not compared and open containers close at the end.
  EXPECT_EQ(Parse("[x 1 / 2 \\ 3]").arraySize(), 3u);
  EXPECT_EQ(Parse(R"({junk "a" "b": 1})")["b"].toString(), "1");
  EXPECT_FALSE(Parse(R"({junk "a" "b": 1})").contains("a"));
  EXPECT_EQ(Parse("[1, 2}").arraySize(), 2u);
  EXPECT_EQ(Parse("[1, [2, [3")[1][1][0].toString(), "3");
}

TEST(kelJSONText, StringEscapes)
{
  const std::pair<const char*, std::string> cases[] = {
      {R"(\"\/\\)", "\"/\\"},
      {R"(\b\f\n\r\t\v)", "\b\f\n\r\t\v"},
      {R"(\u00e9)", "\xC3\xA9"},
      {R"(\u00E9\u0041)", "\xC3\xA9"
                          "A"},
      {R"(\ud83d\ude00)", "\xF0\x9F\x98\x80"},
      {R"(\u20ac)", "\xE2\x82\xAC"},
      {R"(\ud83d)", "\xED\xA0\xBD"},
      {R"(\u12G)", "u12G"},
      {R"(\u0000)", ""},
      {"raw \x01 and \xC3\xA9", "raw \x01 and \xC3\xA9"},
  };
  for (const auto& [escaped, expected] : cases)
    EXPECT_EQ(ParseSingleString(escaped), expected) << escaped;
}

TEST(kelJSONText, TextWithoutAContainerIsNoDocument)
{
  // ParseContent needs an object or array at the top level. For blank text, empty text or a scalar
  // it returns false and sets the target to Null.
  for (const char* text : {"", " \t\r\n ", "5", "\"text\"", "true"})
  {
    kelJSONStream stream;
    kelJSONData data(kelJSONDataType::Object);
    EXPECT_FALSE(stream.ParseContent(text, data)) << text;
    EXPECT_EQ(data.mType, kelJSONDataType::Null);
  }
}

TEST(kelJSONText, SyntaxErrorsRaiseTheirMessages)
{
  const ErrorCase cases[] = {
      {R"(["\q"])", "Invalid escape character!"},
      {R"(["abc)", "Invalid string value!"},
      {R"(["abc\)", "Read beyond end of file!"},
      {R"(["\u12)", "Read beyond end of file!"},
      {R"(["\ud83d\u12)", "Read beyond end of file!"},
      {R"(["\ud83d\u12G4"])", "Invalid code point for UTF-16 low surrogate pair!"},
      {R"(["\u0041\u12G4"])", "Invalid code point for UTF-16 low surrogate pair!"},
      {R"(["\ud83d\u0041"])", "Invalid code point range for UTF-16 low surrogate pair!"},
      {"[tru", "Invalid literal value!"},
      {"[trux]", "Literal value invalid: true"},
      {"[nul]", "Literal value invalid: null"},
      {"[fals", "Invalid literal value!"},
      {R"({"a": 1 2})", "Invalid token! Expected array!"},
  };
  for (const auto& [text, message] : cases)
  {
    kelJSONStream stream;
    kelJSONData data;
    EXPECT_THROW_MESSAGE(stream.ParseContent(text, data), std::runtime_error, message);
  }
}

TEST(kelJSONText, TokenSequencesThatAreNoJSONFail)
{
  // Token order is checked after tokenization. Misplaced colons, values without names, missing
  // values and anything after the top-level container closes all throw.
  const ErrorCase cases[] = {
      {"[1 : 2]", "Invalid token! Expected object!"},   {R"(["a": 1])", "Invalid token! Expected object!"},
      {"{:1}", "Invalid token! Expected object!"},      {R"({"a"::1})", "Invalid token! Expected object!"},
      {R"({"a":})", "Invalid token! Expected object!"}, {R"({"a":)", "Invalid token! Expected object!"},
      {"{[1]}", "Invalid token! Expected array!"},      {"{{}}", "Invalid token! Expected array!"},
      {"[1] 2", "Invalid token! Expected array!"},      {"[] []", "Invalid token! Expected array!"},
      {"[1]]", "Invalid token! Expected array!"},       {"{}}", "Invalid token! Expected object!"},
  };
  for (const auto& [text, message] : cases)
  {
    kelJSONStream stream;
    kelJSONData data(kelJSONDataType::Bool);
    EXPECT_THROW_MESSAGE(stream.ParseContent(text, data), std::runtime_error, message);
    // A throw leaves the target as it was, rather than half-filled.
    EXPECT_EQ(data.mType, kelJSONDataType::Bool) << "an exception leaves the target untouched: " << text;
  }
}

TEST(kelJSONText, NumberConversionErrorsCarryTheStandardNames)
{
  kelJSONStream stream;
  kelJSONData data;
  // Number text goes to a standard conversion chosen by its form. A leading minus goes to stoi and
  // then stoll, a plus or plain digits go to stoul and then stoull, and a dot or exponent goes to
  // stod. Their exceptions escape unchanged.
  EXPECT_THROW_MESSAGE(stream.ParseContent("[-]", data), std::invalid_argument, "stoi");
  EXPECT_THROW_MESSAGE(stream.ParseContent("[+]", data), std::invalid_argument, "stoul");
  EXPECT_THROW_MESSAGE(stream.ParseContent("[-99999999999999999999]", data), std::out_of_range, "stoll");
  EXPECT_THROW_MESSAGE(stream.ParseContent("[99999999999999999999]", data), std::out_of_range, "stoull");
  EXPECT_THROW_MESSAGE(stream.ParseContent("[1e999]", data), std::out_of_range, "stod");
  EXPECT_THROW_MESSAGE(stream.ParseContent("[e]", data), std::invalid_argument, "stod");
}

TEST(kelJSONText, DeepNestingEndsInAnError)
{
  // Exactly mMaxNestingDepth open containers are accepted. One more throws, and very deep input of
  // either bracket kind throws the same message.
  const std::size_t limit = kelJSONStream::mMaxNestingDepth;
  kelJSONStream stream;
  kelJSONData data;
  EXPECT_TRUE(stream.ParseContent(std::string(limit, '[') + std::string(limit, ']'), data));
  EXPECT_THROW_MESSAGE(stream.ParseContent(std::string(limit + 1, '['), data), std::runtime_error,
                       "Maximum nesting depth exceeded!");
  EXPECT_THROW_MESSAGE(stream.ParseContent(std::string(100000, '['), data), std::runtime_error,
                       "Maximum nesting depth exceeded!");
  EXPECT_THROW_MESSAGE(stream.ParseContent(std::string(100000, '{'), data), std::runtime_error,
                       "Maximum nesting depth exceeded!");
}

TEST(kelJSONText, TokenizerTellsMemberNamesFromValues)
{
  kelJSONStream stream;
  // A string right after an opening brace, or after a comma inside an object, is a Key. Strings
  // elsewhere, including array items inside the object, are String values.
  ASSERT_TRUE(stream.Tokenization(R"({"k": ["v", {"n": "w"}], "m": -5})"));
  std::vector<kelJSONToken> kinds;
  for (const auto& token : stream.Tokens())
    kinds.push_back(token.mToken);
  using T = kelJSONToken;
  EXPECT_EQ(kinds, (std::vector<T>{T::ObjectBegin, T::Key, T::Colon, T::ArrayBegin, T::String, T::Comma,
                                   T::ObjectBegin, T::Key, T::Colon, T::String, T::ObjectEnd, T::ArrayEnd,
                                   T::Comma, T::Key, T::Colon, T::Int, T::ObjectEnd}));
  // Tokenization returns false when there is nothing but blanks to tokenize.
  EXPECT_FALSE(stream.Tokenization(" \n "));
}

TEST(kelJSONText, EscapingForOutput)
{
  EXPECT_EQ(kelJSONStream::ConvertToEscapedString("a\t\xC3\xA9\xF0\x9F\x98\x80"), R"(a\t\u00e9\ud83d\ude00)");
  EXPECT_EQ(kelJSONStream::ConvertToEscapedString("\b\t\n\v\f\r\"\\/"), R"(\b\t\n\v\f\r\"\\/)");
  EXPECT_EQ(kelJSONStream::ConvertToEscapedString(std::string("\x00\x1f\x7f", 3)), "\\u0000\\u001f\x7f");
  EXPECT_EQ(kelJSONStream::ConvertToEscapedString("\xE2\x82\xAC"), R"(\u20ac)");

  // Each input breaks UTF-8 in a different way, as a stray, cut-off or out-of-range sequence, and
  // all of them throw the same message.
  for (const char* invalid :
       {"\x80", "\xBF", "\xF8\x80\x80\x80", "\xFF", "\xC3", "\xC3x", "\xE2\x82", "\xF4\x90\x80\x80"})
    EXPECT_THROW_MESSAGE(kelJSONStream::ConvertToEscapedString(invalid), std::runtime_error,
                         "Invalid UTF-8 sequence!");
}

TEST(kelJSONText, EscapedTextReadsBackUnchanged)
{
  const std::string text = "tab\t quote\" slash/ back\\ \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \x01";
  // Escaping and then parsing gives back the original tabs, quotes, slashes, backslashes,
  // multi-byte characters and control bytes.
  EXPECT_EQ(ParseSingleString(kelJSONStream::ConvertToEscapedString(text)), text);
}
