/*
 * Checks TextScanner by sending strings through Scan, which runs the scanner's Next loop and
 * writes each token as text, then compares that text with the expected strings. ScanError runs the
 * same loop and returns the message of whatever std::exception escapes, or an empty string when
 * nothing throws. One table covers input that must scan into tokens; the other covers input that
 * must throw.
 */
#include "text/TextScanner.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace Vellmarch;

namespace
{
  // Tokens written as text: a character as its code, "|" for a line feed, a colour as "(r,g,b,a)".
  std::string Scan(const std::string& text)
  {
    std::string tokens;
    TextScanner scanner(text);
    TextToken token;
    while (scanner.Next(token))
    {
      // A space goes only between tokens, so empty input gives an empty string and a single token
      // has no separator.
      if (!tokens.empty())
        tokens += ' ';
      switch (token.kind)
      {
      case TextToken::Kind::Character:
        tokens += std::to_string(token.code);
        break;
      case TextToken::Kind::LineFeed:
        tokens += '|';
        break;
      case TextToken::Kind::Color:
        // Each channel is cast to int so to_string prints a number whatever the channel's own type
        // is.
        tokens += "(" + std::to_string(int(token.color.r)) + "," + std::to_string(int(token.color.g)) + "," +
                  std::to_string(int(token.color.b)) + "," + std::to_string(int(token.color.a)) + ")";
        break;
      }
    }
    return tokens;
  }

  std::string ScanError(const std::string& text)
  {
    try
    {
      Scan(text);
    }
    catch (const std::exception& error)
    {
      return error.what();
    }
    // An empty result means nothing threw; no failing case expects an empty message, so a case
    // that stops throwing fails its comparison.
    return "";
  }

  // A colour with three values gets alpha 255, as (5,6,7,255) shows; a backslash or caret that
  // does not start a full escape or tag comes through as its own character code.
  TEST(TextScanner, ReadsLatin9BytesEscapesLineFeedsAndColourTags)
  {
    const struct
    {
      std::string text;
      std::string tokens;
    } cases[] = {
      {"", ""},
      {"Ab", "65 98"},
      {"a\nb", "97 | 98"},
      {"\xa4 \xe9\xff", "8364 32 233 255"},
      {"\\u0160\\u20AC", "352 8364"},
      {"\\u00e4x", "228 120"},
      // Not an escape: the backslash stands for itself.
      {"\\uZZ", "92 117 90 90"},
      {"\\u12g4", "92 117 49 50 103 52"},
      {"a\\b", "97 92 98"},
      {"\\", "92"},
      {"^C255,0,0^CEa", "(255,0,0,255) 97"},
      {"^C1, 2,3,4^CE^C5,6,7^CE", "(1,2,3,4) (5,6,7,255)"},
      // Split drops empty parts, so doubled commas still give three values.
      {"^C255,,0,0^CE", "(255,0,0,255)"},
      {"^", "94"},
      {"^c1", "94 99 49"},
    };
    for (const auto& testCase : cases)
      EXPECT_EQ(Scan(testCase.text), testCase.tokens) << testCase.text;
  }

  // The "stoi" case expects the message of the exception std::stoi throws, so a non-number inside
  // a tag reaches the caller as that library exception.
  TEST(TextScanner, BrokenTagsAndCutEscapesThrow)
  {
    const struct
    {
      std::string text;
      std::string message;
    } cases[] = {
      {"^C255,0,0red", "Could not find color end tag in text value!"},
      {"ok^CE", "Could not find color end tag in text value!"},
      {"^C255,0^CEa", "Not a valid color definition! Only 2 values were found! There must be 3 or 4 values!"},
      {"^C1,2,3,4,5^CE", "Not a valid color definition! Only 5 values were found! There must be 3 or 4 values!"},
      {"^C^CE", "Not a valid color definition! Only 1 values were found! There must be 3 or 4 values!"},
      {"^C255,red,0^CE", "stoi"},
      {"ab\\u12", "Read beyond end of text!"},
      {"\\u", "Read beyond end of text!"},
    };
    for (const auto& testCase : cases)
      EXPECT_EQ(ScanError(testCase.text), testCase.message) << testCase.text;
  }
}
