// Decoding and writing the escapes of INI text.
#include "kelINI/kelINIEscaping.h"

#include "kelINI/kelINIUtils.h"

#include <cstdint>
#include <stdexcept>

namespace kelINI
{
  namespace
  {
    // This is thrown when a \x escape, or the second half of a surrogate pair, is cut short by the
    // end of the text.
    constexpr const char* BeyondEndMessage =
        "Read beyond end of file, and found invalid unicode escape sequence!";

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

    // These escapes are not decoded while splitting lines; they stay as a backslash and a letter
    // for UnescapeText to turn into characters later.
    bool IsKeptEscape(char c)
    {
      switch (c)
      {
      case 'b':
      case 't':
      case 'n':
      case 'v':
      case 'f':
      case 'r':
      case '"':
      case '\\':
        return true;
      default:
        return false;
      }
    }

    void AppendDecoded(std::uint32_t codePoint, std::string& out)
    {
      // A decoded backslash must not start an escape of its own later.
      if (codePoint == '\\')
        out += "\\\\";
      else
        out += CodePointToString(codePoint);
    }

    // Reads the digits after "\x" (position is just past the x).
    void DecodeHexEscape(std::string_view text, std::size_t& position, std::string& out)
    {
      // Exactly four hex digits are read. If a non-digit comes first, nothing is decoded: "x" and
      // the digits read so far are put back without their backslash, and position is left at the
      // non-digit. For example, "\x4g" gives "x4" and then "g". Running out of text within the
      // four digits throws instead.
      std::uint32_t unit = 0;
      for (std::size_t digits = 0; digits < 4; ++digits)
      {
        if (position >= text.size())
          throw std::runtime_error(BeyondEndMessage);
        const int digit = HexDigitValue(text[position]);
        if (digit < 0)
        {
          out += 'x';
          out.append(text.substr(position - digits, digits));
          return;
        }
        unit = unit << 4 | static_cast<std::uint32_t>(digit);
        ++position;
      }
      const bool highSurrogate = unit >= 0xD800 && unit <= 0xDBFF;
      // A high surrogate directly followed by another \x is joined with it, and a bad or
      // out-of-range low half throws. For example, \xd83d\xde00 gives 0x10000 + 0x3D·0x400 + 0x200
      // = U+1F600. A high surrogate without a following \x is appended on its own.
      if (highSurrogate && position + 1 < text.size() && text[position] == '\\' && text[position + 1] == 'x')
      {
        const std::size_t second = position + 2;
        std::uint32_t low = 0;
        for (std::size_t k = 0; k < 4; ++k)
        {
          if (second + k >= text.size())
            throw std::runtime_error(BeyondEndMessage);
          const int digit = HexDigitValue(text[second + k]);
          if (digit < 0)
            throw std::runtime_error("Invalid code point for UTF-16 low surrogate pair!");
          low = low << 4 | static_cast<std::uint32_t>(digit);
        }
        if (low < 0xDC00 || low > 0xDFFF)
          throw std::runtime_error("Invalid code point range for UTF-16 low surrogate pair!");
        AppendDecoded(0x10000 + (unit - 0xD800) * 0x400 + (low - 0xDC00), out);
        position = second + 4;
        return;
      }
      AppendDecoded(unit, out);
    }

    // The output is always four lowercase digits, taken from the low 16 bits only.
    void AppendHexEscape(std::uint32_t unit, std::string& out)
    {
      static constexpr char Digits[] = "0123456789abcdef";
      out += "\\x";
      out += Digits[(unit >> 12) & 0xF];
      out += Digits[(unit >> 8) & 0xF];
      out += Digits[(unit >> 4) & 0xF];
      out += Digits[unit & 0xF];
    }

    [[noreturn]] void ThrowInvalidUTF8()
    {
      throw std::runtime_error("Invalid UTF-8 sequence!");
    }

