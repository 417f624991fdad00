// A compiled OpenGL shader object. Copies share the object; the last copy to go deletes it.
#pragma once

#include <glad/gl.h>

#include <string>

namespace Vellmarch
{
  class Shader
  {
  public:
    // Compiles the source as a shader of the given type (GL_VERTEX_SHADER, GL_FRAGMENT_SHADER).
    // Throws "Compile failure in ..." with the compiler's log.
    Shader(const std::string& source, GLenum shaderType);
    Shader(const Shader& other);
    Shader& operator=(const Shader& other);
    ~Shader();

    // Reads the whole file and compiles it. Throws "Failed to open file: " + path.
    static Shader LoadFromFile(const std::string& path, GLenum shaderType);

    GLuint GetObject() const { return mObject; }

    // Gives up this value's share early; the value is empty afterwards.
    void Release();

  private:
    void Retain();

    GLuint mObject = 0;
    unsigned* mRefCount = nullptr;
  };
}
