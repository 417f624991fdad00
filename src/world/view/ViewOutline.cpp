// The cell outline's one draw.
#include "world/view/ViewOutline.h"

#include "render/Program.h"

namespace Vellmarch
{
  ViewOutline::ViewOutline()
    : mProgram(Program::LoadFromFile("data/shaders/outline.vert", "data/shaders/outline.frag"))
  {
    // The shader places the ring from the vertex number, so this array stays empty.
    glGenVertexArrays(1, &mVertexArray);
  }

  ViewOutline::~ViewOutline()
  {
    glDeleteVertexArrays(1, &mVertexArray);
  }

  void ViewOutline::Draw(glm::ivec2 cell, const glm::mat4& camera, const glm::vec4& color) const
  {
    mProgram->Use();
    mProgram->SetUniform("camera", camera);
    mProgram->SetUniform("cell", glm::vec2(cell));
    // The caller's 0 to 255 color reaches the shader as 0 to 1.
    mProgram->SetUniform("color", color / 255.0f);
    glBindVertexArray(mVertexArray);
    // Ten strip vertices make eight triangles.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 10);
    glBindVertexArray(0);
  }
}
