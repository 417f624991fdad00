// Names for files the game adds to a folder of the player's (screenshots, pasted levels):
// "<prefix>-<date>-<time>-<n><extension>", the first one not taken, so that no name is
// ever used twice and nothing is overwritten.
#pragma once

#include <filesystem>
#include <string>

namespace Vellmarch
{
  std::filesystem::path FreeFileName(const std::filesystem::path& folder, const std::string& prefix,
                                     const std::string& extension);
}
