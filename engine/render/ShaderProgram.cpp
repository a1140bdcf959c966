/*
 * Builds a GL program from two source strings and writes its uniforms. The constructor compiles
 * both stages, links them and turns a failure at either step into an exception carrying the
 * driver's log. Afterwards Use makes the program current, Location finds a uniform and the static
 * Set overloads write to whichever program is current, so Use has to come before Set.
 */
#include "engine/render/ShaderProgram.h"

#include <glm/gtc/type_ptr.hpp>

#include <stdexcept>
#include <string>

namespace zorvo::render
{
namespace
{
// Compiles one stage; the caller deletes it after linking.
GLuint CompileStage(const char* name, GLenum stage, const char* source)
{
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        // The log is already copied into a local buffer, so the shader can go before the throw;
        // the caller never receives its name.
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shader ") + name +
                                 (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + ": " + log);
    }
    return shader;
}
} // namespace

ShaderProgram::ShaderProgram(const char* name, const char* vertexSource, const char* fragmentSource)
    : m_program(GlProgram::Create())
{
    // Should anything below throw, m_program is already a complete member and its destructor still
    // runs; the plain shader names have no such owner and need deleting by hand.
    const GLuint vertex = CompileStage(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    try
    {
        fragment = CompileStage(name, GL_FRAGMENT_SHADER, fragmentSource);
    }
    catch (...)
    {
        // The vertex stage compiled but the fragment stage did not, so this is the one shader left
        // to release.
        glDeleteShader(vertex);
        throw;
    }
    glAttachShader(m_program.Name(), vertex);
    glAttachShader(m_program.Name(), fragment);
    glLinkProgram(m_program.Name());
    // Deleting an attached shader only marks it; GL frees it once the program it is attached to
    // goes. Doing this before the link check covers both outcomes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(m_program.Name(), GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        char log[2048] = {};
        glGetProgramInfoLog(m_program.Name(), sizeof log, nullptr, log);
        throw std::runtime_error(std::string("shader ") + name + " (link): " + log);
    }
}

void ShaderProgram::Use() const
{
    glUseProgram(m_program.Name());
}

GLint ShaderProgram::Location(const char* uniform) const
{
    return glGetUniformLocation(m_program.Name(), uniform);
}

void ShaderProgram::Set(GLint location, int value)
{
    glUniform1i(location, value);
}
void ShaderProgram::Set(GLint location, float value)
{
    glUniform1f(location, value);
}
void ShaderProgram::Set(GLint location, const glm::vec2& value)
{
    glUniform2fv(location, 1, glm::value_ptr(value));
}
void ShaderProgram::Set(GLint location, const glm::vec3& value)
{
    glUniform3fv(location, 1, glm::value_ptr(value));
}
void ShaderProgram::Set(GLint location, const glm::vec4& value)
{
    glUniform4fv(location, 1, glm::value_ptr(value));
}
void ShaderProgram::Set(GLint location, const glm::mat3& value)
{
    // GL_FALSE means no transpose: glm stores matrices column by column, as GL expects.
    glUniformMatrix3fv(location, 1, GL_FALSE, glm::value_ptr(value));
}
void ShaderProgram::Set(GLint location, const glm::mat4& value)
{
    glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
}
} // namespace zorvo::render
