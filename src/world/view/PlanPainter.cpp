// The plan's one-pass drawing: where its quad goes and which texels it and its border show.
#include "world/view/PlanPainter.h"

#include "render/Program.h"
#include "world/view/PlanTexture.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Vellmarch
{
  PlanPainter::PlanPainter() : mProgram(Program::LoadFromFile("data/shaders/plan.vert", "data/shaders/plan.frag"))
  {
    glGenVertexArrays(1, &mVertexArray);
  }

  PlanPainter::~PlanPainter()
  {
    glDeleteVertexArrays(1, &mVertexArray);
  }

  void PlanPainter::Draw(const PlanTexture& plan, const PlanLayout& layout, const glm::mat4& projection,
                         const glm::vec4& groundColor, int borderCells) const
  {
    const glm::ivec2 border(borderCells);
    const glm::vec2 corner = layout.origin - glm::vec2(border) * layout.cellSize;
    const glm::vec2 size = glm::vec2(layout.cells + 2 * border) * layout.cellSize;
    const glm::mat4 placement = glm::scale(glm::translate(projection, glm::vec3(corner, 0.0f)), glm::vec3(size, 1.0f));

    mProgram->Use();
    mProgram->SetUniform("placement", placement);
    // Texels counted from the turned plan's top-left, as the layout counts cells; the shader
    // turns them back to the plan's own.
    const auto texels = [&plan](glm::ivec2 first, glm::ivec2 last) {
      return glm::vec4(glm::vec2(first * plan.SymbolSize()), glm::vec2(last * plan.SymbolSize()));
    };
    mProgram->SetUniform("area", texels(layout.firstCell - border, layout.firstCell + layout.cells + border));
    mProgram->SetUniform("bounds", texels(layout.firstCell, layout.firstCell + layout.cells));
    mProgram->SetUniform("turns", layout.QuarterTurns());
    mProgram->SetUniform("ground", groundColor / 255.0f);
    mProgram->SetUniform("plan", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, plan.TextureID());
    glBindVertexArray(mVertexArray);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
  }
}
