// A linked OpenGL shader program and the typed uniform setters the drawing code uses.
// Locations are looked up on every call; a name the program lacks is an error.
//
// OpenGL refuses to draw while samplers of different types share a texture unit, yet the
// drawing code points both the plain and the array sampler at unit 0. So the sampler that
// was set last keeps its unit and the others of another type wait on a spare unit: set the
// sampler you draw with before drawing.
#pragma once

#include "render/Shader.h"

#include <glad/gl.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vellmarch
{
  class Program
  {
  public:
    // Links the shaders. Throws on an empty list or a link failure (with the linker's log).
    explicit Program(const std::vector<Shader>& shaders);
    ~Program();

    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The shader objects are deleted once the program is linked.
    static std::unique_ptr<Program> LoadFromFile(const std::string& vertexShaderPath,
                                                 const std::string& fragmentShaderPath);
    static std::unique_ptr<Program> LoadFromMemory(const std::string& vertexShaderSource,
                                                   const std::string& fragmentShaderSource);

    GLuint GetObject() const { return mObject; }

    void Use() const;
    void StopUsing() const;
    bool IsInUse() const;

    // Throw "... was nullptr" for a null name and "Program ... not found: " + name for -1.
    GLint Attrib(const GLchar* attribName) const;
    GLint Uniform(const GLchar* uniformName) const;

    // The program must be in use.
    void SetUniform(const GLchar* name, GLint value) const;
    void SetUniform(const GLchar* name, GLfloat value) const;
    void SetUniform(const GLchar* name, const glm::vec2& value) const;
    void SetUniform(const GLchar* name, const glm::vec3& value) const;
    void SetUniform(const GLchar* name, const glm::vec4& value) const;
    void SetUniform(const GLchar* name, const glm::mat2& matrix, GLboolean transpose = GL_FALSE) const;
    void SetUniform(const GLchar* name, const glm::mat3& matrix, GLboolean transpose = GL_FALSE) const;
    void SetUniform(const GLchar* name, const glm::mat4& matrix, GLboolean transpose = GL_FALSE) const;
    void SetUniform2v(const GLchar* name, const GLfloat* values, GLsizei count = 1) const;
    void SetUniform3v(const GLchar* name, const GLfloat* values, GLsizei count = 1) const;
    void SetUniform4v(const GLchar* name, const GLfloat* values, GLsizei count = 1) const;

    // How many values the setters have handed to OpenGL, for measuring.
    std::uint64_t UniformUpdates() const { return mUniformUpdates; }

  private:
    struct Sampler
    {
      GLint location;
      GLenum type;
      GLint unit;
    };

    void FindSamplers();
    // Moves samplers of other types off the unit that the sampler at the location now uses.
    void KeepSamplerUnitsApart(GLint location, GLint unit) const;
    GLint SpareUnit(GLenum type) const;
    GLint UniformToSet(const GLchar* uniformName) const;

    GLuint mObject = 0;
    mutable std::vector<Sampler> mSamplers;
    std::vector<GLenum> mSamplerTypes;
    GLint mUnitCount = 0;
    mutable std::uint64_t mUniformUpdates = 0;
  };
}
