#pragma once
// Plays a sprite sheet of _uvTieX columns and _uvTieY rows at _fps cells per second (game time),
// left to right along the top row first, by moving the texture offset and scale of its object's
// renderer material, or of its UI image when the object has no renderer. With m_bPlayOnce the
// renderer is switched off after the last cell and the animation ends.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/vec2.hpp>

namespace zorvo
{
namespace render
{
class MeshRenderer;
}
namespace ui
{
class Image;
}

class AnimatedTextureUVs : public Component
{
    ZORVO_CLASS(AnimatedTextureUVs, Component)
public:
    int _uvTieX = 1; // columns
    int _uvTieY = 1; // rows
    int _fps = 10;
    bool m_bPlayOnce = false;
    glm::vec2 _size{1.0f}; // 1 / columns, 1 / rows
    Handle<render::MeshRenderer> _myRenderer;
    Handle<ui::Image> _myImage;
    int _lastIndex = -1;
    bool bSameRowColumnCount = true;
    bool bColumnIsBigger = false;
    int iBigger = 0;
    int iSmaller = 0;
    int iTotalIndex = 0;

    // "_MainTex" offset and scale as last set (texture space, v up).
    glm::vec2 GetTextureOffset() const { return m_offset; }
    glm::vec2 GetTextureScale() const { return _size; }

protected:
    void OnEnable() override;

private:
    Routine ANIMATE_STATE();
    void ShowCell(int index);
    glm::vec2 m_offset{0.0f};
};
} // namespace zorvo
