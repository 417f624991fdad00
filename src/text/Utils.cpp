// Text helpers: Latin-9, escapes, trimming, splitting.
#include "text/Utils.h"

#include <cstdint>
#include <regex>
#include <utility>

namespace Vellmarch::Utils
{
  const std::string GameVersion = "0.1.0";
  const std::string SaveGameFilePath = "save";
  const std::string SaveGameFileName = "game.vlms";
  const std::string HighscoreFilePath = "high";
  const std::string HighscoreFileName = "score.vlmhs";

  namespace
  {
    constexpr const char* WhiteSpace = " \t\n\v\f\r";

    // UTF-8 continuation bytes have 10 as their top two bits.
    bool IsContinuationByte(unsigned char byte)
    {
      return (byte & 0xC0) == 0x80;
    }

    int HexDigitValue(char c)
    {
      if (c >= '0' && c <= '9')
        return c - '0';
      if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
      if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
      return -1;
    }

    // Latin-9 differs from Latin-1 in eight places.
    unsigned Latin9CodePoint(unsigned char byte)
    {
      switch (byte)
      {
      case 0xA4:
        return 0x20AC;
      case 0xA6:
        return 0x0160;
      case 0xA8:
        return 0x0161;
      case 0xB4:
        return 0x017D;
      case 0xB8:
        return 0x017E;
      case 0xBC:
        return 0x0152;
      case 0xBD:
        return 0x0153;
      case 0xBE:
        return 0x0178;
      default:
        return byte;
      }
    }

    void AppendUTF8UpTo3Bytes(std::string& out, unsigned codePoint)
    {
      if (codePoint == 0)
        return;
      if (codePoint <= 0x7F)
      {
        out += static_cast<char>(codePoint);
      }
      else if (codePoint <= 0x7FF)
      {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
      }
      else
      {
        // For example, 0x20AC gives the bytes E2 82 AC.
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
      }
    }
  } // namespace

  // Rounds up rather than to the nearest: 300 gives 512, and a power of two gives itself; 0 and
  // anything above 2^31 give 0, because the next power would not fit in 32 bits.
  unsigned NearestPowerOfTwo(unsigned x)
  {
    if (x == 0 || x > 0x80000000u)
      return 0;
    unsigned power = 1;
    while (power < x)
      power <<= 1;
    return power;
  }

  float ScaleSize(float value, float reference, std::optional<float> factor)
  {
    const float scaled = reference * (value / reference);
    return factor ? scaled * *factor : scaled;
  }

  std::string LeftTrim(const std::string& text)
  {
    const std::size_t first = text.find_first_not_of(WhiteSpace);
    return first == std::string::npos ? std::string() : text.substr(first);
  }

  std::string RightTrim(const std::string& text)
  {
    const std::size_t last = text.find_last_not_of(WhiteSpace);
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
  }

  // Both trims give an empty string for an empty text or one that is all white space.
  std::string Trim(const std::string& text)
  {
    return RightTrim(LeftTrim(text));
  }

  // When skipping, every character of the delimiter counts as a separator, but a part ends only at
  // the whole delimiter, and runs of delimiters make no empty parts; if no part is found, as with
  // an empty text or one made only of delimiters, the text itself is returned as the single
  // element.
  std::vector<std::string> Split(const std::string& text, const std::string& delimiter)
  {
    std::vector<std::string> parts;
    if (!delimiter.empty())
    {
      std::size_t start = text.find_first_not_of(delimiter);
      while (start != std::string::npos)
      {
        const std::size_t end = text.find(delimiter, start);
        parts.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(delimiter, end);
      }
    }
    if (parts.empty())
      parts.push_back(text);
    return parts;
  }

  std::string Replace(const std::string& text, const std::string& expression, const std::string& replacement)
  {
    // The expression is compiled on every call using the default ECMAScript grammar; an invalid
    // pattern throws std::regex_error.
    return std::regex_replace(text, std::regex(expression), replacement);
  }

