/*
 * Counts submitted frames and remembers the latest mesh count, without drawing.
 */
#include "engine/render/NullRenderer.h"

#include "engine/render/RenderFrame.h"

namespace zorvo::render
{
void NullRenderer::Render(const RenderFrame& frame)
{
    m_lastMeshes = frame.meshes.size();
    ++m_stats.frames;
}
} // namespace zorvo::render
