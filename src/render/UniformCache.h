// Uniforms of one program set by name through cached locations, skipping values the program
// already holds. For drawing code that sets the same uniforms many times a frame.
#pragma once

#include <glad/gl.h>
#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace Vellmarch
{
  class UniformCache
  {
  public:
    // The program must stay alive as long as the cache; uniforms it lacks raise
    // "Program uniform not found: " + name like Program::Uniform.
    explicit UniformCache(GLuint program);

    // The program must be in use.
    void Set(const std::string& name, GLint value);
    void Set(const std::string& name, GLfloat value);
    void Set(const std::string& name, const glm::vec3& value);
    void Set(const std::string& name, const glm::vec4& value);
    void Set(const std::string& name, const glm::mat4& value);

    // Values handed to OpenGL so far (skipped ones not counted).
    std::uint64_t Updates() const { return mUpdates; }

  private:
    struct Entry
    {
      GLint location = -1;
      bool known = false;
      std::array<float, 16> value{};
    };

    // The entry of the name; true when its value differs from the given one, which is then stored.
    Entry& Find(const std::string& name);
    bool Changed(Entry& entry, const float* value, std::size_t count);

    GLuint mProgram;
    std::unordered_map<std::string, Entry> mEntries;
    std::uint64_t mUpdates = 0;
  };
}
