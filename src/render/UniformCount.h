// Every uniform value that any program or uniform cache hands to OpenGL, counted over the
// whole process, so a benchmark can tell what one frame of the game costs in uniforms.
#pragma once

#include <cstdint>

namespace Vellmarch::UniformCount
{
  std::uint64_t Total();
  void Add();
}
