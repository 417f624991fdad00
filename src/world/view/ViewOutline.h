// The outline of a cell in the first-person view: a thin bright ring on its floor, round the
// base of a block standing there, drawn over the map in one small draw through a shader of
// its own.
#pragma once

#include <glad/gl.h>
#include <glm/glm.hpp>

#include <memory>

namespace Vellmarch
{
  class Program;

  class ViewOutline
  {
  public:
    // Loads "data/shaders/outline.vert" and "data/shaders/outline.frag"; needs a current context.
    ViewOutline();
    ~ViewOutline();

    ViewOutline(const ViewOutline&) = delete;
    ViewOutline& operator=(const ViewOutline&) = delete;

    // Over the map just drawn with the camera, which is projection x view, depth-tested
    // against it; color components 0 to 255.
    void Draw(glm::ivec2 cell, const glm::mat4& camera, const glm::vec4& color) const;

  private:
    std::unique_ptr<Program> mProgram;
    // The ring's corners come from the vertex number, yet core OpenGL draws only with a
    // vertex array bound.
    GLuint mVertexArray = 0;
  };
}
