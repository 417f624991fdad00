// One entry of an INI section: a key/value pair, an array of values, a comment or an
// empty line, so that hand-written layout survives reading and writing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelINI
{
  enum class kelINIDataType : std::uint8_t
  {
    EmptyLine = 0,
    Comment = 1,
    KeyValuePair = 2,
    Array = 3
  };

  // Where a new comment or empty line goes within its section.
  enum class kelINIPosition : std::uint8_t
  {
    Top = 0,
    Bottom = 1,
    Before = 2,
    After = 3
  };

  // Byte-order mark and encoding used when writing.
  enum class kelINIBOMType : std::uint8_t
  {
    None = 0,
    UTF8 = 1,
    UTF16LE = 2,
    UTF16BE = 3,
    UTF32LE = 4,
    UTF32BE = 5
  };

  struct kelINIData
  {
    kelINIDataType mType = kelINIDataType::KeyValuePair;
    // Comments and empty lines carry generated keys (KI_C_n, KI_EL_n); array elements their name.
    std::string mKey;
    // The value of a pair or array element, or the text of a comment.
    std::string mValue;
    std::optional<std::string> mInlineComment;
    bool mQuoted = false;
    bool mNamedElements = false;
    std::vector<kelINIData> mElements;

    // An empty text removes the comment.
    void SetInlineComment(const std::string& comment);
  };
} // namespace kelINI
