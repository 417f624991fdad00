// Draws a part of a level's plan texture on the screen in one blended pass through a small
// shader of its own, over a ground colour that can reach past the plan as a border. On the
// software renderer every covered pixel costs, so a ground drawn as a quad of its own under
// the plan doubled what the plan view cost.
#pragma once

#include "world/view/PlanLayout.h"

#include <glad/gl.h>
#include <glm/glm.hpp>

#include <memory>

namespace Vellmarch
{
  class PlanTexture;
  class Program;

  class PlanPainter
  {
  public:
    // Loads "data/shaders/plan.vert" and "data/shaders/plan.frag"; needs a current context.
    PlanPainter();
    ~PlanPainter();

    PlanPainter(const PlanPainter&) = delete;
    PlanPainter& operator=(const PlanPainter&) = delete;

    // The cells of the layout from the plan, where the layout puts them, over the ground
    // colour (components 0 to 255), which also fills borderCells cells around them.
    // projection maps window pixels to clip space.
    void Draw(const PlanTexture& plan, const PlanLayout& layout, const glm::mat4& projection,
              const glm::vec4& groundColor, int borderCells) const;

  private:
    std::unique_ptr<Program> mProgram;
    // The quad's corners come from the vertex number, yet core OpenGL draws only with a
    // vertex array bound.
    GLuint mVertexArray = 0;
  };
}
