// An indexed triangle mesh in OpenGL buffers, drawn with the vertex layout of Vertex.
#pragma once

#include "render/Vertex.h"

#include <glad/gl.h>

#include <vector>

namespace Vellmarch
{
  class Mesh
  {
  public:
    Mesh() = default;
    Mesh(std::vector<Vertex>& vertices, const std::vector<GLushort>& indices, bool computeNormals);
    ~Mesh();

    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Replaces any earlier buffers. With computeNormals the vertices (a quad of four) get the
    // normals of their two triangles written into them first.
    void Initialize(std::vector<Vertex>& vertices, const std::vector<GLushort>& indices, bool computeNormals);
    void Render() const;
    void Reset();

    // A quad from (-1, -1) to (1, 1) in the z = 0 plane; flipped vertically, texture row 0
    // lies at the top (for projections whose y grows downwards).
    void CreateQuadMesh(bool flipVertically);

    // Normals of the quad's triangles (v0, v1, v2) and (v0, v2, v3), summed per vertex and
    // pointing out of the counter-clockwise front face. Needs at least four vertices.
    static void Normalize(std::vector<Vertex>& vertices);

    GLuint VertexArray() const { return mVertexArray; }
    GLuint VertexBuffer() const { return mVertexBuffer; }
    GLuint IndexBuffer() const { return mIndexBuffer; }
    GLsizei IndexCount() const { return mIndexCount; }

  private:
    GLuint mVertexArray = 0;
    GLuint mVertexBuffer = 0;
    GLuint mIndexBuffer = 0;
    GLsizei mIndexCount = 0;
  };
}
