/*
 * Checks the shader and program wrappers against a live GL context from the GLTest fixture.
 * Compile, file and link failures must throw std::runtime_error with exact messages. Copies of a
 * Shader share one GL shader object, which is deleted only when its last holder lets go. A Program
 * tracks whether it is in use, looks up attributes and uniforms by name and writes uniform values.
 * ErrorOf turns a thrown message into a string so each expectation compares text, and the last
 * test checks that assigning sampler units never leaves a 2D and a 2D array sampler on one unit.
 */
#include "render/Program.h"
#include "render/Mesh.h"
#include "render/Shader.h"

#include "RenderTestSupport.h"
#include "support/GLTestContext.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace Vellmarch;
using namespace Vellmarch::Test;
using ::testing::StartsWith;

namespace
{
  const char* const VertexSource = R"(#version 330 core
layout(location = 0) in vec3 position;
uniform mat4 transform;
void main() { gl_Position = transform * vec4(position, 1.0); })";

  const char* const FragmentSource = R"(#version 330 core
uniform vec4 color;
out vec4 fragmentColor;
void main() { fragmentColor = color; })";

  // Runs the action and returns the runtime_error message, or "no error" when nothing is thrown,
  // so an exact-text expectation fails showing a readable value; exceptions of other types are not
  // caught and end the test.
  template <typename Action> std::string ErrorOf(Action action)
  {
    try
    {
      action();
    }
    catch (const std::runtime_error& error)
    {
      return error.what();
    }
    return "no error";
  }

  using ShaderProgramTest = GLTest;

  TEST_F(ShaderProgramTest, CompileFailuresNameTheShaderKindAndCarryTheLog)
  {
    // The body is not valid GLSL, so every shader kind fails at compile time.
    const std::string broken = "#version 330 core\nvoid main() { this is not glsl }";
    const std::string vertexError = ErrorOf([&] { Shader(broken, GL_VERTEX_SHADER); });
    EXPECT_THAT(vertexError, StartsWith("Compile failure in vertex shader: "));
    // The message must be longer than its prefix, that is, the compiler log follows it.
    EXPECT_GT(vertexError.size(), std::string("Compile failure in vertex shader: ").size());
    EXPECT_THAT(ErrorOf([&] { Shader(broken, GL_FRAGMENT_SHADER); }), StartsWith("Compile failure in fragment shader: "));
    // A geometry shader is neither vertex nor fragment, and the expected message then has an empty
    // kind name between the two spaces.
    EXPECT_THAT(ErrorOf([&] { Shader(broken, GL_GEOMETRY_SHADER); }), StartsWith("Compile failure in  shader: "));
  }

  TEST_F(ShaderProgramTest, MissingShaderFileIsNamed)
  {
    const std::string path = ShaderPath("missing.frag");
    EXPECT_EQ(ErrorOf([&] { Shader::LoadFromFile(path, GL_FRAGMENT_SHADER); }), "Failed to open file: " + path);
    // Here only the fragment file is missing, so the error names that path rather than the vertex
    // one.
    EXPECT_EQ(ErrorOf([&] { Program::LoadFromFile(ShaderPath("main.vert"), path); }), "Failed to open file: " + path);
  }

  TEST_F(ShaderProgramTest, ProgramNeedsShadersThatLink)
  {
    // An empty shader list is rejected before any linking, and the message keeps its trailing
    // newline.
    EXPECT_EQ(ErrorOf([] { Program(std::vector<Shader>{}); }), "No shaders were provided to create the program!\n");

    // This vertex shader compiles but has no main, so the failure comes at link time.
    const Shader withoutMain("#version 330 core\nuniform float unused;\n", GL_VERTEX_SHADER);
    const Shader fragment(FragmentSource, GL_FRAGMENT_SHADER);
    const std::string error = ErrorOf([&] { Program({withoutMain, fragment}); });
    EXPECT_THAT(error, StartsWith("Program linking failure: "));
    EXPECT_THAT(error, ::testing::EndsWith("\n"));
  }

  TEST_F(ShaderProgramTest, CopiesShareTheShaderObjectUntilTheLastOneGoes)
  {
    auto first = std::make_unique<Shader>(VertexSource, GL_VERTEX_SHADER);
    const GLuint object = first->GetObject();
    // The copy shares the GL object, so resetting the original must not delete it.
    Shader copy = *first;
    first.reset();
    EXPECT_TRUE(glIsShader(object));
    EXPECT_EQ(copy.GetObject(), object);

    Shader other(FragmentSource, GL_FRAGMENT_SHADER);
    const GLuint otherObject = other.GetObject();
    // Assigning over other drops its fragment shader, which had no other holder, so that object is
    // deleted; other then shares the vertex shader with copy.
    other = copy;
    EXPECT_FALSE(glIsShader(otherObject));

    // Release empties this holder and sets its object to 0, but the shader lives on while other
    // still holds it; the second Release deletes it.
    copy.Release();
    EXPECT_EQ(copy.GetObject(), 0u);
    EXPECT_TRUE(glIsShader(object));
    other.Release();
    EXPECT_FALSE(glIsShader(object));
  }

  TEST_F(ShaderProgramTest, UseStopUsingAndLookups)
  {
    const auto program = Program::LoadFromMemory(VertexSource, FragmentSource);
    EXPECT_FALSE(program->IsInUse());
    program->Use();
    EXPECT_TRUE(program->IsInUse());
    program->StopUsing();
    EXPECT_FALSE(program->IsInUse());

    // The layout qualifier fixes position at location 0.
    EXPECT_EQ(program->Attrib("position"), 0);
    EXPECT_GE(program->Uniform("color"), 0);
    // Unknown and null names throw with the name in the message; SetUniform goes through the same
    // lookup and throws the same way.
    EXPECT_EQ(ErrorOf([&] { program->Uniform("colour"); }), "Program uniform not found: colour");
    EXPECT_EQ(ErrorOf([&] { program->Uniform(nullptr); }), "uniformName was nullptr");
    EXPECT_EQ(ErrorOf([&] { program->Attrib("normal"); }), "Program attribute not found: normal");
    EXPECT_EQ(ErrorOf([&] { program->Attrib(nullptr); }), "attribName was nullptr");
    EXPECT_EQ(ErrorOf([&] { program->SetUniform("nothing", 1); }), "Program uniform not found: nothing");
  }

  TEST_F(ShaderProgramTest, SetUniformWritesTheValues)
  {
    const auto program = Program::LoadFromMemory(R"(#version 330 core
layout(location = 0) in vec3 position;
uniform mat4 transform;
uniform vec2 offsets[2];
void main() { gl_Position = transform * vec4(position.xy + offsets[0] + offsets[1], position.z, 1.0); })",
                                                 FragmentSource);
    program->Use();
    glm::mat4 matrix(1.0f);
    matrix[3] = glm::vec4(1.0f, 2.0f, 3.0f, 1.0f);
    program->SetUniform("transform", matrix);
    const float offsets[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    program->SetUniform2v("offsets", offsets, 2);
    program->SetUniform("color", glm::vec4(1.0f, 2.0f, 3.0f, 4.0f));

    // Each read fills as many floats as the uniform holds, and 16 leaves room for the mat4.
    float read[16] = {};
    glGetUniformfv(program->GetObject(), program->Uniform("transform"), read);
    EXPECT_FLOAT_EQ(read[12], 1.0f); // column-major: the translation is the last column
    EXPECT_FLOAT_EQ(read[14], 3.0f);
    // offsets[1] got 3 and 4 from the flat array of two vec2, so its second component is 4.
    glGetUniformfv(program->GetObject(), program->Uniform("offsets[1]"), read);
    EXPECT_FLOAT_EQ(read[1], 4.0f);
    glGetUniformfv(program->GetObject(), program->Uniform("color"), read);
    EXPECT_FLOAT_EQ(read[3], 4.0f);
    // No GL error means each setter matched the type of its uniform.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }

  // OpenGL refuses to draw while a 2D and a 2D array sampler share a unit, yet the game
  // points both at unit 0: the one set last must hold the unit.
  TEST_F(ShaderProgramTest, SamplersOfDifferentTypesNeverShareAUnit)
  {
    const auto program = Program::LoadFromMemory(VertexSource, R"(#version 330 core
uniform sampler2D picture;
uniform sampler2DArray layers;
uniform sampler2DArray decals;
uniform int useLayers;
out vec4 fragmentColor;
void main()
{
    fragmentColor = useLayers == 1 ? texture(layers, vec3(0.5)) + texture(decals, vec3(0.5)) : texture(picture, vec2(0.5));
})");
    program->Use();
    program->SetUniform("transform", glm::mat4(1.0f));
    const auto unitOf = [&](const char* name) {
      // Reads the unit a sampler uniform points at; -1 remains only if the read fails.
      GLint unit = -1;
      glGetUniformiv(program->GetObject(), program->Uniform(name), &unit);
      return unit;
    };
    Mesh quad;
    quad.CreateQuadMesh(false);
    const auto drawsWithoutError = [&] {
      // Drains errors left by earlier calls so the result reflects only this draw.
      while (glGetError() != GL_NO_ERROR)
      {
      }
      quad.Render();
      return glGetError() == GL_NO_ERROR;
    };

    // Freshly loaded, the program already keeps the two sampler types on different units.
    EXPECT_EQ(unitOf("picture"), 0);
    EXPECT_NE(unitOf("layers"), 0);
    EXPECT_TRUE(drawsWithoutError());

    program->SetUniform("layers", 0);
    program->SetUniform("decals", 1);
    EXPECT_EQ(unitOf("layers"), 0);
    EXPECT_EQ(unitOf("decals"), 1);
    // Giving layers unit 0 and decals unit 1 pushes picture off both units.
    EXPECT_NE(unitOf("picture"), 0);
    EXPECT_NE(unitOf("picture"), 1);
    EXPECT_TRUE(drawsWithoutError());

    program->SetUniform("picture", 0);
    EXPECT_EQ(unitOf("picture"), 0);
    // Setting picture last takes unit 0 back and moves layers away, while decals on unit 1 is left
    // alone.
    EXPECT_NE(unitOf("layers"), 0);
    EXPECT_EQ(unitOf("decals"), 1);
    EXPECT_TRUE(drawsWithoutError());
  }
}
