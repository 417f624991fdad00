// Small text helpers of the INI library.
#include "kelINI/kelINIUtils.h"

namespace kelINI
{
  // For text "a,,b," and delimiter ",": parts start at 0 and 3, giving "a" and "b", and the
  // trailing comma adds nothing. An empty delimiter returns the whole text.
  std::vector<std::string> kelUtils::Split(const std::string& text, const std::string& delimiter)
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

  // For U+00E9: 0xE9 >> 6 is 3, giving 0xC3, and 0xE9 & 0x3F is 0x29, giving 0xA9. Values above
  // 0x10FFFF give an empty string.
  std::string CodePointToString(unsigned codePoint)
  {
    std::string out;
    if (codePoint <= 0x7F)
    {
      out += static_cast<char>(codePoint);
    }
    else if (codePoint <= 0x7FF)
    {
      out += static_cast<char>(0xC0 | (codePoint >> 6));
      out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    else if (codePoint <= 0xFFFF)
    {
      out += static_cast<char>(0xE0 | (codePoint >> 12));
      out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    else if (codePoint <= 0x10FFFF)
    {
      out += static_cast<char>(0xF0 | (codePoint >> 18));
      out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return out;
  }
} // namespace kelINI
