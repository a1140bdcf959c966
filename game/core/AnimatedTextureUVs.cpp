/*
 * Plays a sprite sheet by moving a texture window over a grid of equal cells, on a mesh renderer
 * or, without one, on a UI image. Enabling works out the cell size and target, then restarts the
 * routine, which steps through the cells row by row and either loops or ends after one pass.
 */
#include "game/core/AnimatedTextureUVs.h"

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace zorvo
{
ZORVO_CLASS_INFO(AnimatedTextureUVs, ZORVO_ROUTINE(ANIMATE_STATE))

void AnimatedTextureUVs::OnEnable()
{
    const int columns = std::max(1, _uvTieX);
    const int rows = std::max(1, _uvTieY);
    _size = glm::vec2(1.0f / static_cast<float>(columns), 1.0f / static_cast<float>(rows));
    _myRenderer = GetSceneObject().GetComponent<render::MeshRenderer>();
    if (!_myRenderer)
        _myImage = GetSceneObject().GetComponent<ui::Image>();
    // A finished play-once run switches the renderer off, so enabling again has to switch it back
    // on.
    if (render::MeshRenderer* r = _myRenderer.Get())
        r->SetEnabled(true);
    iTotalIndex = columns * rows;
    bSameRowColumnCount = columns == rows;
    if (!bSameRowColumnCount)
    {
        bColumnIsBigger = columns > rows;
        if (bColumnIsBigger)
            iBigger = columns;
        else
            iSmaller = columns;
    }
    // Stopping first keeps a routine left from an earlier enable from running beside the new one.
    StopRoutine("ANIMATE_STATE");
    StartRoutine("ANIMATE_STATE");
}

// Cells count left to right, then down from the top. With 4 columns and 2 rows, index 5 is column
// 1, row 1: m_offset is (0.25, 0), measured from the bottom, and both targets get a top edge of
// 0.5.
void AnimatedTextureUVs::ShowCell(int index)
{
    const int columns = std::max(1, _uvTieX);
    const int column = index % columns;
    const int row = index / columns;
    m_offset =
        glm::vec2(_size.x * static_cast<float>(column), 1.0f - _size.y - _size.y * static_cast<float>(row));
    if (render::MeshRenderer* r = _myRenderer.Get())
    {
        render::Material& m = r->GetMaterial();
        m.uvScale = _size;
        // The engine's texture v runs down the picture: the cell's top edge is row x height.
        m.uvOffset = glm::vec2(m_offset.x, 1.0f - m_offset.y - _size.y);
    }
    else if (ui::Image* image = _myImage.Get())
        // The image's uv rect runs v down: the cell's top edge is row x height from the top.
        image->SetUvRect(render::RectF{m_offset.x, _size.y * static_cast<float>(row), _size.x, _size.y});
    _lastIndex = index;
}

Routine AnimatedTextureUVs::ANIMATE_STATE()
{
    // Read once per run, so a changed _fps takes effect at the next start; values below 1 count as
    // 1, which avoids a division by zero.
    const float frameDelay = 1.0f / static_cast<float>(std::max(1, _fps));
    int index = 0;
    while (true)
    {
        // Skips the write when the cell is already showing, as on each pass of a one-cell sheet.
        if (index != _lastIndex)
            ShowCell(index);
        ++index;
        if (index >= iTotalIndex)
        {
            index = 0;
            if (m_bPlayOnce)
            {
                if (render::MeshRenderer* r = _myRenderer.Get())
                    r->SetEnabled(false);
                co_return;
            }
        }
        co_await WaitSeconds{frameDelay};
    }
}
} // namespace zorvo
