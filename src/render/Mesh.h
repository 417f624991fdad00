// An indexed triangle mesh drawn with the vertex layout of Vertex. Its vertices stay on the CPU;
// the OpenGL buffers are made when the mesh is first drawn or its buffers are asked for, so a
// large map whose faces are drawn another way holds no GL objects per face.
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

    // Replaces any earlier vertices and buffers. With computeNormals the vertices (a quad of
    // four) get the normals of their two triangles written into them first.
    void Initialize(std::vector<Vertex>& vertices, const std::vector<GLushort>& indices, bool computeNormals);
    void Render() const;
    void Reset();

    // A quad from (-1, -1) to (1, 1) in the z = 0 plane; flipped vertically, texture row 0
    // lies at the top (for projections whose y grows downwards).
    void CreateQuadMesh(bool flipVertically);

    // Normals of the quad's triangles (v0, v1, v2) and (v0, v2, v3), summed per vertex and
    // pointing out of the counter-clockwise front face. Needs at least four vertices.
    static void Normalize(std::vector<Vertex>& vertices);

    const std::vector<Vertex>& Vertices() const { return mVertices; }
    const std::vector<GLushort>& Indices() const { return mIndices; }
    GLuint VertexArray() const;
    GLuint VertexBuffer() const;
    GLuint IndexBuffer() const;
    GLsizei IndexCount() const { return static_cast<GLsizei>(mIndices.size()); }

  private:
    void Upload() const;
    void DeleteBuffers() const;

    std::vector<Vertex> mVertices;
    std::vector<GLushort> mIndices;
    // Made on first use.
    mutable GLuint mVertexArray = 0;
    mutable GLuint mVertexBuffer = 0;
    mutable GLuint mIndexBuffer = 0;
  };
}