  // Latin-9 keeps Latin-1's layout but swaps eight of its signs for letters from
  // above U+00FF; those letters must land on their own bytes, not on the low byte of
  // their code point (U+0152 would otherwise become "R" and never survive a save).
  static char Latin9ByteOf(unsigned codePoint)
  {
    static constexpr std::pair<unsigned, unsigned char> Moved[] = {
        {0x0160, 0xA6}, {0x0161, 0xA8}, {0x017D, 0xB4}, {0x017E, 0xB8},
        {0x0152, 0xBC}, {0x0153, 0xBD}, {0x0178, 0xBE},
    };
    for (const auto& [moved, byte] : Moved)
      if (codePoint == moved)
        return static_cast<char>(byte);
    // Other codes above U+00FF have no Latin-9 byte and become '?'.
    return codePoint <= 0xFF ? static_cast<char>(codePoint) : '?';
  }

  // Decodes only ASCII, the three-byte euro sequence and two-byte sequences; any other lead or
  // stray continuation byte becomes '?', so a four-byte character turns into four question marks.
  std::string UTF8ToLatin9(const std::string& text)
  {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
      const auto byte = static_cast<unsigned char>(text[i]);
      if (byte < 0x80)
      {
        out += static_cast<char>(byte);
      }
      else if (byte == 0xE2 && text.compare(i + 1, 2, "\x82\xAC") == 0)
      {
        out += static_cast<char>(0xA4);
        i += 2;
      }
      else if (byte >= 0xC2 && byte <= 0xDF && i + 1 < text.size())
      {
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if (IsContinuationByte(next))
        {
          // For example, C3 A9 gives (3 << 6) | 0x29 = 0xE9, which is kept as byte 0xE9.
          out += Latin9ByteOf(static_cast<unsigned>((byte & 0x1F) << 6 | (next & 0x3F)));
          ++i;
        }
        // Otherwise the lead is dropped and the next byte starts a new character.
      }
      else
      {
        out += '?';
      }
    }
    return out;
  }

  std::string Latin9ToUTF8(const std::string& text)
  {
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
    {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x80)
        out += c;
      else
        out += UnicodeEscape(Latin9CodePoint(byte));
    }
    return out;
  }

  std::string UnicodeEscape(unsigned code)
  {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    do
    {
      hex.insert(hex.begin(), Digits[code & 0xF]);
      code >>= 4;
    } while (code != 0);
    if (hex.size() < 4)
      hex.insert(0, 4 - hex.size(), '0');
    return "\\u" + hex;
  }

  std::string UTF8ToUnicodeEscape(const std::string& text)
  {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
      const auto lead = static_cast<unsigned char>(text[i]);
      std::size_t length = 0;
      std::uint32_t codePoint = 0;
      if (lead < 0x80)
      {
        length = 1;
        codePoint = lead;
      }
      else if ((lead & 0xE0) == 0xC0)
      {
        length = 2;
        codePoint = lead & 0x1F;
      }
      else if ((lead & 0xF0) == 0xE0)
      {
        length = 3;
        codePoint = lead & 0x0F;
      }
      else if ((lead & 0xF8) == 0xF0)
      {
        length = 4;
        codePoint = lead & 0x07;
      }
      if (length == 0 || i + length > text.size())
      {
        out += "\\uFFFD";
        continue;
      }
      for (std::size_t k = 1; k < length; ++k)
        codePoint = codePoint << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
      out += UnicodeEscape(codePoint);
      i += length - 1;
    }
    return out;
  }

  // An escape with a non-hex digit is dropped together with its six characters; a backslash not
  // followed by u and four more characters is copied unchanged.
  std::string ConvertUnicodeEscapes(const std::string& text)
  {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size())
    {
      if (text[i] == '\\' && i + 5 < text.size() && text[i + 1] == 'u')
      {
        unsigned codePoint = 0;
        bool valid = true;
        for (std::size_t k = 2; k < 6; ++k)
        {
          const int digit = HexDigitValue(text[i + k]);
          valid = valid && digit >= 0;
          codePoint = codePoint << 4 | static_cast<unsigned>(digit < 0 ? 0 : digit);
        }
        if (valid)
          AppendUTF8UpTo3Bytes(out, codePoint);
        i += 6;
      }
      else
      {
        out += text[i++];
      }
    }
    return out;
  }

  std::string LiteralText(const std::string& latin9Text)
  {
    std::string out;
    out.reserve(latin9Text.size());
    for (const char c : latin9Text)
    {
      const auto byte = static_cast<unsigned char>(c);
      if (byte == '^' || byte == '\\' || byte >= 0x80)
        out += UnicodeEscape(Latin9CodePoint(byte));
      else
        out += c;
    }
    return out;
  }
} // namespace Vellmarch::Utils
