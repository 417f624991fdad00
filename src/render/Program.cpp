// Linking a shader program and setting its uniforms by name.
#include "render/Program.h"

#include "render/UniformCount.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <stdexcept>

namespace Vellmarch
{
  namespace
  {
    // Links shaders into a program, records its sampler uniforms, and sets uniforms by name
    // through UniformToSet. UniformToSet looks up each location, throws if it is missing, and
    // counts the call both per program and in this process-wide total. Samplers not of type
    // GL_SAMPLER_2D start on spare units counted down from the top of the combined unit range, one
    // per sampler type. An int SetUniform on a sampler records its new unit and moves samplers of
    // other types sharing that unit back to their spare unit.
    std::uint64_t AllUniformUpdates = 0;

    std::string LinkLog(GLuint object)
    {
      GLint length = 0;
      glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
      // The reported length includes the terminating zero; a zero or negative length gives an
      // empty log.
      std::string log(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
      if (length > 0)
        glGetProgramInfoLog(object, length, nullptr, log.data());
      while (!log.empty() && log.back() == '\0')
        log.pop_back();
      return log;
    }

    // Decides which active uniforms FindSamplers records; a type not listed here is treated as no
    // sampler and is never moved off its unit.
    bool IsSamplerType(GLenum type)
    {
      switch (type)
      {
      case GL_SAMPLER_1D:
      case GL_SAMPLER_2D:
      case GL_SAMPLER_3D:
      case GL_SAMPLER_CUBE:
      case GL_SAMPLER_1D_SHADOW:
      case GL_SAMPLER_2D_SHADOW:
      case GL_SAMPLER_1D_ARRAY:
      case GL_SAMPLER_2D_ARRAY:
      case GL_SAMPLER_1D_ARRAY_SHADOW:
      case GL_SAMPLER_2D_ARRAY_SHADOW:
      case GL_SAMPLER_2D_MULTISAMPLE:
      case GL_SAMPLER_2D_MULTISAMPLE_ARRAY:
      case GL_SAMPLER_CUBE_SHADOW:
      case GL_SAMPLER_BUFFER:
      case GL_SAMPLER_2D_RECT:
      case GL_SAMPLER_2D_RECT_SHADOW:
      case GL_INT_SAMPLER_1D:
      case GL_INT_SAMPLER_2D:
      case GL_INT_SAMPLER_3D:
      case GL_INT_SAMPLER_CUBE:
      case GL_INT_SAMPLER_1D_ARRAY:
      case GL_INT_SAMPLER_2D_ARRAY:
      case GL_INT_SAMPLER_2D_MULTISAMPLE:
      case GL_INT_SAMPLER_2D_MULTISAMPLE_ARRAY:
      case GL_INT_SAMPLER_BUFFER:
      case GL_INT_SAMPLER_2D_RECT:
      case GL_UNSIGNED_INT_SAMPLER_1D:
      case GL_UNSIGNED_INT_SAMPLER_2D:
      case GL_UNSIGNED_INT_SAMPLER_3D:
      case GL_UNSIGNED_INT_SAMPLER_CUBE:
      case GL_UNSIGNED_INT_SAMPLER_1D_ARRAY:
      case GL_UNSIGNED_INT_SAMPLER_2D_ARRAY:
      case GL_UNSIGNED_INT_SAMPLER_2D_MULTISAMPLE:
      case GL_UNSIGNED_INT_SAMPLER_2D_MULTISAMPLE_ARRAY:
      case GL_UNSIGNED_INT_SAMPLER_BUFFER:
      case GL_UNSIGNED_INT_SAMPLER_2D_RECT:
        return true;
      default:
        return false;
      }
    }

    std::unique_ptr<Program> Link(Shader vertexShader, Shader fragmentShader)
    {
      // The vector copies both shaders, raising their share counts while the program links.
      auto program = std::make_unique<Program>(std::vector<Shader>{vertexShader, fragmentShader});
      // Drops this function's shares early. Each shader object is deleted when its last copy goes,
      // and the linked program no longer needs it since the shaders were detached.
      vertexShader.Release();
      fragmentShader.Release();
      return program;
    }
  }

