// Number text conversions shared by the tokenizer, the tree builder and the BSON
// converter. Failures raise the standard errors under the given function name.
#pragma once

#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace kelJSON
{
  // Reads the leading integer of the text and ignores what follows (12abc gives 12);
  // unsigned targets accept one leading '+'. Text without digits raises the
  // invalid-argument error `name`, a value beyond T the out-of-range error `rangeName`.
  template <typename T>
  T ConvertInteger(std::string_view text, const char* name, const char* rangeName = nullptr)
  {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if constexpr (std::is_unsigned_v<T>)
    {
      if (begin != end && *begin == '+')
        ++begin;
    }
    T value{};
    const std::errc error = std::from_chars(begin, end, value).ec;
    if (error == std::errc::invalid_argument)
      throw std::invalid_argument(name);
    if (error == std::errc::result_out_of_range)
      throw std::out_of_range(rangeName ? rangeName : name);
    return value;
  }

  // The standard decimal-to-double conversion (leading part of the text, hexadecimal,
  // inf and nan forms; under- and overflow are out of range).
  double ConvertDouble(std::string_view text, const char* name);
  // For the canonical fixed-notation text that the tokenizer itself produced.
  double ConvertCanonicalDouble(std::string_view text, const char* name);

  // printf-style fixed notation with the given number of digits after the point.
  std::string FormatFixed(double value, int digits);
} // namespace kelJSON
