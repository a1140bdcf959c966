/*
 * Empties a frame for reuse and keeps its screen layers sorted by depth. Clear() leaves clearColor
 * as it is.
 */
#include "engine/render/RenderFrame.h"

#include <algorithm>

namespace zorvo::render
{
void RenderFrame::Clear()
{
    cameras.clear();
    light = DirectionalLight{};
    meshes.clear();
    lines.clear();
    billboards.clear();
    layers.clear();
    overlay.Clear();
}

DrawList2D& RenderFrame::LayerAt(float depth)
{
    auto it = std::find_if(layers.begin(), layers.end(),
                           [depth](const ScreenLayer& l) { return l.depth >= depth; });
    if (it != layers.end() && it->depth == depth)
        return it->list;
    // Inserting here keeps the depth order but may move other layers, so references returned
    // earlier can become invalid.
    return layers.insert(it, ScreenLayer{depth, {}})->list;
}
} // namespace zorvo::render
