// Saves what the window shows as a PNG picture in the folder "screenshots", named by date,
// time and a counter so that no picture is ever overwritten.
#pragma once

#include "core/FileLocations.h"

#include <optional>
#include <string>

namespace Vellmarch
{
  namespace Screenshot
  {
    inline constexpr const char* Folder = "screenshots";

    // Reads the frame being drawn (the back buffer) of the given size and writes it; the
    // folder is made when missing. Answers the path written, or nothing on failure (a
    // folder that cannot be made, a full disk): the game goes on either way.
    std::optional<std::string> SaveFrame(int width, int height, const std::string& folder = FileLocations::PlayerPath(Folder));
  }
}
