// The escapes of INI text. Reading decodes \x escapes (UTF-16 units) while splitting
// the text into lines and keeps the writer's backslash escapes as pairs, so that an
// escaped quote or comment character stays part of its value until UnescapeText.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelINI
{
  std::vector<std::string> DecodeEscapesAndSplitLines(std::string_view text);
  std::string UnescapeText(std::string_view text);
  // UTF-8 in, ASCII out: control characters, quotes, backslashes and non-ASCII
  // characters become escapes.
  std::string ConvertToEscapedString(std::string_view text);
} // namespace kelINI
