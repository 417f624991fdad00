// The game's shader files must offer every uniform the drawing code sets, with the type it
// sets it with; a compiler that strips an unused uniform would break the game at run time.
#include "render/Program.h"

#include "RenderTestSupport.h"
#include "support/GLTestContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  struct UniformUse
  {
    std::string name;
    // Calls the SetUniform overload of the type the drawing code uses for this name.
    std::function<void(const Program&, const char*)> set;
  };

  void AddInt(std::vector<UniformUse>& uses, const std::string& name)
  {
    // The value doesn't matter. Only the overload's type decides whether GL reports a type
    // mismatch.
    uses.push_back({name, [](const Program& program, const char* n) { program.SetUniform(n, 1); }});
  }

  void AddFloat(std::vector<UniformUse>& uses, const std::string& name)
  {
    uses.push_back({name, [](const Program& program, const char* n) { program.SetUniform(n, 0.5f); }});
  }

  void AddVec3(std::vector<UniformUse>& uses, const std::string& name)
  {
    uses.push_back({name, [](const Program& program, const char* n) { program.SetUniform(n, glm::vec3(0.5f)); }});
  }

  void AddVec4(std::vector<UniformUse>& uses, const std::string& name)
  {
    // Colours in this interface are on the 0 to 255 scale.
    uses.push_back({name, [](const Program& program, const char* n) { program.SetUniform(n, glm::vec4(255.0f)); }});
  }

  void AddMat4(std::vector<UniformUse>& uses, const std::string& name)
  {
    uses.push_back({name, [](const Program& program, const char* n) { program.SetUniform(n, glm::mat4(1.0f)); }});
  }

  std::vector<UniformUse> MainInterface()
  {
    std::vector<UniformUse> uses;
    AddMat4(uses, "camera");
    AddMat4(uses, "transform");
    for (const char* flag : {"useLighting", "useTextureArray", "useSecondTexture", "useReplacementColor",
                             "numberOfReplaceableColors", "isGlowingReplacementColor", "numberOfPointLights"})
      AddInt(uses, flag);
    // Three slots each for the colours that are replaced and the colours that replace them.
    for (int k = 0; k < 3; ++k)
    {
      AddVec3(uses, "replaceableColors[" + std::to_string(k) + "]");
      AddVec3(uses, "replacementColors[" + std::to_string(k) + "]");
    }
    // Every one of the 128 point-light entries must exist with all four fields, not just the first
    // few.
    for (int i = 0; i < 128; ++i)
    {
      const std::string light = "vlmPointLights[" + std::to_string(i) + "]";
      AddVec3(uses, light + ".ambient");
      AddVec3(uses, light + ".diffuse");
      AddVec3(uses, light + ".position");
      AddFloat(uses, light + ".brightness");
    }
    AddInt(uses, "vlmTexture[0].normalTexture");
    AddVec4(uses, "vlmTexture[0].color");
    for (int unit = 0; unit < 2; ++unit)
    {
      const std::string array = "vlmTextureArray[" + std::to_string(unit) + "]";
      AddInt(uses, array + ".textureArray");
      AddInt(uses, array + ".textureArrayLayer");
      AddVec4(uses, array + ".color");
    }
    return uses;
  }

  std::vector<UniformUse> TextInterface()
  {
    std::vector<UniformUse> uses;
    AddMat4(uses, "transform");
    AddInt(uses, "tex0");
    AddVec4(uses, "color");
    return uses;
  }

  void ExpectInterface(const Program& program, const std::vector<UniformUse>& uses)
  {
    // glUniform writes to the program in use, so the program must be current before any setter
    // runs.
    program.Use();
    // Drains errors left by loading or earlier calls, so that none is blamed on the first uniform.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    for (const UniformUse& use : uses)
    {
      // A setter that throws fails the check for that name, just as a GL error does.
      EXPECT_NO_THROW(use.set(program, use.name.c_str())) << use.name;
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << use.name << " has another type";
    }
  }

  using ShaderInterfaceTest = GLTest;

  TEST_F(ShaderInterfaceTest, MainShaderOffersTheWholeInterface)
  {
    ExpectInterface(*LoadMainProgram(), MainInterface());
  }

  TEST_F(ShaderInterfaceTest, MapShaderOffersTheWholeInterface)
  {
    // The map program pairs the same vertex shader with color.frag and must still offer every
    // uniform of the main interface.
    ExpectInterface(*LoadMapProgram(), MainInterface());
  }

  TEST_F(ShaderInterfaceTest, TextShaderOffersItsInterface)
  {
    const auto program = Program::LoadFromFile(ShaderPath("font.vert"), ShaderPath("font.frag"));
    ExpectInterface(*program, TextInterface());
    // The text shader's only vertex attribute must sit at location 0.
    EXPECT_EQ(program->Attrib("vertex"), 0);
  }

  TEST_F(ShaderInterfaceTest, MeshAttributesSitAtTheirLocations)
  {
    const auto program = LoadMainProgram();
    // These locations match attributes 0 to 3 of the mesh layout checked in MeshTest.
    EXPECT_EQ(program->Attrib("position"), 0);
    EXPECT_EQ(program->Attrib("normal"), 1);
    EXPECT_EQ(program->Attrib("texCoords"), 2);
    EXPECT_EQ(program->Attrib("decalTexCoords"), 3);
  }
}
