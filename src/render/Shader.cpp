// Compiling a shader object from a file.
#include "render/Shader.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Vellmarch
{
  namespace
  {
    // Compiles GLSL source into a shader object and shares it among copies through a heap counter.
    // Copying raises the counter and Release or the destructor lowers it; whichever brings it to
    // zero deletes the object and the counter. A failed compile deletes its object and throws with
    // the log, so no Shader ever holds a failed object.
    std::string ShaderTypeWord(GLenum shaderType)
    {
      switch (shaderType)
      {
      case GL_VERTEX_SHADER:
        return "vertex";
      case GL_FRAGMENT_SHADER:
        return "fragment";
      default:
        // An unknown type yields an empty word, as in "Compile failure in  shader: ".
        return "";
      }
    }

    std::string CompileLog(GLuint object)
    {
      GLint length = 0;
      glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
      std::string log(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
      if (length > 0)
        glGetShaderInfoLog(object, length, nullptr, log.data());
      // The log arrives with its terminating zero.
      while (!log.empty() && log.back() == '\0')
        log.pop_back();
      return log;
    }
  }

  Shader::Shader(const std::string& source, GLenum shaderType)
  {
    mObject = glCreateShader(shaderType);
    if (mObject == 0)
      throw std::runtime_error("glCreateShader failed");

    const GLchar* text = source.c_str();
    // Passing the length hands over exactly the string's bytes rather than stopping at a zero.
    const auto length = static_cast<GLint>(source.size());
    glShaderSource(mObject, 1, &text, &length);
    glCompileShader(mObject);

    GLint status = GL_FALSE;
    glGetShaderiv(mObject, GL_COMPILE_STATUS, &status);
    if (status == GL_FALSE)
    {
      const std::string message = "Compile failure in " + ShaderTypeWord(shaderType) + " shader: " + CompileLog(mObject);
      glDeleteShader(mObject);
      mObject = 0;
      throw std::runtime_error(message);
    }
    // The counter is made only after a successful compile, so a throw leaves nothing to free.
    mRefCount = new unsigned(1);
  }

  Shader::Shader(const Shader& other) : mObject(other.mObject), mRefCount(other.mRefCount)
  {
    Retain();
  }

  Shader& Shader::operator=(const Shader& other)
  {
    // Without this guard Release could delete the shared object before Retain raised the count
    // again.
    if (this == &other)
      return *this;
    Release();
    mObject = other.mObject;
    mRefCount = other.mRefCount;
    Retain();
    return *this;
  }

  Shader::~Shader()
  {
    Release();
  }

  Shader Shader::LoadFromFile(const std::string& path, GLenum shaderType)
  {
    std::ifstream file(path, std::ios::in | std::ios::binary);
    if (!file)
      throw std::runtime_error("Failed to open file: " + path);
    // The extra parentheses keep the declaration from being parsed as a function.
    const std::string source((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return Shader(source, shaderType);
  }

  void Shader::Retain()
  {
    if (mRefCount)
      ++*mRefCount;
  }

  void Shader::Release()
  {
    if (!mRefCount)
      return;
    if (--*mRefCount == 0)
    {
      glDeleteShader(mObject);
      delete mRefCount;
    }
    // Cleared even when other copies remain, so a second Release or the destructor does nothing.
    mObject = 0;
    mRefCount = nullptr;
  }
}
