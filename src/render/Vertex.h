// The one vertex layout of every mesh: 72 bytes of floats, attribute locations 0 to 6 in
// field order.
#pragma once

#include <glm/glm.hpp>

namespace Vellmarch
{
  struct Vertex
  {
    glm::vec3 position{0.0f};
    // Not necessarily of unit length.
    glm::vec3 normal{0.0f};
    // u, v and the layer of the base texture array.
    glm::vec3 texCoords{0.0f};
    // u, v and the decal weight: 1 where the decal shows on this face, 0 elsewhere.
    glm::vec3 decalTexCoords{0.0f};
    glm::vec2 spare1{0.0f};
    glm::vec2 spare2{0.0f};
    glm::vec2 spare3{0.0f};
  };

  static_assert(sizeof(Vertex) == 72, "the vertex buffer layout is 72 tightly packed bytes");
}