    // This is called only for bytes of 0x80 or above, so ASCII never reaches it. A lead byte of
    // the form 10xxxxxx or F8 and above throws.
    std::uint32_t DecodeUTF8(std::string_view text, std::size_t& position)
    {
      const auto lead = static_cast<unsigned char>(text[position]);
      std::size_t continuationBytes = 0;
      std::uint32_t codePoint = 0;
      if ((lead & 0xE0) == 0xC0)
      {
        continuationBytes = 1;
        codePoint = lead & 0x1F;
      }
      else if ((lead & 0xF0) == 0xE0)
      {
        continuationBytes = 2;
        codePoint = lead & 0x0F;
      }
      else if ((lead & 0xF8) == 0xF0)
      {
        continuationBytes = 3;
        codePoint = lead & 0x07;
      }
      else
      {
        ThrowInvalidUTF8();
      }
      for (std::size_t k = 1; k <= continuationBytes; ++k)
      {
        // The test uses >= so that a sequence ending exactly at the text's end also throws when a
        // continuation byte would lie beyond it.
        if (position + k >= text.size())
          ThrowInvalidUTF8();
        const auto byte = static_cast<unsigned char>(text[position + k]);
        if ((byte & 0xC0) != 0x80)
          ThrowInvalidUTF8();
        codePoint = codePoint << 6 | (byte & 0x3F);
      }
      // Encoded surrogates are no UTF-8; written as escapes they would not read back.
      if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        ThrowInvalidUTF8();
      // On success, position is moved past the lead byte and all of its continuation bytes.
      position += continuationBytes + 1;
      return codePoint;
    }
  } // namespace

  // The text is split at \n, \r or \r\n, and \x escapes are decoded along the way. A final line is
  // kept only if it is not empty, so empty text gives no lines and a closing newline adds no empty
  // line.
  std::vector<std::string> DecodeEscapesAndSplitLines(std::string_view text)
  {
    std::vector<std::string> lines;
    std::string current;
    std::size_t position = 0;
    while (position < text.size())
    {
      const char c = text[position];
      if (c == '\n' || c == '\r')
      {
        lines.push_back(std::move(current));
        current.clear();
        ++position;
        // A \r directly followed by \n counts as one line break, not two.
        if (c == '\r' && position < text.size() && text[position] == '\n')
          ++position;
        continue;
      }
      if (c != '\\')
      {
        current += c;
        ++position;
        continue;
      }
      // A backslash as the very last character is dropped, and the loop ends.
      if (position + 1 == text.size())
        break;
      const char escaped = text[position + 1];
      position += 2;
      if (escaped == 'x')
      {
        DecodeHexEscape(text, position, current);
      }
      else if (IsKeptEscape(escaped))
      {
        current += '\\';
        current += escaped;
      }
      else
      {
        // Only \x and the kept escapes are allowed; any other letter after a backslash throws.
        throw std::runtime_error("Invalid escape character!");
      }
    }
    if (!current.empty())
      lines.push_back(std::move(current));
    return lines;
  }

  std::string UnescapeText(std::string_view text)
  {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
      if (text[i] != '\\' || i + 1 == text.size())
      {
        out += text[i];
        continue;
      }
      switch (text[++i])
      {
      case 'b':
        out += '\b';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'v':
        out += '\v';
        break;
      case 'f':
        out += '\f';
        break;
      case 'r':
        out += '\r';
        break;
      default:
        out += text[i];
        break;
      }
    }
    return out;
  }

  // This is the reverse of the two readers: non-ASCII characters become \x escapes, named control
  // characters get letter escapes, quotes and backslashes are escaped, and other bytes below 0x1F
  // become \x00NN.
  std::string ConvertToEscapedString(std::string_view text)
  {
    std::string out;
    out.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size())
    {
      const auto byte = static_cast<unsigned char>(text[position]);
      if (byte >= 0x80)
      {
        const std::uint32_t codePoint = DecodeUTF8(text, position);
        if (codePoint <= 0xFFFF)
        {
          AppendHexEscape(codePoint, out);
        }
        else
        {
          // Code points above FFFF are written as a surrogate pair of escapes; for example,
          // U+1F600 becomes \xd83d\xde00, which DecodeHexEscape joins back together.
          AppendHexEscape(0xD800 + ((codePoint - 0x10000) >> 10), out);
          AppendHexEscape(0xDC00 + (codePoint & 0x3FF), out);
        }
        continue;
      }
      ++position;
      switch (byte)
      {
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\v':
        out += "\\v";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        // The named control characters are handled by the cases above, so only the remaining bytes
        // below 0x1F are written as hex; every other ASCII byte is copied as it is.
        if (byte < 0x1F)
          AppendHexEscape(byte, out);
        else
          out += static_cast<char>(byte);
        break;
      }
    }
    return out;
  }
} // namespace kelINI
