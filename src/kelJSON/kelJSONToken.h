// The tokens that JSON text is split into before the tree is built; the BSON writer
// goes through the same tokens.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kelJSON
{
  // The scalar kinds are the kelJSONDataType values plus 7.
  enum class kelJSONToken : std::uint8_t
  {
    None = 0,
    ArrayBegin = 1,
    ObjectBegin = 2,
    ArrayEnd = 3,
    ObjectEnd = 4,
    Colon = 5,
    Comma = 6,
    Null = 7,
    Bool = 8,
    Int = 9,
    UInt = 10,
    Long = 11,
    ULong = 12,
    LongLong = 13,
    ULongLong = 14,
    Double = 15,
    Key = 16,
    String = 17
  };

  inline constexpr std::uint8_t kelJSONScalarTokenOffset = 7;

  struct kelJSONTokenValue
  {
    kelJSONToken mToken = kelJSONToken::None;
    std::optional<std::string> mValue;
  };
} // namespace kelJSON
