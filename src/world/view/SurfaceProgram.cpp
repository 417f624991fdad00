/*
 * Puts the map's shader program in use when it is not already, then sets the camera and an
 * identity transform, turns lighting and both kinds of texture off, points texture units at 0, and
 * writes white as 255 in each component.
 */
#include "world/view/SurfaceProgram.h"

#include "render/Program.h"

namespace Vellmarch
{
  void PrepareSurfaceProgram(const Program& program, const glm::mat4& camera)
  {
    const glm::vec4 white(255.0f, 255.0f, 255.0f, 255.0f);
    if (!program.IsInUse())
      program.Use();
    program.SetUniform("camera", camera);
    program.SetUniform("transform", glm::mat4(1.0f));
    program.SetUniform("useLighting", 0);
    program.SetUniform("useTextureArray", 0);
    program.SetUniform("useSecondTexture", 0);
    program.SetUniform("vlmTextureArray[0].textureArray", 0);
    program.SetUniform("vlmTextureArray[0].color", white);
    program.SetUniform("vlmTextureArray[0].textureArrayLayer", -1);
    program.SetUniform("vlmTexture[0].normalTexture", 0);
    program.SetUniform("vlmTexture[0].color", white);
  }
}
