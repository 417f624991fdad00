// Converts between UTF-8 and UTF-16 or UTF-32 code units for reading and writing INI
// files. Invalid input raises the standard range error of the conversion.
#pragma once

#include <string>
#include <string_view>

namespace kelINI
{
  template <typename CodeUnit>
  struct kelINICodeCvt;

  template <>
  struct kelINICodeCvt<char16_t>
  {
    static std::string ToUTF8(std::u16string_view units);
    static std::u16string FromUTF8(std::string_view text);
  };

  template <>
  struct kelINICodeCvt<char32_t>
  {
    static std::string ToUTF8(std::u32string_view units);
    static std::u32string FromUTF8(std::string_view text);
  };
} // namespace kelINI
