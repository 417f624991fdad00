#include "text/Utils.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

using namespace Vellmarch;

TEST(Utils, BuildConstants)
{
  EXPECT_EQ(Utils::GameVersion, "0.1.0");
  EXPECT_EQ(Utils::SaveGameFilePath + "/" + Utils::SaveGameFileName, "save/game.vlms");
  EXPECT_EQ(Utils::HighscoreFilePath + "/" + Utils::HighscoreFileName, "high/score.vlmhs");
}

TEST(Utils, NearestPowerOfTwo)
{
  // Values round up to the next power of two and exact powers stay as they are; 0 gives 0, and
  // anything above 0x80000000u, which has no larger 32-bit power, gives 0.
  const std::pair<unsigned, unsigned> cases[] = {
      {0, 0},          {1, 1},     {2, 2},     {3, 4},      {5, 8},
      {100, 128},      {128, 128}, {512, 512}, {513, 1024}, {0x80000000u, 0x80000000u},
      {0x80000001u, 0}};
  for (const auto& [x, expected] : cases)
    EXPECT_EQ(Utils::NearestPowerOfTwo(x), expected) << x;
}

TEST(Utils, ScaleSize)
{
  EXPECT_FLOAT_EQ(Utils::ScaleSize(24.0f, 720.0f), 24.0f);
  // The third argument multiplies the result: with 720 as the second argument, 24 stays 24, and a
  // factor of 1.5 turns it into 36.
  EXPECT_FLOAT_EQ(Utils::ScaleSize(24.0f, 720.0f, 1.5f), 36.0f);
}

TEST(Utils, Trimming)
{
  EXPECT_EQ(Utils::LeftTrim(" \t\n\v\f\rtext \t"), "text \t");
  EXPECT_EQ(Utils::RightTrim(" text \t\n\v\f\r"), " text");
  EXPECT_EQ(Utils::Trim("  a b  "), "a b");
  EXPECT_EQ(Utils::Trim("   \t "), "");
  EXPECT_EQ(Utils::Trim(""), "");
}

TEST(Utils, Split)
{
  using Parts = std::vector<std::string>;
  // Empty parts before, between and after delimiters are dropped, yet empty input or input made
  // only of delimiters comes back whole as one part, and an empty delimiter returns the text
  // unsplit.
  const std::tuple<const char*, const char*, Parts> cases[] = {
      {"255,,0", ",", Parts{"255", "0"}},
      {",a,,b,", ",", Parts{"a", "b"}},
      {"", ",", Parts{""}},
      {",,,", ",", Parts{",,,"}},
      {"Key=26,Button=3", ",", Parts{"Key=26", "Button=3"}},
      {"a::b:c", "::", Parts{"a", "b:c"}},
      {"abc", "", Parts{"abc"}},
  };
  for (const auto& [text, delimiter, parts] : cases)
    EXPECT_EQ(Utils::Split(text, delimiter), parts) << text;
}

TEST(Utils, Replace)
{
  EXPECT_EQ(Utils::Replace("a1b22c", "[0-9]+", "#"), "a#b#c");
  // Replacement uses std::regex format rules, so $1 and $2 name capture groups; a bad pattern lets
  // std::regex_error out of Replace.
  EXPECT_EQ(Utils::Replace("John Smith", "(\\w+) (\\w+)", "$2, $1"), "Smith, John");
  EXPECT_THROW(Utils::Replace("x", "(", ""), std::regex_error);
}

TEST(Utils, UTF8ToLatin9)
{
  // A character outside Latin-9 gives one '?' per byte it used, and stray or cut bytes each give
  // '?'; a lead byte followed by a plain character is dropped silently and the character kept.
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"\xC3\xA9\xE2\x82\xAC", "\xE9\xA4"},
      {"\xC2\xA0\xC3\xBF", "\xA0\xFF"},
      {"\xE2\x84\xA2", "???"},
      {"\xF0\x9F\x98\x80", "????"},
      {"\xC3"
       "A",
       "A"},
      {"end\xC3", "end?"},
      {"\x80\xC0\xC1", "???"},
      // Latin-9's letters from above U+00FF get their own bytes; other letters there cannot be drawn.
      {"\xC5\xA0\xC5\xA1\xC5\xBD\xC5\xBE\xC5\x92\xC5\x93\xC5\xB8", "\xA6\xA8\xB4\xB8\xBC\xBD\xBE"},
      {"\xC4\x80\xDF\xBF", "??"},
  };
  for (const auto& [utf8, latin9] : cases)
    EXPECT_EQ(Utils::UTF8ToLatin9(utf8), latin9) << utf8;
}

