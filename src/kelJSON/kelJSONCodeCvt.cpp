// UTF-16 and UTF-32 file contents to UTF-8.
#include "kelJSON/kelJSONCodeCvt.h"

#include "kelJSON/kelJSONStream.h"

#include <stdexcept>

namespace kelJSON
{
  namespace
  {
    [[noreturn]] void ThrowConversionError()
    {
      // This is the range error and message that the header promises for every conversion failure.
      throw std::range_error("wstring_convert::to_bytes");
    }

    bool IsSurrogate(char32_t unit)
    {
      return unit >= 0xD800 && unit <= 0xDFFF;
    }

    void AppendCodePoint(char32_t codePoint, std::string& out)
    {
      // A zero code point is appended directly as one NUL byte rather than being passed to
      // CodePointToString.
      if (codePoint == 0)
        out += '\0';
      else
        kelJSONStream::CodePointToString(codePoint, out);
    }
  } // namespace

  std::string kelJSONCodeCvt<char16_t>::ToUTF8(std::u16string_view units)
  {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i)
    {
      const char32_t unit = units[i];
      if (!IsSurrogate(unit))
      {
        AppendCodePoint(unit, out);
        continue;
      }
      // The first unit of a pair must be a high surrogate (D800 to DBFF) and must have a unit
      // after it. A lone low surrogate or a trailing high one raises.
      if (unit > 0xDBFF || i + 1 == units.size())
        ThrowConversionError();
      const char32_t low = units[++i];
      if (low < 0xDC00 || low > 0xDFFF)
        ThrowConversionError();
      // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      AppendCodePoint(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), out);
    }
    return out;
  }

  std::string kelJSONCodeCvt<char32_t>::ToUTF8(std::u32string_view units)
  {
    std::string out;
    out.reserve(units.size());
    for (const char32_t unit : units)
    {
      // UTF-32 has no pairs, so any surrogate value is rejected outright, as is anything above
      // U+10FFFF.
      if (unit > 0x10FFFF || IsSurrogate(unit))
        ThrowConversionError();
      AppendCodePoint(unit, out);
    }
    return out;
  }
} // namespace kelJSON
