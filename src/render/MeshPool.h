// Hands out one mesh for each distinct set of vertices and indices, shared by every shape
// that shows it: the faces of a map repeat a few hundred quads, placed by their transforms,
// and a 256 x 256 level would otherwise hold 130,000 copies of them.
#pragma once

#include "render/Mesh.h"
#include "render/Vertex.h"

#include <glad/gl.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vellmarch
{
  class MeshPool
  {
  public:
    // The mesh Mesh(vertices, indices, true) would make; vertices receive their normals as
    // they would there.
    std::shared_ptr<const Mesh> Get(std::vector<Vertex>& vertices, const std::vector<GLushort>& indices);
    std::size_t Size() const { return mMeshes.size(); }

  private:
    // Keyed by the bytes of the vertices as given, then those of the indices.
    std::unordered_map<std::string, std::shared_ptr<const Mesh>> mMeshes;
  };
}
