// The start values the fast map renderer expects of the map's own shader program before a
// frame: the camera, no transform, and plain white surfaces with no lighting or textures.
#pragma once

#include <glm/glm.hpp>

namespace Vellmarch
{
  class Program;

  void PrepareSurfaceProgram(const Program& program, const glm::mat4& camera);
}
