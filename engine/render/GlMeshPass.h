#pragma once
// Draws a frame's mesh instances for one camera with the lit material shader: Lambert diffuse
// from the directional light plus ambient and a mild Blinn-Phong highlight, texture times vertex
// colour times material colour. Opaque instances first (depth written; grouped by texture and
// material), then blended ones sorted far to near. Part of GlRenderer; needs its context current.

#include "engine/render/ShaderProgram.h"

#include <glm/mat4x4.hpp>

#include <vector>

namespace zorvo::render
{
class GlResourceCache;
struct CameraView;
struct RenderFrame;

class GlMeshPass
{
public:
    GlMeshPass();
    struct Counts
    {
        uint32_t drawCalls = 0;
        uint32_t triangles = 0;
    };
    // Opaque instances, then blended ones; returns what was drawn.
    Counts Draw(const RenderFrame& frame, const CameraView& camera, const glm::mat4& viewProjection,
                GlResourceCache& cache);

private:
    struct Locations
    {
        GLint model, normalMatrix, viewProjection, uvScale, uvOffset;
        GLint color, lit, specular, shininess;
        GLint lightDirection, lightColor, ambient, cameraPosition;
    };

    ShaderProgram m_program;
    Locations m_at{};
    std::vector<size_t> m_opaque;                    // instance indices, scratch
    std::vector<std::pair<float, size_t>> m_blended; // (distance, instance) scratch
};
} // namespace zorvo::render