TEST(Utils, Latin9ToUTF8GivesEscapes)
{
  EXPECT_EQ(Utils::Latin9ToUTF8("A\xA4"), "A\\u20ac");
  EXPECT_EQ(Utils::Latin9ToUTF8("\xA6\xA8\xB4\xB8\xBC\xBD\xBE"),
            "\\u0160\\u0161\\u017d\\u017e\\u0152\\u0153\\u0178");
  EXPECT_EQ(Utils::Latin9ToUTF8("\xE9\xA0\xFF"), "\\u00e9\\u00a0\\u00ff");
  EXPECT_EQ(Utils::ConvertUnicodeEscapes(Utils::Latin9ToUTF8("Caf\xE9 \xA4")), "Caf\xC3\xA9 \xE2\x82\xAC");
}

TEST(Utils, UnicodeEscapes)
{
  EXPECT_EQ(Utils::UnicodeEscape(0x41), "\\u0041");
  // Escapes have at least four hex digits and grow longer for code points above 0xFFFF.
  EXPECT_EQ(Utils::UnicodeEscape(0x1F600), "\\u1f600");
  EXPECT_EQ(Utils::UTF8ToUnicodeEscape("A"), "\\u0041");
  EXPECT_EQ(Utils::UTF8ToUnicodeEscape("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), "\\u00e9\\u20ac\\u1f600");
  EXPECT_EQ(Utils::UTF8ToUnicodeEscape("\x80"
                                       "a"),
            "\\uFFFD\\u0061");
  EXPECT_EQ(Utils::UTF8ToUnicodeEscape("a\xE2\x82"), "\\u0061\\uFFFD\\uFFFD");

  EXPECT_EQ(Utils::ConvertUnicodeEscapes("\\u0041"), "A");
  EXPECT_EQ(Utils::ConvertUnicodeEscapes("x\\u00e9\\u20ACy"), "x\xC3\xA9\xE2\x82\xAC"
                                                              "y");
  EXPECT_EQ(Utils::ConvertUnicodeEscapes("keep \\u12"), "keep \\u12");
  EXPECT_EQ(Utils::ConvertUnicodeEscapes("\\u0000\\uzzzz!"), "!");
  EXPECT_EQ(Utils::ConvertUnicodeEscapes("\\ud83d\\ude00"), "\xED\xA0\xBD\xED\xB8\x80");
}

TEST(Utils, PlayerNamesSurviveTheSaveGameRoundTrip)
{
  // The typed Latin-9 goes to escapes and then UTF-8, then back through escapes and UTF-8 to
  // Latin-9, and must return the same bytes.
  const std::string typed = "Zo\xEB \xA4 \xBC\xA6";
  const std::string utf8 = Utils::ConvertUnicodeEscapes(Utils::Latin9ToUTF8(typed));
  EXPECT_EQ(Utils::UTF8ToLatin9(Utils::ConvertUnicodeEscapes(Utils::UTF8ToUnicodeEscape(utf8))), typed);
}

TEST(Utils, LiteralTextDrawsWhatWasTyped)
{
  const std::pair<std::string, std::string> cases[] = {
      {"Ann", "Ann"},
      {"^C255,0,0^CE", "\\u005eC255,0,0\\u005eCE"},
      {"a\\u", "a\\u005cu"},
      {"\\u0041", "\\u005cu0041"},
      {"J\xFCrgen", "J\\u00fcrgen"},
      {"\xA4\xA6\xBE", "\\u20ac\\u0160\\u0178"},
      {"", ""},
  };
  for (const auto& [typed, shown] : cases)
    EXPECT_EQ(Utils::LiteralText(typed), shown) << typed;
}
