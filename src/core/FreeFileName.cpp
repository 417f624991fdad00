// Free names for the files the game adds to the player's folders.
#include "core/FreeFileName.h"

#include <ctime>
#include <system_error>

namespace Vellmarch
{
  namespace
  {
    // Local date and time as "YYYYMMDD-HHMMSS" (15 characters, well inside the 32-byte buffer),
    // filled by localtime_r into a zero-initialised tm.
    std::string TimeStamp()
    {
      const std::time_t now = std::time(nullptr);
      std::tm local{};
      localtime_r(&now, &local);
      char text[32] = {};
      std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &local);
      return text;
    }
  }

  std::filesystem::path FreeFileName(const std::filesystem::path& folder, const std::string& prefix,
                                     const std::string& extension)
  {
    const std::string stamp = TimeStamp();
    std::error_code error;
    // Tries counters 1, 2, 3 with one stamp, so two files made in the same second end in -1 and
    // -2; a failed exists check counts as free.
    for (int counter = 1;; ++counter)
    {
      std::filesystem::path candidate = folder / (prefix + "-" + stamp + "-" + std::to_string(counter) + extension);
      if (!std::filesystem::exists(candidate, error))
        return candidate;
    }
  }
}
