#pragma once
// What a camera contributes to a frame: where it is, where it looks, its lens and its part of the
// drawable. The only place where the game's left-handed world (x right, y up, z forward) meets
// OpenGL's right-handed clip space: ViewMatrix() mirrors z, nothing else converts.

#include "engine/render/PostEffect.h"
#include "engine/render/RenderTypes.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace zorvo::render
{
struct CameraView
{
    glm::vec3 position = glm::vec3(0.0f);       // world metres
    glm::quat rotation = glm::quat(1, 0, 0, 0); // world; the camera looks along its local +z, up is +y
    float verticalFovDegrees = 60.0f;
    float nearPlane = 0.05f;                        // metres, > 0
    float farPlane = 200.0f;                        // metres, > nearPlane
    RectF viewport = RectF{0.0f, 0.0f, 1.0f, 1.0f}; // fraction of the drawable, origin top-left
    bool clearColor = true;                         // false: draw over the previous camera's image
    Color background = Color(0.0f, 0.0f, 0.0f, 1.0f);
    uint32_t cullingMask = 0xFFFFFFFFu; // bit n set: draws instances on layer n
    bool DrawsLayer(uint32_t layer) const { return layer < 32 && (cullingMask & (1u << layer)) != 0; }
    int depth = 0;         // cameras draw in increasing depth
    PostEffect postEffect; // graded over the viewport after the camera draws

    // World to GL eye space (right-handed, looking down -z).
    glm::mat4 ViewMatrix() const;
    // GL eye space to clip space for a viewport of this aspect (width / height).
    glm::mat4 ProjectionMatrix(float aspect) const;
    // Viewport in pixels of a drawable of the given size (origin top-left).
    RectF PixelViewport(glm::vec2 drawableSize) const;
    // Pixel (origin top-left) where a world point appears; z of the result is the eye distance
    // (negative: behind the camera).
    glm::vec3 WorldToScreen(const glm::vec3& world, glm::vec2 drawableSize) const;
    // Rotation that looks from position at target with world up +y.
    static glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
};
} // namespace zorvo::render
