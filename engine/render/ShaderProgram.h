#pragma once
// A linked GLSL program (vertex + fragment) with its uniform locations looked up by name.
// Owns the GL program (RAII, move-only). Construction throws std::runtime_error with the
// compiler's log when a stage fails to compile or the program fails to link, so a broken shader
// stops the renderer at start-up rather than drawing nothing. Needs a current GL context.

#include "engine/render/GlObject.h"

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace zorvo::render
{
class ShaderProgram
{
public:
    ShaderProgram(const char* name, const char* vertexSource, const char* fragmentSource);

    void Use() const;
    GLuint Name() const { return m_program.Name(); }
    // Location of a uniform, -1 when the linker dropped it (setting -1 is a no-op in GL).
    GLint Location(const char* uniform) const;

    // Setters for the program in use.
    static void Set(GLint location, int value);
    static void Set(GLint location, float value);
    static void Set(GLint location, const glm::vec2& value);
    static void Set(GLint location, const glm::vec3& value);
    static void Set(GLint location, const glm::vec4& value);
    static void Set(GLint location, const glm::mat3& value);
    static void Set(GLint location, const glm::mat4& value);

private:
    GlProgram m_program;
};
} // namespace zorvo::render
