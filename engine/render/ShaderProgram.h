#pragma once
// A linked GLSL program. The shaders are the renderer's own source text, so a
// compile or link failure is a programmer bug: it asserts with the driver's log.
// The sources carry no version line: the platform's (GlPlatform.h) goes first.
#include <glm/glm.hpp>

#include <string>

namespace engine
{

class ShaderProgram
{
  public:
    ShaderProgram(const char* name, const char* vertexSource, const char* fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const;
    int Uniform(const char* name) const;
    void Set(const char* name, const glm::mat4& value) const;
    void Set(const char* name, const glm::vec4& value) const;
    void Set(const char* name, const glm::vec3& value) const;
    void Set(const char* name, const glm::vec2& value) const;
    void Set(const char* name, float value) const;
    void Set(const char* name, int value) const;

  private:
    std::string name_;
    unsigned program_ = 0;
};

} // namespace engine
