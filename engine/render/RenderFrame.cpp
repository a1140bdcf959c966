#include "engine/render/RenderFrame.h"

namespace zorvo::render
{
void RenderFrame::Clear()
{
    cameras.clear();
    light = DirectionalLight{};
    meshes.clear();
    lines.clear();
    billboards.clear();
    overlay.Clear();
}
} // namespace zorvo::render
