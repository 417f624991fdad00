// UTF-8 to and from UTF-16 and UTF-32 for INI files.
#include "kelINI/kelINICodeCvt.h"

#include "kelINI/kelINIUtils.h"

#include <cstdint>
#include <stdexcept>

namespace kelINI
{
  namespace
  {
    // Both failures are std::range_error, named after the conversion direction: to_bytes when
    // producing UTF-8 and from_bytes when reading it.
    [[noreturn]] void ThrowToBytes()
    {
      throw std::range_error("wstring_convert::to_bytes");
    }

    [[noreturn]] void ThrowFromBytes()
    {
      throw std::range_error("wstring_convert::from_bytes");
    }

    // The range covers both halves of a pair: high units D800 to DBFF and low units DC00 to DFFF.
    bool IsSurrogate(char32_t unit)
    {
      return unit >= 0xD800 && unit <= 0xDFFF;
    }

    // Decodes well-formed UTF-8 into code points (no overlong forms, no surrogates).
    std::u32string DecodeUTF8(std::string_view text)
    {
      std::u32string codePoints;
      codePoints.reserve(text.size());
      std::size_t i = 0;
      while (i < text.size())
      {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t codePoint = 0;
        char32_t minimum = 0;
        // The lead byte's top bits give the sequence length. Lone continuation bytes (10xxxxxx)
        // and leads of F8 or above fall through to the final branch and throw.
        if (lead < 0x80)
        {
          length = 1;
          codePoint = lead;
        }
        else if ((lead & 0xE0) == 0xC0)
        {
          length = 2;
          codePoint = lead & 0x1F;
          minimum = 0x80;
        }
        else if ((lead & 0xF0) == 0xE0)
        {
          length = 3;
          codePoint = lead & 0x0F;
          minimum = 0x800;
        }
        else if ((lead & 0xF8) == 0xF0)
        {
          length = 4;
          codePoint = lead & 0x07;
          minimum = 0x10000;
        }
        else
        {
          ThrowFromBytes();
        }
        // A sequence cut off by the end of the text throws before any byte past the end is read.
        if (i + length > text.size())
          ThrowFromBytes();
        for (std::size_t k = 1; k < length; ++k)
        {
          const auto byte = static_cast<unsigned char>(text[i + k]);
          if ((byte & 0xC0) != 0x80)
            ThrowFromBytes();
          codePoint = codePoint << 6 | (byte & 0x3F);
        }
        // The minimum rejects overlong forms: C0 80 decodes to 0, which is below 0x80, and throws.
        if (codePoint < minimum || codePoint > 0x10FFFF || IsSurrogate(codePoint))
          ThrowFromBytes();
        codePoints.push_back(codePoint);
        i += length;
      }
      return codePoints;
    }
  } // namespace

  std::string kelINICodeCvt<char16_t>::ToUTF8(std::u16string_view units)
  {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i)
    {
      // Each unit is widened to char32_t so that the surrogate test and the arithmetic below use
      // the full range.
      const char32_t unit = units[i];
      if (!IsSurrogate(unit))
      {
        out += CodePointToString(unit);
        continue;
      }
      // A low surrogate with no high one before it, or a high surrogate as the last unit, throws.
      if (unit > 0xDBFF || i + 1 == units.size())
        ThrowToBytes();
      const char32_t low = units[++i];
      if (low < 0xDC00 || low > 0xDFFF)
        ThrowToBytes();
      // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      out += CodePointToString(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
    }
    return out;
  }

  std::u16string kelINICodeCvt<char16_t>::FromUTF8(std::string_view text)
  {
    std::u16string units;
    for (const char32_t codePoint : DecodeUTF8(text))
    {
      if (codePoint <= 0xFFFF)
      {
        units.push_back(static_cast<char16_t>(codePoint));
        continue;
      }
      // This is the reverse split: 0x1F600 − 0x10000 = 0xF600, so the high unit is D800 + 0x3D =
      // D83D. Masking the code point directly yields the same low ten bits, because 0x10000 is a
      // multiple of 0x400, giving DC00 + 0x200 = DE00.
      units.push_back(static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
    }
    return units;
  }

  std::string kelINICodeCvt<char32_t>::ToUTF8(std::u32string_view units)
  {
    std::string out;
    out.reserve(units.size());
    for (const char32_t unit : units)
    {
      // Units above 0x10FFFF and lone surrogates have no UTF-8 form, so they throw.
      if (unit > 0x10FFFF || IsSurrogate(unit))
        ThrowToBytes();
      out += CodePointToString(unit);
    }
    return out;
  }

  std::u32string kelINICodeCvt<char32_t>::FromUTF8(std::string_view text)
  {
    // Reading UTF-8 into UTF-32 is just the shared decoder, with the same checks as the UTF-16
    // path.
    return DecodeUTF8(text);
  }
} // namespace kelINI