  Program::Program(const std::vector<Shader>& shaders)
  {
    if (shaders.empty())
      throw std::runtime_error("No shaders were provided to create the program!\n");

    mObject = glCreateProgram();
    if (mObject == 0)
      throw std::runtime_error("glCreateProgram failed\n");

    for (const Shader& shader : shaders)
      glAttachShader(mObject, shader.GetObject());
    glLinkProgram(mObject);
    // Detaching right after linking leaves the shader objects free to be deleted once their Shader
    // values go.
    for (const Shader& shader : shaders)
      glDetachShader(mObject, shader.GetObject());

    GLint status = GL_FALSE;
    glGetProgramiv(mObject, GL_LINK_STATUS, &status);
    if (status == GL_FALSE)
    {
      // The log is read before the program is deleted, since it belongs to that object.
      const std::string message = "Program linking failure: " + LinkLog(mObject) + "\n";
      glDeleteProgram(mObject);
      mObject = 0;
      throw std::runtime_error(message);
    }
    // Runs only after a successful link, when the active uniforms are known.
    FindSamplers();
  }

  void Program::FindSamplers()
  {
    // Spare units are counted down from this count.
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &mUnitCount);
    GLint uniformCount = 0;
    GLint longestName = 0;
    glGetProgramiv(mObject, GL_ACTIVE_UNIFORMS, &uniformCount);
    glGetProgramiv(mObject, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longestName);
    std::string name(static_cast<std::size_t>(longestName) + 1, '\0');
    for (GLint index = 0; index < uniformCount; ++index)
    {
      GLsizei length = 0;
      GLint size = 0;
      GLenum type = 0;
      // length excludes the terminator, so base holds exactly the reported name.
      glGetActiveUniform(mObject, static_cast<GLuint>(index), static_cast<GLsizei>(name.size()), &length, &size, &type,
                         name.data());
      if (!IsSamplerType(type))
        continue;
      // An array of samplers is listed once, as its first element.
      std::string base(name.data(), static_cast<std::size_t>(length));
      // For "textures[0]" of size 4, base becomes "textures" and the elements "textures[0]" to
      // "textures[3]" are looked up one by one; a single sampler "diffuse" keeps its name.
      if (base.size() > 3 && base.compare(base.size() - 3, 3, "[0]") == 0)
        base.erase(base.size() - 3);
      for (GLint element = 0; element < size; ++element)
      {
        const std::string elementName = size > 1 ? base + "[" + std::to_string(element) + "]" : base;
        mSamplers.push_back({glGetUniformLocation(mObject, elementName.c_str()), type, 0});
      }
      // First appearance decides a type's index, which SpareUnit turns into a unit.
      if (std::find(mSamplerTypes.begin(), mSamplerTypes.end(), type) == mSamplerTypes.end())
        mSamplerTypes.push_back(type);
    }

    // Every sampler starts on unit 0; plain pictures keep it until someone says otherwise.
    GLint current = 0;
    // glUniform1i needs the program in use, so the current one is saved and restored afterwards.
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    glUseProgram(mObject);
    for (Sampler& sampler : mSamplers)
      if (sampler.type != GL_SAMPLER_2D)
      {
        sampler.unit = SpareUnit(sampler.type);
        glUniform1i(sampler.location, sampler.unit);
      }
    glUseProgram(static_cast<GLuint>(current));
  }

  GLint Program::SpareUnit(GLenum type) const
  {
    // With 80 units and types in the order GL_SAMPLER_2D, GL_SAMPLER_2D_ARRAY, the plain type's
    // spare unit is 79 and the array type's is 78.
    const auto kind = std::find(mSamplerTypes.begin(), mSamplerTypes.end(), type) - mSamplerTypes.begin();
    return mUnitCount - 1 - static_cast<GLint>(kind);
  }

  void Program::KeepSamplerUnitsApart(GLint location, GLint unit) const
  {
    // An int set at a location that is not a sampler finds nothing here and returns without
    // effect.
    const auto changed = std::find_if(mSamplers.begin(), mSamplers.end(),
                                      [location](const Sampler& sampler) { return sampler.location == location; });
    if (changed == mSamplers.end())
      return;
    changed->unit = unit;
    // Samplers of the same type may share a unit and are left alone. For example, setting the
    // array sampler to 0 moves a plain sampler on 0 to its spare unit, and setting the plain one
    // back to 0 moves the array sampler off again.
    for (Sampler& other : mSamplers)
      if (other.type != changed->type && other.unit == unit)
      {
        other.unit = SpareUnit(other.type);
        glUniform1i(other.location, other.unit);
      }
  }

  Program::~Program()
  {
    if (mObject != 0)
      glDeleteProgram(mObject);
  }

