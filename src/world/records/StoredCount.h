// Reads a count (a whole number from 0 to 2^32 - 1) from a value of a data file that may
// hold anything: any integer kind the readers produce is taken, everything else refused.
#pragma once

#include "kelJSON/kelJSONData.h"

#include <cstdint>
#include <optional>

namespace Vellmarch
{
  std::optional<std::uint32_t> StoredCount(const kelJSON::kelJSONData& value);
}
