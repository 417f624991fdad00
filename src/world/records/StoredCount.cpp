// Reading a count from a stored value of any kind.
#include "world/records/StoredCount.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace Vellmarch
{
  std::optional<std::uint32_t> StoredCount(const kelJSON::kelJSONData& value)
  {
    using kelJSON::kelJSONDataType;
    const kelJSONDataType type = value.mType;
    // Only the six integer kinds pass; a number stored as a float, a string or any other kind is
    // refused rather than rounded or parsed.
    if (type != kelJSONDataType::Int && type != kelJSONDataType::UInt && type != kelJSONDataType::Long &&
        type != kelJSONDataType::ULong && type != kelJSONDataType::LongLong && type != kelJSONDataType::ULongLong)
      return std::nullopt;
    try
    {
      // The value is read back through its text, so signed and unsigned kinds are handled alike;
      // stoll throws on text it cannot read or past the long long range, and that is caught below.
      // For example, -3 and 4294967296 both fail the range check.
      const long long count = std::stoll(value.toString());
      if (count < 0 || count > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
      return static_cast<std::uint32_t>(count);
    }
    catch (const std::exception&)
    {
      return std::nullopt;
    }
  }
}
