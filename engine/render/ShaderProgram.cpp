/*
 * Builds a GL program from a vertex and a fragment source and sends uniform values to it. The
 * constructor compiles both stages, links them and ends the process if any step fails, so an
 * object that exists holds a linked program. A GL context must be current for all of it,
 * destruction included. Each Set looks its uniform up by name and writes to the program in use, so
 * Use comes first.
 */
#include "engine/render/ShaderProgram.h"

#include "engine/render/GlPlatform.h"
#include <glm/gtc/type_ptr.hpp>

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace engine
{
namespace
{

GLuint Compile(const std::string& programName, GLenum stage, const char* source)
{
    GLuint shader = glCreateShader(stage);
    // The platform header goes ahead of the source because GLSL takes a version line only before
    // other code; the null lengths mean both strings end at their terminator.
    const char* parts[2] = {kShaderHeader, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The extra byte keeps the log a terminated string even when the driver reports a length
        // of 0.
        std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        std::fprintf(stderr, "shader %s (%s) does not compile:\n%s\n", programName.c_str(),
                     stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log.data());
        assert(false && "a built-in shader does not compile");
        // With NDEBUG the assert vanishes, so the abort is what stops a release build.
        std::abort();
    }
    return shader;
}

} // namespace

ShaderProgram::ShaderProgram(const char* name, const char* vertexSource, const char* fragmentSource)
    : name_(name)
{
    GLuint vs = Compile(name_, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(name_, GL_FRAGMENT_SHADER, fragmentSource);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        char log[2048] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        std::fprintf(stderr, "shader %s does not link:\n%s\n", name_.c_str(), log);
        assert(false && "a built-in shader does not link");
        std::abort();
    }
}

ShaderProgram::~ShaderProgram()
{
    glDeleteProgram(program_);
}

void ShaderProgram::Use() const
{
    glUseProgram(program_);
}

int ShaderProgram::Uniform(const char* name) const
{
    // An unknown or optimised-out name gives -1, which the glUniform calls silently ignore.
    return glGetUniformLocation(program_, name);
}

void ShaderProgram::Set(const char* name, const glm::mat4& value) const
{
    // No transpose, since glm stores matrices by column as GL expects.
    glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(value));
}

void ShaderProgram::Set(const char* name, const glm::vec4& value) const
{
    glUniform4fv(Uniform(name), 1, glm::value_ptr(value));
}

void ShaderProgram::Set(const char* name, const glm::vec3& value) const
{
    glUniform3fv(Uniform(name), 1, glm::value_ptr(value));
}

void ShaderProgram::Set(const char* name, const glm::vec2& value) const
{
    glUniform2fv(Uniform(name), 1, glm::value_ptr(value));
}

void ShaderProgram::Set(const char* name, float value) const
{
    glUniform1f(Uniform(name), value);
}

void ShaderProgram::Set(const char* name, int value) const
{
    glUniform1i(Uniform(name), value);
}

} // namespace engine
