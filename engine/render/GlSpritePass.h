#pragma once
// Draws the camera-facing geometry of a frame: line strips as ribbons and billboard batches as
// quads, both built on the CPU for each camera (they face it) and streamed in one buffer. One
// draw per strip or batch, in frame order, after the meshes. Part of GlRenderer; needs its
// context current.

#include "engine/render/GlObject.h"
#include "engine/render/ShaderProgram.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace zorvo::render
{
class GlResourceCache;
struct CameraView;
struct RenderFrame;

class GlSpritePass
{
public:
    GlSpritePass();
    // Draws frame's lines and billboards seen by camera; returns the number of draw calls.
    uint32_t Draw(const RenderFrame& frame, const CameraView& camera, const glm::mat4& viewProjection,
                  GlResourceCache& cache);

private:
    struct Vertex
    {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct Run
    {
        size_t frameIndex; // strip or batch index
        bool isLine;
        uint32_t firstIndex;
        uint32_t indexCount;
    };

    ShaderProgram m_program;
    GLint m_viewProjection = -1;
    GLint m_color = -1;
    GlVertexArray m_vertexArray;
    GlBuffer m_vertices;
    GlBuffer m_indices;
    // Reused between frames to avoid allocating every frame.
    std::vector<Vertex> m_vertexScratch;
    std::vector<uint32_t> m_indexScratch;
    std::vector<Run> m_runs;
};
} // namespace zorvo::render
