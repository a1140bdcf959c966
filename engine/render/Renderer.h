#pragma once
// Draws RenderFrames. Two implementations: GlRenderer (OpenGL 3.3 core through libepoxy, on a
// Window or off-screen) and NullRenderer (headless runs and tests: accepts frames, draws nothing).
// The game holds a Renderer and never knows which one it has. Main thread only.

#include "engine/render/Image.h"

#include <glm/vec2.hpp>

#include <optional>

namespace zorvo::render
{
struct RenderFrame;

struct RenderStats
{
    uint64_t frames = 0;
    uint32_t drawCalls = 0; // last frame
    uint32_t triangles = 0; // last frame
};

class Renderer
{
public:
    virtual ~Renderer() = default;
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the frame and presents it (swaps the window, if any).
    virtual void Render(const RenderFrame& frame) = 0;
    // The last rendered image, top row first; nothing when the renderer has no pixels.
    virtual std::optional<Image> Capture() = 0;
    // Pixels the 2D overlay and the viewports refer to.
    virtual glm::ivec2 DrawableSize() const = 0;
    virtual RenderStats Stats() const = 0;
};
} // namespace zorvo::render
