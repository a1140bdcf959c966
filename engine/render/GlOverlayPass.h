#pragma once
// Draws a DrawList2D over the frame: one streamed vertex/index buffer per frame, one draw per
// batch, scissor for clipped batches, alpha blending, no depth. Part of GlRenderer; needs its
// context current.

#include "engine/render/GlObject.h"
#include "engine/render/ShaderProgram.h"

#include <glm/vec2.hpp>

namespace zorvo::render
{
class DrawList2D;
class GlResourceCache;

class GlOverlayPass
{
public:
    GlOverlayPass();
    // Draws list into the bound framebuffer of size pixels; returns the number of draw calls.
    uint32_t Draw(const DrawList2D& list, glm::ivec2 size, GlResourceCache& cache);

private:
    ShaderProgram m_program;
    GLint m_screenSize = -1;
    GlVertexArray m_vertexArray;
    GlBuffer m_vertices;
    GlBuffer m_indices;
};
} // namespace zorvo::render
