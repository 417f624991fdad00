// Text helpers shared across the game (Latin-9 for the font, \u escapes, trimming,
// splitting) and the build constants: version and save/highscore locations.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Vellmarch::Utils
{
  extern const std::string GameVersion;
  extern const std::string SaveGameFilePath;
  extern const std::string SaveGameFileName;
  extern const std::string HighscoreFilePath;
  extern const std::string HighscoreFileName;

  // Smallest power of two not below x; 0 for 0 and when the result does not fit.
  unsigned NearestPowerOfTwo(unsigned x);
  float ScaleSize(float value, float reference, std::optional<float> factor = std::nullopt);

  std::string LeftTrim(const std::string& text);
  std::string RightTrim(const std::string& text);
  std::string Trim(const std::string& text);

  // Skips delimiter characters, then cuts at the next whole delimiter; never yields
  // empty parts, and yields the whole text when it holds no part at all.
  std::vector<std::string> Split(const std::string& text, const std::string& delimiter);
  std::string Replace(const std::string& text, const std::string& expression, const std::string& replacement);

  // The font draws single-byte Latin-9; characters it cannot show become '?'.
  std::string UTF8ToLatin9(const std::string& text);
  // Every non-ASCII byte becomes a \u escape of its Latin-9 code point.
  std::string Latin9ToUTF8(const std::string& text);
  std::string UnicodeEscape(unsigned code);
  std::string UTF8ToUnicodeEscape(const std::string& text);
  // Turns \uXXXX escapes into UTF-8 (no surrogate pairing).
  std::string ConvertUnicodeEscapes(const std::string& text);

  // Latin-9 text (a name the player typed) made safe to hand to the font: a "^" or a
  // backslash is drawn as itself instead of starting a colour tag or an escape, and
  // letters outside ASCII are drawn by their code points.
  std::string LiteralText(const std::string& latin9Text);
} // namespace Vellmarch::Utils
