#pragma once
// The renderer of headless runs (tests, servers, CI without a display): takes frames, draws
// nothing, keeps counts so a test can see that frames were submitted. Needs no window.

#include "engine/render/Renderer.h"

namespace zorvo::render
{
class NullRenderer final : public Renderer
{
public:
    // size: what DrawableSize() reports, so layout code sees a plausible screen.
    explicit NullRenderer(glm::ivec2 size = glm::ivec2(1280, 720)) : m_size(size) {}

    void Render(const RenderFrame& frame) override;
    std::optional<Image> Capture() override { return std::nullopt; }
    glm::ivec2 DrawableSize() const override { return m_size; }
    RenderStats Stats() const override { return m_stats; }
    // Mesh instances in the last frame, for tests.
    size_t LastMeshCount() const { return m_lastMeshes; }

private:
    glm::ivec2 m_size;
    RenderStats m_stats;
    size_t m_lastMeshes = 0;
};
} // namespace zorvo::render
