/*
 * Draws the visible part of a map through one shader program: camera and identity transform,
 * surface switches reset to plain lit texture-array drawing, the point lights of visible sectors,
 * then floors, walls and ceilings, each group after binding its texture array to unit 0. Lights
 * and surfaces count only when IsSectorVisible accepts their sector.
 */
#include "world/Map.h"

#include "resources/TextureHandle.h"

#include <algorithm>
#include <string>

namespace Vellmarch
{
  namespace
  {
    // The shader's light array holds this many entries.
    constexpr std::size_t MaxShaderLights = 128;
    constexpr std::size_t ResetColorEntries = 3;
    // A single scalar fills all four components, so this is opaque white on the 0 to 255 scale the
    // wall colours use.
    const glm::vec4 White{255.0f};

    std::string Indexed(const char* name, std::size_t index)
    {
      return std::string(name) + "[" + std::to_string(index) + "]";
    }

    void ResetSurfaceUniforms(const Program& program)
    {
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
    }

    void BindSurfaces(const Program& program, const TextureHandle& textures)
    {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D_ARRAY, textures.mTextureID);
      program.SetUniform("vlmTextureArray[0].textureArray", 0);
    }

    // A wall without a colour draws untinted; otherwise each channel is cut to a whole number, so
    // 200.7 becomes 200, and alpha is fully opaque.
    glm::vec4 WallColor(const Shape& wall)
    {
      if (!wall.mColor)
        return White;
      return {std::trunc(wall.mColor->r), std::trunc(wall.mColor->g), std::trunc(wall.mColor->b), 255.0f};
    }
  }

  void Map::Render(const Program& program) const
  {
    if (!program.IsInUse())
      program.Use();
    // Clears any plain 2D texture left bound on the active unit before the array textures are
    // bound.
    glBindTexture(GL_TEXTURE_2D, 0);
    program.SetUniform("camera", mPlayer->GetCamera()->Matrix());
    program.SetUniform("transform", glm::mat4(1.0f));
    ResetSurfaceUniforms(program);

    // Lights keep their mPointLights order, so the shader's entry i is the i-th visible light.
    std::vector<const PointLight*> lights;
    for (const PointLight& light : mPointLights)
      if (IsSectorVisible(light.sectorID))
        lights.push_back(&light);
    program.SetUniform("numberOfPointLights", static_cast<GLint>(lights.size()));
    for (std::size_t i = 0; i < std::min(lights.size(), MaxShaderLights); ++i)
    {
      const std::string prefix = Indexed("vlmPointLights", i);
      // Ambient is a tenth of the light's colour; diffuse is the full colour.
      program.SetUniform((prefix + ".ambient").c_str(), lights[i]->color * 0.1f);
      program.SetUniform((prefix + ".diffuse").c_str(), lights[i]->color);
      program.SetUniform((prefix + ".position").c_str(), lights[i]->position);
      program.SetUniform((prefix + ".brightness").c_str(), lights[i]->brightness);
    }

    BindSurfaces(program, *mFloorTextures);
    for (const auto& floor : mFloors)
      if (IsSectorVisible(floor->mSectorID))
        floor->Render(program);

    BindSurfaces(program, *mWallTextures);
    for (const auto& wall : mWalls)
      if (IsSectorVisible(wall->mSectorID))
      {
        program.SetUniform("vlmTextureArray[0].color", WallColor(*wall));
        wall->Render(program);
      }
    // Reset so the ceilings drawn next, and later users of the program, are not tinted by the last
    // wall.
    program.SetUniform("vlmTextureArray[0].color", White);

    BindSurfaces(program, *mCeilingTextures);
    for (const auto& ceiling : mCeilings)
      if (IsSectorVisible(ceiling->mSectorID))
        ceiling->Render(program);

    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
  }
}
