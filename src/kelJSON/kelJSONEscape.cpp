// Escaping text for JSON strings.
#include "kelJSON/kelJSONStream.h"

#include <stdexcept>

namespace kelJSON
{
  namespace
  {
    [[noreturn]] void ThrowInvalidUTF8()
    {
      throw std::runtime_error("Invalid UTF-8 sequence!");
    }

    void AppendEscapedUnit(std::uint32_t unit, std::string& out)
    {
      static constexpr char Digits[] = "0123456789abcdef";
      out += "\\u";
      out += Digits[(unit >> 12) & 0xF];
      out += Digits[(unit >> 8) & 0xF];
      out += Digits[(unit >> 4) & 0xF];
      out += Digits[unit & 0xF];
    }

    // Decodes the sequence that starts at position and moves position past it.
    std::uint32_t DecodeUTF8(std::string_view text, std::size_t& position)
    {
      const auto lead = static_cast<unsigned char>(text[position]);
      std::size_t continuationBytes = 0;
      std::uint32_t codePoint = 0;
      // The lead byte's high bits give the number of continuation bytes. A stray continuation byte
      // or a byte of 0xF8 or above reaches the else branch.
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
        // A sequence cut off by the end of the text raises instead of reading past it.
        if (position + k >= text.size())
          ThrowInvalidUTF8();
        const auto byte = static_cast<unsigned char>(text[position + k]);
        if ((byte & 0xC0) != 0x80)
          ThrowInvalidUTF8();
        codePoint = codePoint << 6 | (byte & 0x3F);
      }
      // Four-byte leads can encode up to 0x1FFFFF, so values beyond U+10FFFF are rejected here.
      if (codePoint > 0x10FFFF)
        ThrowInvalidUTF8();
      position += continuationBytes + 1;
      return codePoint;
    }
  } // namespace

  std::string kelJSONStream::ConvertToEscapedString(std::string_view text)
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
          AppendEscapedUnit(codePoint, out);
        }
        else
        {
          // Code points above the BMP are split into a surrogate pair: U+1F600 gives D83D then
          // DE00.
          AppendEscapedUnit(0xD800 + ((codePoint - 0x10000) >> 10), out);
          AppendEscapedUnit(0xDC00 + (codePoint & 0x3FF), out);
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
        if (byte < 0x20)
          AppendEscapedUnit(byte, out);
        else
          out += static_cast<char>(byte);
        break;
      }
    }
    return out;
  }
} // namespace kelJSON
