// Uploading and drawing an indexed triangle mesh.
#include "render/Mesh.h"

#include <cstddef>
#include <stdexcept>

namespace Vellmarch
{
  namespace
  {
    // Keeps a mesh's vertices and indices on the CPU and makes its vertex array and two buffers
    // lazily in Upload. VertexArray, VertexBuffer, IndexBuffer and Render each call Upload first.
    // Initialize and Reset delete any buffers, so the next of those calls uploads the new data. A
    // table of location, component count and byte offset into Vertex describes the attributes, and
    // every one is read as unnormalized floats.
    struct AttributeLayout
    {
      GLuint location;
      GLint components;
      std::size_t offset;
    };

    // Each entry becomes one enabled float attribute with stride sizeof(Vertex), so a Vertex field
    // the shaders read needs an entry here.
    constexpr AttributeLayout VertexAttributes[] = {
      {0, 3, offsetof(Vertex, position)},  {1, 3, offsetof(Vertex, normal)}, {2, 3, offsetof(Vertex, texCoords)},
      {3, 3, offsetof(Vertex, decalTexCoords)}, {4, 2, offsetof(Vertex, spare1)}, {5, 2, offsetof(Vertex, spare2)},
      {6, 2, offsetof(Vertex, spare3)},
    };

    // The two triangles (0, 1, 2) and (0, 2, 3) are the same ones whose normals Normalize sums.
    const std::vector<GLushort> QuadIndices = {0, 1, 2, 0, 2, 3};
  }

  Mesh::Mesh(std::vector<Vertex>& vertices, const std::vector<GLushort>& indices, bool computeNormals)
  {
    Initialize(vertices, indices, computeNormals);
  }

  Mesh::~Mesh()
  {
    DeleteBuffers();
  }

  void Mesh::Initialize(std::vector<Vertex>& vertices, const std::vector<GLushort>& indices, bool computeNormals)
  {
    // Deleting the old buffers first matters: Upload only uploads while mVertexArray is 0, so kept
    // buffers would go on drawing the old data.
    Reset();
    // Writes the normals into the caller's vector too. If it throws for fewer than four vertices,
    // Reset has already left this mesh empty.
    if (computeNormals)
      Normalize(vertices);
    mVertices = vertices;
    mIndices = indices;
  }

  GLuint Mesh::VertexArray() const
  {
    // An empty mesh makes no objects and returns 0.
    Upload();
    return mVertexArray;
  }

  GLuint Mesh::VertexBuffer() const
  {
    Upload();
    return mVertexBuffer;
  }

  GLuint Mesh::IndexBuffer() const
  {
    Upload();
    return mIndexBuffer;
  }

  void Mesh::Upload() const
  {
    // An empty mesh has nothing to upload.
    if (mVertexArray != 0 || mVertices.empty())
      return;

    // The vertex array is bound first so that the element buffer binding and the attribute
    // pointers below are recorded in it.
    glGenVertexArrays(1, &mVertexArray);
    glBindVertexArray(mVertexArray);

    glGenBuffers(1, &mVertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mVertices.size() * sizeof(Vertex)), mVertices.data(),
                 GL_DYNAMIC_DRAW);

    glGenBuffers(1, &mIndexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);
    // With no indices this still makes a buffer, of size 0, and Render then draws nothing.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mIndices.size() * sizeof(GLushort)), mIndices.data(),
                 GL_STATIC_DRAW);

    for (const AttributeLayout& attribute : VertexAttributes)
    {
      glEnableVertexAttribArray(attribute.location);
      // While an array buffer is bound, the pointer argument is a byte offset into it, hence the
      // cast from the offset.
      glVertexAttribPointer(attribute.location, attribute.components, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                            reinterpret_cast<const void*>(attribute.offset));
    }

    // The index buffer binding stays with the vertex array; the others are undone.
    glBindVertexArray(0);
    // The array-buffer binding is not part of the vertex array's state, so clearing it here leaves
    // the attribute pointers intact.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
  }

  void Mesh::Render() const
  {
    glBindVertexArray(VertexArray());
    glDrawElements(GL_TRIANGLES, IndexCount(), GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
    // Leaves texture unit 0 active after every draw.
    glActiveTexture(GL_TEXTURE0);
  }

  void Mesh::Reset()
  {
    DeleteBuffers();
    mVertices.clear();
    mIndices.clear();
  }

  void Mesh::DeleteBuffers() const
  {
    if (mVertexArray != 0)
      glDeleteVertexArrays(1, &mVertexArray);
    if (mVertexBuffer != 0)
      glDeleteBuffers(1, &mVertexBuffer);
    if (mIndexBuffer != 0)
      glDeleteBuffers(1, &mIndexBuffer);
    // Zeroing makes a second call delete nothing and lets the next Upload make fresh objects.
    mVertexArray = 0;
    mVertexBuffer = 0;
    mIndexBuffer = 0;
  }

  void Mesh::CreateQuadMesh(bool flipVertically)
  {
    // Flipped, vertex 0 sits at (-1, 1) with texture coordinates (0, 0), so texture row 0 lies at
    // the top. The mirror also reverses the winding, so the computed normals point to -z instead
    // of +z.
    const float top = flipVertically ? -1.0f : 1.0f;
    std::vector<Vertex> vertices(4);
    vertices[0].position = {-1.0f, -top, 0.0f};
    vertices[1].position = {1.0f, -top, 0.0f};
    vertices[2].position = {1.0f, top, 0.0f};
    vertices[3].position = {-1.0f, top, 0.0f};
    vertices[0].texCoords = {0.0f, 0.0f, 0.0f};
    vertices[1].texCoords = {1.0f, 0.0f, 0.0f};
    vertices[2].texCoords = {1.0f, 1.0f, 0.0f};
    vertices[3].texCoords = {0.0f, 1.0f, 0.0f};
    Initialize(vertices, QuadIndices, true);
  }

  void Mesh::Normalize(std::vector<Vertex>& vertices)
  {
    // Only the first four vertices get normals; any further ones are left at zero.
    if (vertices.size() < 4)
      throw std::invalid_argument("Normals are computed for quads of four vertices only");
    for (Vertex& vertex : vertices)
      vertex.normal = glm::vec3(0.0f);

    Vertex& v0 = vertices[0];
    Vertex& v1 = vertices[1];
    Vertex& v2 = vertices[2];
    Vertex& v3 = vertices[3];
    // Normals stay unnormalized, each twice its triangle's area. For the unflipped quad each
    // triangle gives (0, 0, 4), so v0 and v2 end with (0, 0, 8) and v1 and v3 with (0, 0, 4).
    const glm::vec3 first = glm::cross(v2.position - v1.position, v0.position - v1.position);
    v0.normal += first;
    v1.normal += first;
    v2.normal += first;
    const glm::vec3 second = glm::cross(v3.position - v2.position, v0.position - v2.position);
    v0.normal += second;
    v2.normal += second;
    v3.normal += second;
  }
}