  std::unique_ptr<Program> Program::LoadFromFile(const std::string& vertexShaderPath,
                                                 const std::string& fragmentShaderPath)
  {
    Shader vertexShader = Shader::LoadFromFile(vertexShaderPath, GL_VERTEX_SHADER);
    Shader fragmentShader = Shader::LoadFromFile(fragmentShaderPath, GL_FRAGMENT_SHADER);
    // Shader declares a copy constructor and no move constructor, so these moves copy, and the
    // locals keep their shares until this function returns.
    return Link(std::move(vertexShader), std::move(fragmentShader));
  }

  std::unique_ptr<Program> Program::LoadFromMemory(const std::string& vertexShaderSource,
                                                   const std::string& fragmentShaderSource)
  {
    Shader vertexShader(vertexShaderSource, GL_VERTEX_SHADER);
    Shader fragmentShader(fragmentShaderSource, GL_FRAGMENT_SHADER);
    return Link(std::move(vertexShader), std::move(fragmentShader));
  }

  void Program::Use() const
  {
    glUseProgram(mObject);
  }

  void Program::StopUsing() const
  {
    glUseProgram(0);
  }

  bool Program::IsInUse() const
  {
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    return static_cast<GLuint>(current) == mObject;
  }

  GLint Program::Attrib(const GLchar* attribName) const
  {
    if (!attribName)
      throw std::runtime_error("attribName was nullptr");
    const GLint location = glGetAttribLocation(mObject, attribName);
    // OpenGL also gives -1 for a name the compiler found inactive, so such an attribute throws as
    // well.
    if (location == -1)
      throw std::runtime_error(std::string("Program attribute not found: ") + attribName);
    return location;
  }

  GLint Program::Uniform(const GLchar* uniformName) const
  {
    if (!uniformName)
      throw std::runtime_error("uniformName was nullptr");
    const GLint location = glGetUniformLocation(mObject, uniformName);
    if (location == -1)
      throw std::runtime_error(std::string("Program uniform not found: ") + uniformName);
    return location;
  }

  GLint Program::UniformToSet(const GLchar* uniformName) const
  {
    const GLint location = Uniform(uniformName);
    // Counts one per setter call, whatever count the array setters pass.
    ++mUniformUpdates;
    UniformCount::Add();
    return location;
  }

  // The total covers every Program in the process.
  std::uint64_t UniformCount::Total()
  {
    return AllUniformUpdates;
  }

  void UniformCount::Add()
  {
    ++AllUniformUpdates;
  }

  void Program::SetUniform(const GLchar* name, GLint value) const
  {
    const GLint location = UniformToSet(name);
    glUniform1i(location, value);
    // The int setter alone also updates sampler bookkeeping, which may issue further glUniform1i
    // calls on the program in use.
    KeepSamplerUnitsApart(location, value);
  }

  void Program::SetUniform(const GLchar* name, GLfloat value) const
  {
    glUniform1f(UniformToSet(name), value);
  }

  void Program::SetUniform(const GLchar* name, const glm::vec2& value) const
  {
    glUniform2fv(UniformToSet(name), 1, glm::value_ptr(value));
  }

  void Program::SetUniform(const GLchar* name, const glm::vec3& value) const
  {
    glUniform3fv(UniformToSet(name), 1, glm::value_ptr(value));
  }

  void Program::SetUniform(const GLchar* name, const glm::vec4& value) const
  {
    glUniform4fv(UniformToSet(name), 1, glm::value_ptr(value));
  }

  void Program::SetUniform(const GLchar* name, const glm::mat2& matrix, GLboolean transpose) const
  {
    glUniformMatrix2fv(UniformToSet(name), 1, transpose, glm::value_ptr(matrix));
  }

  void Program::SetUniform(const GLchar* name, const glm::mat3& matrix, GLboolean transpose) const
  {
    glUniformMatrix3fv(UniformToSet(name), 1, transpose, glm::value_ptr(matrix));
  }

  void Program::SetUniform(const GLchar* name, const glm::mat4& matrix, GLboolean transpose) const
  {
    glUniformMatrix4fv(UniformToSet(name), 1, transpose, glm::value_ptr(matrix));
  }

  void Program::SetUniform2v(const GLchar* name, const GLfloat* values, GLsizei count) const
  {
    // values must hold 2 * count floats.
    glUniform2fv(UniformToSet(name), count, values);
  }

  void Program::SetUniform3v(const GLchar* name, const GLfloat* values, GLsizei count) const
  {
    glUniform3fv(UniformToSet(name), count, values);
  }

  void Program::SetUniform4v(const GLchar* name, const GLfloat* values, GLsizei count) const
  {
    glUniform4fv(UniformToSet(name), count, values);
  }
}
