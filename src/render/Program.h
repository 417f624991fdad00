// A linked OpenGL shader program and the typed uniform setters the drawing code uses.
// Locations are looked up on every call; a name the program lacks is an error.
#pragma once

#include "render/Shader.h"

#include <glad/gl.h>
#include <glm/glm.hpp>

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

  private:
    GLuint mObject = 0;
  };
}
