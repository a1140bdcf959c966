/*
 * Turns a frame's mesh instances into GL draws for one camera. Draw first sets the uniforms that
 * stay the same for the whole call, then sorts the instance indices into an opaque and a blended
 * list, and sends both through one lambda that sets the material state and issues the draw. The
 * lists hold indices into the frame's meshes, so they mean nothing after the call. Meshes and
 * textures are looked up in the resource cache as each instance is drawn.
 */
#include "engine/render/GlMeshPass.h"

#include "engine/render/GlBlend.h"
#include "engine/render/GlResourceCache.h"
#include "engine/render/RenderFrame.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>

namespace zorvo::render
{
namespace
{
// Lighting is done in world space, so position and normal are passed on before the view is
// applied. The normal is not unit length here; the fragment shader normalises it after
// interpolation.
constexpr const char* MeshVertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main()
{
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvScale + uUvOffset;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// uLightDirection points the way the light travels and must be of unit length, so it is negated to
// point towards the light. Back faces, seen only on double-sided materials, flip their normal so
// that they are lit from the viewer's side. Alpha is left untouched by lighting.
constexpr const char* MeshFragmentSource = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform bool uLit;
uniform float uSpecular;
uniform float uShininess;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
out vec4 fragColor;
void main()
{
    vec4 base = texture(uTexture, vUv) * vColor * uColor;
    if (!uLit)
    {
        fragColor = base;
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing)
        n = -n;
    vec3 toLight = -uLightDirection;
    float diffuse = max(dot(n, toLight), 0.0);
    vec3 rgb = base.rgb * (uAmbient + uLightColor * diffuse);
    // Matte materials skip the highlight: the software rasteriser pays for every instruction.
    if (uSpecular > 0.0 && diffuse > 0.0)
    {
        vec3 halfway = normalize(toLight + normalize(uCameraPosition - vWorld));
        rgb += uLightColor * (pow(max(dot(n, halfway), 0.0), uShininess) * uSpecular);
    }
    fragColor = vec4(rgb, base.a);
}
)";
} // namespace

GlMeshPass::GlMeshPass() : m_program("mesh", MeshVertexSource, MeshFragmentSource)
{
    // The values fill Locations by position, so this list must keep the order in which the struct
    // declares its fields.
    m_at = Locations{m_program.Location("uModel"),
                     m_program.Location("uNormalMatrix"),
                     m_program.Location("uViewProjection"),
                     m_program.Location("uUvScale"),
                     m_program.Location("uUvOffset"),
                     m_program.Location("uColor"),
                     m_program.Location("uLit"),
                     m_program.Location("uSpecular"),
                     m_program.Location("uShininess"),
                     m_program.Location("uLightDirection"),
                     m_program.Location("uLightColor"),
                     m_program.Location("uAmbient"),
                     m_program.Location("uCameraPosition")};
    // Set is given a location but no program, so the program has to be in use first. The sampler
    // stays on texture unit 0, the unit Draw activates.
    m_program.Use();
    ShaderProgram::Set(m_program.Location("uTexture"), 0);
}

GlMeshPass::Counts GlMeshPass::Draw(const RenderFrame& frame, const CameraView& camera,
                                    const glm::mat4& viewProjection, GlResourceCache& cache)
{
    Counts counts;
    m_program.Use();
    ShaderProgram::Set(m_at.viewProjection, viewProjection);
    const DirectionalLight& light = frame.light;
    const float lightLength = glm::length(light.direction);
    // A zero direction cannot be normalised, so such a light shines straight down instead.
    ShaderProgram::Set(m_at.lightDirection,
                       lightLength > 0.0f ? light.direction / lightLength : glm::vec3(0.0f, -1.0f, 0.0f));
    ShaderProgram::Set(m_at.lightColor, glm::vec3(light.color) * light.intensity);
    ShaderProgram::Set(m_at.ambient, glm::vec3(light.ambient));
    ShaderProgram::Set(m_at.cameraPosition, camera.position);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    // With less-or-equal, a fragment at the same depth as an earlier one still passes, so the
    // later draw shows.
    glDepthFunc(GL_LEQUAL);
    // Meshes wind clockwise seen from outside in the game's left-handed world; the mirrored view
    // keeps that clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    // Stands in for instances without a material, so drawOne need not test for null again.
    const Material fallback{};
    const auto drawOne = [&](const MeshInstance& instance)
    {
        const Material& m = instance.material ? *instance.material : fallback;
        const GlResourceCache::GpuMesh& gpu = cache.Mesh(instance.mesh);
        // A mesh without indices is skipped before any state is set and is not counted as a draw
        // call.
        if (gpu.indexCount == 0)
            return;
        if (m.doubleSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        ShaderProgram::Set(m_at.model, instance.world);
        // The inverse transpose keeps normals perpendicular to the surface under uneven scaling: a
        // world scale of (2, 1, 1) scales normals by (0.5, 1, 1). It needs an invertible matrix.
        ShaderProgram::Set(m_at.normalMatrix, glm::transpose(glm::inverse(glm::mat3(instance.world))));
        ShaderProgram::Set(m_at.uvScale, m.uvScale);
        ShaderProgram::Set(m_at.uvOffset, m.uvOffset);
        ShaderProgram::Set(m_at.color, m.color);
        ShaderProgram::Set(m_at.lit, m.lit ? 1 : 0);
        ShaderProgram::Set(m_at.specular, m.specular);
        // GLSL leaves pow undefined for a base of 0 with an exponent of 0 or less, and the
        // highlight's base can be 0.
        ShaderProgram::Set(m_at.shininess, std::max(m.shininess, 1.0f));
        glBindTexture(GL_TEXTURE_2D, cache.Texture(m.texture));
        glBindVertexArray(gpu.vertexArray.Name());
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        ++counts.drawCalls;
        counts.triangles += uint32_t(gpu.indexCount / 3);
    };

    ApplyBlend(BlendMode::Opaque);
    m_opaque.clear();
    m_blended.clear();
    for (size_t i = 0; i < frame.meshes.size(); ++i)
    {
        const MeshInstance& instance = frame.meshes[i];
        if (!instance.mesh || !camera.DrawsLayer(instance.layer))
            continue;
        if (instance.material && instance.material->blend != BlendMode::Opaque)
        {
            // The fourth column of the world matrix is its translation, so blended instances are
            // sorted by their origin, not by their nearest point.
            const glm::vec3 centre(instance.world[3]);
            m_blended.emplace_back(glm::distance(centre, camera.position), i);
            continue;
        }
        m_opaque.push_back(i);
    }
    // Opaque draws grouped by texture, then material and mesh: a texture change between draws
    // costs the software rasteriser far more than the draw order saves.
    const auto textureOf = [&](size_t i)
    {
        const auto& m = frame.meshes[i].material;
        return m ? m->texture.get() : nullptr;
    };
    // std::less gives unrelated pointers a consistent order, which a plain < does not promise.
    // Instances with the same texture, material and mesh keep their order in the frame.
    std::stable_sort(m_opaque.begin(), m_opaque.end(),
                     [&](size_t a, size_t b)
                     {
                         const MeshInstance& x = frame.meshes[a];
                         const MeshInstance& y = frame.meshes[b];
                         if (textureOf(a) != textureOf(b))
                             return std::less<>()(textureOf(a), textureOf(b));
                         if (x.material != y.material)
                             return std::less<>()(x.material.get(), y.material.get());
                         return std::less<>()(x.mesh.get(), y.mesh.get());
                     });
    for (const size_t i : m_opaque)
        drawOne(frame.meshes[i]);
    // Blending depends on what is already in the framebuffer, so the farthest goes first.
    // Instances at equal distance may come out in either order.
    std::sort(m_blended.begin(), m_blended.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [distance, index] : m_blended)
    {
        // The material cannot be null here, as only instances with one were put in this list.
        ApplyBlend(frame.meshes[index].material->blend);
        drawOne(frame.meshes[index]);
    }
    // Blended modes turn depth writes off; this turns them on again, which a later depth clear
    // also depends on.
    ApplyBlend(BlendMode::Opaque);
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    return counts;
}
} // namespace zorvo::render
