// One entry of the resource list: where the resource lies and, for texture arrays, the tile size.
#pragma once

#include <optional>
#include <string>

namespace Vellmarch
{
  struct ResourceInformation
  {
    std::string filePath;
    // Edge length in pixels of one layer of a texture array; the loader uses 16 when absent.
    std::optional<unsigned> textureSize;
  };
}
