// Converts UTF-16 and UTF-32 file contents to UTF-8. Unpaired surrogates and values
// beyond U+10FFFF raise the standard range error "wstring_convert::to_bytes".
#pragma once

#include <string>
#include <string_view>

namespace kelJSON
{
  template <typename CodeUnit>
  struct kelJSONCodeCvt;

  template <>
  struct kelJSONCodeCvt<char16_t>
  {
    static std::string ToUTF8(std::u16string_view units);
  };

  template <>
  struct kelJSONCodeCvt<char32_t>
  {
    static std::string ToUTF8(std::u32string_view units);
  };
} // namespace kelJSON
