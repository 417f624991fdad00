// Setting uniforms through cached locations, skipping unchanged values.
#include "render/UniformCache.h"

#include "render/UniformCount.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Vellmarch
{
  UniformCache::UniformCache(GLuint program) : mProgram(program)
  {
  }

  // Queries OpenGL only the first time a name is used; a name the program lacks throws without
  // adding an entry, so it is queried again next time.
  UniformCache::Entry& UniformCache::Find(const std::string& name)
  {
    auto found = mEntries.find(name);
    if (found != mEntries.end())
      return found->second;
    const GLint location = glGetUniformLocation(mProgram, name.c_str());
    if (location == -1)
      throw std::runtime_error("Program uniform not found: " + name);
    Entry& entry = mEntries[name];
    entry.location = location;
    return entry;
  }

  bool UniformCache::Changed(Entry& entry, const float* value, std::size_t count)
  {
    // Compares raw bytes of the count floats; a fresh entry is never known, so its first value is
    // always sent.
    if (entry.known && std::memcmp(entry.value.data(), value, count * sizeof(float)) == 0)
      return false;
    std::copy(value, value + count, entry.value.begin());
    entry.known = true;
    // Both this cache's counter and the process-wide count grow only for values actually sent.
    ++mUpdates;
    UniformCount::Add();
    return true;
  }

  void UniformCache::Set(const std::string& name, GLint value)
  {
    Entry& entry = Find(name);
    // Integers are kept in the float store for comparison, e.g. 1 is stored as 1.0f.
    const float stored = static_cast<float>(value);
    if (Changed(entry, &stored, 1))
      glUniform1i(entry.location, value);
  }

  void UniformCache::Set(const std::string& name, GLfloat value)
  {
    Entry& entry = Find(name);
    if (Changed(entry, &value, 1))
      glUniform1f(entry.location, value);
  }

  void UniformCache::Set(const std::string& name, const glm::vec3& value)
  {
    Entry& entry = Find(name);
    if (Changed(entry, glm::value_ptr(value), 3))
      glUniform3fv(entry.location, 1, glm::value_ptr(value));
  }

  void UniformCache::Set(const std::string& name, const glm::vec4& value)
  {
    Entry& entry = Find(name);
    if (Changed(entry, glm::value_ptr(value), 4))
      glUniform4fv(entry.location, 1, glm::value_ptr(value));
  }

  void UniformCache::Set(const std::string& name, const glm::mat4& value)
  {
    Entry& entry = Find(name);
    // Column-major, as glm stores it, so no transpose is requested.
    if (Changed(entry, glm::value_ptr(value), 16))
      glUniformMatrix4fv(entry.location, 1, GL_FALSE, glm::value_ptr(value));
  }
}
