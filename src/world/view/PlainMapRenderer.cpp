// Drawing a map frame the plain way, face by face.
#include "world/view/PlainMapRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Vellmarch
{
  namespace
  {
    // Render zeroes this many entries of each colour-replacement array every frame, alongside
    // setting their count to 0.
    constexpr std::size_t ResetColorEntries = 3;
    // Colours here run from 0 to 255, so white is 255 in every component, alpha included.
    const glm::vec4 White{255.0f};

    std::string Indexed(const char* name, std::size_t index)
    {
      return std::string(name) + "[" + std::to_string(index) + "]";
    }

    // A wall without a colour draws white; a coloured wall keeps only the whole part of each
    // component and full alpha, so (200.7, 12.3, 0.9) becomes (200, 12, 0, 255).
    glm::vec4 WallColor(const Shape& wall)
    {
      if (!wall.mColor)
        return White;
      return {std::trunc(wall.mColor->r), std::trunc(wall.mColor->g), std::trunc(wall.mColor->b), 255.0f};
    }
  }

  void PlainMapRenderer::Render(const Program& program, const MapFrame& frame)
  {
    // Read before Use and the frame's settings, so that the difference taken at the end counts
    // every uniform this frame set.
    const std::uint64_t uniformsBefore = program.UniformUpdates();
    if (!program.IsInUse())
      program.Use();
    glBindTexture(GL_TEXTURE_2D, 0);
    program.SetUniform("camera", frame.camera);
    program.SetUniform("transform", glm::mat4(1.0f));
    program.SetUniform("useLighting", 1);
    program.SetUniform("useTextureArray", 1);
    program.SetUniform("useSecondTexture", 0);
    program.SetUniform("useReplacementColor", 0);
    for (std::size_t k = 0; k < ResetColorEntries; ++k)
    {
      program.SetUniform(Indexed("replaceableColors", k).c_str(), glm::vec3(0.0f));
      program.SetUniform(Indexed("replacementColors", k).c_str(), glm::vec3(0.0f));
    }
    program.SetUniform("numberOfReplaceableColors", 0);
    program.SetUniform("isGlowingReplacementColor", 0);

    program.SetUniform("numberOfPointLights", static_cast<GLint>(frame.lights.size()));
    // At most MaxShaderLights entries are filled; each light's ambient term is a tenth of its
    // colour.
    for (std::size_t i = 0; i < std::min(frame.lights.size(), MapFrame::MaxShaderLights); ++i)
    {
      const PointLight& light = *frame.lights[i];
      const std::string prefix = Indexed("vlmPointLights", i);
      program.SetUniform((prefix + ".ambient").c_str(), light.color * 0.1f);
      program.SetUniform((prefix + ".diffuse").c_str(), light.color);
      program.SetUniform((prefix + ".position").c_str(), light.position);
      program.SetUniform((prefix + ".brightness").c_str(), light.brightness);
    }

    // Floors, walls, then ceilings, each group drawn with its own texture array bound.
    DrawSurfaces(program, frame.floors);
    DrawSurfaces(program, frame.walls);
    DrawSurfaces(program, frame.ceilings);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    mCounters.uniformUpdates += program.UniformUpdates() - uniformsBefore;
  }

  void PlainMapRenderer::DrawSurfaces(const Program& program, const MapFrame::Surfaces& surfaces)
  {
    // The group's texture array goes to unit 0, and the sampler uniform is pointed at that unit.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, surfaces.textureArray);
    program.SetUniform("vlmTextureArray[0].textureArray", 0);
    for (const Shape* shape : surfaces.shapes)
    {
      // Only groups with their own colours set a colour per shape; white is put back after the
      // group, so a group without them draws uncoloured.
      if (surfaces.ownColors)
        program.SetUniform("vlmTextureArray[0].color", WallColor(*shape));
      shape->Render(program);
      // One draw call is counted for each mesh of the shape.
      mCounters.drawCalls += shape->GetMeshes().size();
    }
    if (surfaces.ownColors)
      program.SetUniform("vlmTextureArray[0].color", White);
  }
}
