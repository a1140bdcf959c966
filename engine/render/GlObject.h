#pragma once
// Owning wrapper of one OpenGL object name (RAII): deleted with its matching glDelete* call,
// move-only. Each kind of object gets a traits struct with Create and Destroy; the aliases at the
// end are what the renderer uses. A context must be current when one is made or destroyed.

#include <epoxy/gl.h>

#include <utility>

namespace zorvo::render
{
template <class Traits> class GlObject
{
public:
    GlObject() = default;
    // Makes a new object name of this kind.
    static GlObject Create()
    {
        GlObject object;
        object.m_name = Traits::Create();
        return object;
    }
    ~GlObject() { Reset(); }
    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;
    GlObject(GlObject&& other) noexcept : m_name(std::exchange(other.m_name, 0)) {}
    GlObject& operator=(GlObject&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            m_name = std::exchange(other.m_name, 0);
        }
        return *this;
    }

    GLuint Name() const { return m_name; }
    explicit operator bool() const { return m_name != 0; }
    void Reset()
    {
        if (m_name != 0)
            Traits::Destroy(m_name);
        m_name = 0;
    }

private:
    GLuint m_name = 0;
};

struct GlBufferTraits
{
    static GLuint Create()
    {
        GLuint n = 0;
        glGenBuffers(1, &n);
        return n;
    }
    static void Destroy(GLuint n) { glDeleteBuffers(1, &n); }
};
struct GlVertexArrayTraits
{
    static GLuint Create()
    {
        GLuint n = 0;
        glGenVertexArrays(1, &n);
        return n;
    }
    static void Destroy(GLuint n) { glDeleteVertexArrays(1, &n); }
};
struct GlTextureTraits
{
    static GLuint Create()
    {
        GLuint n = 0;
        glGenTextures(1, &n);
        return n;
    }
    static void Destroy(GLuint n) { glDeleteTextures(1, &n); }
};
struct GlFramebufferTraits
{
    static GLuint Create()
    {
        GLuint n = 0;
        glGenFramebuffers(1, &n);
        return n;
    }
    static void Destroy(GLuint n) { glDeleteFramebuffers(1, &n); }
};
struct GlRenderbufferTraits
{
    static GLuint Create()
    {
        GLuint n = 0;
        glGenRenderbuffers(1, &n);
        return n;
    }
    static void Destroy(GLuint n) { glDeleteRenderbuffers(1, &n); }
};
struct GlProgramTraits
{
    static GLuint Create() { return glCreateProgram(); }
    static void Destroy(GLuint n) { glDeleteProgram(n); }
};

using GlBuffer = GlObject<GlBufferTraits>;
using GlVertexArray = GlObject<GlVertexArrayTraits>;
using GlTexture = GlObject<GlTextureTraits>;
using GlFramebuffer = GlObject<GlFramebufferTraits>;
using GlRenderbuffer = GlObject<GlRenderbufferTraits>;
using GlProgram = GlObject<GlProgramTraits>;
} // namespace zorvo::render
