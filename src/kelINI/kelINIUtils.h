// Small text helpers of the INI library.
#pragma once

#include <string>
#include <vector>

namespace kelINI
{
  namespace kelUtils
  {
    // Skips delimiter characters, then cuts at the next whole delimiter; never yields
    // empty parts, and yields the whole text when it holds no part at all.
    std::vector<std::string> Split(const std::string& text, const std::string& delimiter);
  } // namespace kelUtils

  // The UTF-8 form of a code point (1 to 4 bytes); nothing beyond U+10FFFF.
  std::string CodePointToString(unsigned codePoint);
} // namespace kelINI
