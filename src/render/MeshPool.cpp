// One mesh for each distinct quad, shared among shapes.
#include "render/MeshPool.h"

namespace Vellmarch
{
  // Looks a mesh up by the raw bytes of the given vertices and indices, before any normals are
  // computed, and makes one with normals on a miss. On a hit the vertices get the stored mesh's,
  // normals included.
  std::shared_ptr<const Mesh> MeshPool::Get(std::vector<Vertex>& vertices, const std::vector<GLushort>& indices)
  {
    std::string key(reinterpret_cast<const char*>(vertices.data()), vertices.size() * sizeof(Vertex));
    key.append(reinterpret_cast<const char*>(indices.data()), indices.size() * sizeof(GLushort));
    std::shared_ptr<const Mesh>& mesh = mMeshes[key];
    if (!mesh)
      mesh = std::make_shared<const Mesh>(vertices, indices, true);
    else
      vertices = mesh->Vertices();
    return mesh;
  }
}
