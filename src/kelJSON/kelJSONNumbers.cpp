// Number text conversions with the standard errors.
#include "kelJSON/kelJSONNumbers.h"

#include <cerrno>
#include <cstdlib>

namespace kelJSON
{
  double ConvertDouble(std::string_view text, const char* name)
  {
    // strtod needs a terminated text and also reads hexadecimal, inf and nan forms.
    const std::string terminated(text);
    char* stop = nullptr;
    const int savedErrno = errno;
    errno = 0;
    const double value = std::strtod(terminated.c_str(), &stop);
    const bool outOfRange = errno == ERANGE;
    errno = savedErrno;
    if (stop == terminated.c_str())
      throw std::invalid_argument(name);
    if (outOfRange)
      throw std::out_of_range(name);
    return value;
  }

  double ConvertCanonicalDouble(std::string_view text, const char* name)
  {
    double value = 0.0;
    const std::errc error = std::from_chars(text.data(), text.data() + text.size(), value).ec;
    if (error == std::errc::invalid_argument)
      throw std::invalid_argument(name);
    if (error == std::errc::result_out_of_range)
      throw std::out_of_range(name);
    return value;
  }

  std::string FormatFixed(double value, int digits)
  {
    // Enough for the largest double in fixed notation plus the fraction digits.
    char buffer[400];
    const char* end =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, digits).ptr;
    return std::string(buffer, static_cast<std::size_t>(end - buffer));
  }
} // namespace kelJSON
