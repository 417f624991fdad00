/*
 * Exercises Mesh through the static Normalize on CPU-side vertices and through the GL objects that
 * CreateQuadMesh, the constructor, Initialize and Reset create, which are read back with GL
 * queries. The GL tests run in the GLTest fixture's context; ReadVertices and the index read-back
 * copy buffer contents to the CPU so the quad's vertices, indices and attribute layout can be
 * compared with exact values. The last test draws with the game's main program and checks both the
 * pixels and the texture unit that Render leaves active.
 */
#include "render/Mesh.h"

#include "RenderTestSupport.h"
#include "support/GLTestContext.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <vector>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  // Copies the first count vertices out of the mesh's vertex buffer. It binds GL_ARRAY_BUFFER only
  // for the read and then unbinds it, so no binding is left behind for later GL calls in the same
  // test.
  std::vector<Vertex> ReadVertices(const Mesh& mesh, std::size_t count)
  {
    std::vector<Vertex> vertices(count);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.VertexBuffer());
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(Vertex)), vertices.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return vertices;
  }

  // Only positions are set. Every other field keeps Vertex's defaults, so Normalize's output
  // depends only on the corner order.
  std::vector<Vertex> Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d)
  {
    std::vector<Vertex> vertices(4);
    vertices[0].position = a;
    vertices[1].position = b;
    vertices[2].position = c;
    vertices[3].position = d;
    return vertices;
  }

  // The faces the map builds, in its vertex orders: normals point out of the side that is seen.
  TEST(MeshNormalsTest, PointOutOfTheFrontOfTheMapsFaces)
  {
    struct Case
    {
      const char* face;
      std::vector<Vertex> vertices;
      glm::vec3 outwards;
    };
    const std::vector<Case> cases = {
      {"floor", Quad({0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}), {0, 1, 0}},
      {"ceiling", Quad({0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}), {0, -1, 0}},
      {"south", Quad({0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}), {0, 0, 1}},
      {"north", Quad({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}), {0, 0, -1}},
      {"west", Quad({0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}), {-1, 0, 0}},
      {"east", Quad({1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}), {1, 0, 0}},
    };
    // Each Case is taken by value so that Normalize can overwrite the normals of a copy while
    // cases itself stays const.
    for (Case c : cases)
    {
      Mesh::Normalize(c.vertices);
      for (const Vertex& vertex : c.vertices)
        EXPECT_EQ(glm::normalize(vertex.normal), c.outwards) << c.face;
      // Not normalized: each triangle adds twice its area.
      EXPECT_FLOAT_EQ(glm::length(c.vertices[0].normal), 2.0f) << c.face;
      // A unit quad's triangle has a cross product of length 1. Vertex 0 lies in both triangles
      // and sums 1 + 1 = 2, while vertex 1 lies only in the first and gets 1.
      EXPECT_FLOAT_EQ(glm::length(c.vertices[1].normal), 1.0f) << c.face;
    }

    // A lone three-vertex triangle is not accepted; Normalize must throw std::invalid_argument for
    // it.
    std::vector<Vertex> triangle(3);
    EXPECT_THROW(Mesh::Normalize(triangle), std::invalid_argument);
  }

  using MeshTest = GLTest;

  TEST_F(MeshTest, QuadMeshHoldsTwoTrianglesFacingTheViewer)
  {
    Mesh mesh;
    mesh.CreateQuadMesh(false);
    // Six indices are two triangles.
    EXPECT_EQ(mesh.IndexCount(), 6);
    const std::vector<Vertex> vertices = ReadVertices(mesh, 4);
    EXPECT_EQ(vertices[0].position, glm::vec3(-1, -1, 0));
    EXPECT_EQ(vertices[2].position, glm::vec3(1, 1, 0));
    // The third texture coordinate is the array layer, which the quad leaves at 0.
    EXPECT_EQ(vertices[1].texCoords, glm::vec3(1, 0, 0));
    for (const Vertex& vertex : vertices)
    {
      EXPECT_EQ(glm::normalize(vertex.normal), glm::vec3(0, 0, 1));
      EXPECT_EQ(vertex.decalTexCoords, glm::vec3(0.0f));
    }

    std::vector<GLushort> indices(6);
    glBindVertexArray(mesh.VertexArray());
    // The element buffer binding belongs to the vertex array, so binding the mesh's VAO makes
    // GL_ELEMENT_ARRAY_BUFFER its index buffer. Twelve bytes are six 2-byte GLushort indices.
    glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, 12, indices.data());
    glBindVertexArray(0);
    EXPECT_EQ(indices, (std::vector<GLushort>{0, 1, 2, 0, 2, 3}));
  }

  TEST_F(MeshTest, FlippedQuadPutsTextureRowZeroAtTheTop)
  {
    Mesh mesh;
    mesh.CreateQuadMesh(true);
    const std::vector<Vertex> vertices = ReadVertices(mesh, 4);
    // When flipped, vertex 0 moves to the top-left corner but keeps texture (0, 0), so texture row
    // zero is drawn at the top of the screen.
    EXPECT_EQ(vertices[0].position, glm::vec3(-1, 1, 0));
    EXPECT_EQ(vertices[0].texCoords, glm::vec3(0, 0, 0));
    EXPECT_EQ(vertices[2].position, glm::vec3(1, -1, 0));
    EXPECT_EQ(vertices[2].texCoords, glm::vec3(1, 1, 0));
  }

  TEST_F(MeshTest, VertexAttributesFollowTheVertexLayout)
  {
    Mesh mesh;
    mesh.CreateQuadMesh(false);
    glBindVertexArray(mesh.VertexArray());
    const GLint components[7] = {3, 3, 3, 3, 2, 2, 2};
    // Three vec3 of 12 bytes (0, 12, 24, 36) are followed by three vec2 of 8 bytes (48, 56, 64).
    // The stride is 64 + 8 = 72.
    const std::size_t offsets[7] = {0, 12, 24, 36, 48, 56, 64};
    for (GLuint location = 0; location < 7; ++location)
    {
      // normalized starts at 1 so that a query which writes nothing still fails the EXPECT_FALSE
      // below.
      GLint enabled = 0, size = 0, stride = 0, normalized = 1;
      void* offset = nullptr;
      glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
      glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
      glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
      glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &normalized);
      glGetVertexAttribPointerv(location, GL_VERTEX_ATTRIB_ARRAY_POINTER, &offset);
      EXPECT_TRUE(enabled) << location;
      EXPECT_EQ(size, components[location]) << location;
      EXPECT_EQ(stride, 72) << location;
      EXPECT_FALSE(normalized) << location;
      // For an array attribute the pointer query returns the byte offset into the buffer, so it is
      // compared as an integer.
      EXPECT_EQ(reinterpret_cast<std::size_t>(offset), offsets[location]) << location;
    }
    glBindVertexArray(0);
  }

  TEST_F(MeshTest, InitializingAgainReleasesTheEarlierObjects)
  {
    std::vector<Vertex> vertices = ScreenQuad(0.0f, 0.0f);
    Mesh mesh(vertices, QuadIndices, false);
    const GLuint firstArray = mesh.VertexArray();
    const GLuint firstVertices = mesh.VertexBuffer();
    const GLuint firstIndices = mesh.IndexBuffer();
    // Stops here if nothing was created, because the deletion checks below would then pass
    // trivially.
    ASSERT_TRUE(glIsVertexArray(firstArray));

    std::vector<Vertex> triangle(3);
    // Initialize on a live mesh must delete its old vertex array and both buffers before creating
    // new ones.
    mesh.Initialize(triangle, {0, 1, 2}, false);
    EXPECT_FALSE(glIsVertexArray(firstArray));
    EXPECT_FALSE(glIsBuffer(firstVertices));
    EXPECT_FALSE(glIsBuffer(firstIndices));
    EXPECT_TRUE(glIsVertexArray(mesh.VertexArray()));
    EXPECT_EQ(mesh.IndexCount(), 3);

    const GLuint secondArray = mesh.VertexArray();
    // Reset frees the objects and returns the handles and the index count to zero.
    mesh.Reset();
    EXPECT_FALSE(glIsVertexArray(secondArray));
    EXPECT_EQ(mesh.VertexArray(), 0u);
    EXPECT_EQ(mesh.IndexCount(), 0);
  }

  TEST_F(MeshTest, RenderDrawsTheTrianglesAndLeavesUnitZeroActive)
  {
    const auto program = LoadMainProgram();
    SetPlainPass(*program);
    Picture white(1, 1, {255, 255, 255, 255});
    TempDirectory folder;
    white.WritePng(folder.Path() / "white.png");
    TextureHandle texture;
    texture.Create((folder.Path() / "white.png").string(), 16);
    glBindTexture(GL_TEXTURE_2D, texture.mTextureID);

    Mesh mesh;
    mesh.CreateQuadMesh(false);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Unit 1 is made active first, so the check below shows that Render itself switches back to
    // unit 0.
    glActiveTexture(GL_TEXTURE1);
    mesh.Render();

    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);
    EXPECT_EQ(Context().ReadPixel(1, 1), (Rgba{255, 255, 255, 255}));
    // Pixels one inside opposite corners are both white. With identity camera and transform, the
    // quad therefore covers the whole window.
    EXPECT_EQ(Context().ReadPixel(Context().Width() - 2, Context().Height() - 2), (Rgba{255, 255, 255, 255}));
  }
}
